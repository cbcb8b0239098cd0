// Contour and cut/fill redraws of a full grid: 253 x 253 points (64,009) of a
// rolling terrain, drawn on a 1600 x 1200 software canvas at the fitted scale
// (every cell in view) and zoomed in.
#include <benchmark/benchmark.h>

#include <cmath>

#include "brasko/calc/ContourEngine.h"
#include "brasko/app/ContourLabels.h"
#include "brasko/app/Contours.h"
#include "brasko/app/CutFillMap.h"
#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "platform/core/RasterCanvas.h"

namespace {

using namespace brasko;

// 253 points per side give 252 meshes of 10 m per side, so the grid spans 2520 m in each
// direction.
constexpr int kSide = 253;

// Hills and valleys over a gentle slope, 40 to 160 m: about 120 levels at 1 m.
double Terrain(int i, int j) {
  // Index 0 maps to 0 and index 252 to 1, so the shape below does not change if kSide changes.
  const double x = i / double(kSide - 1), y = j / double(kSide - 1);
  // A tilted plane from 60 m at the origin corner to 105 m at the far corner, under the bumps and
  // ripple added below.
  double h = 60.0 + 30.0 * x + 15.0 * y;
  h += 35.0 * std::exp(-((x - 0.3) * (x - 0.3) + (y - 0.35) * (y - 0.35)) / 0.02);
  h += 25.0 * std::exp(-((x - 0.7) * (x - 0.7) + (y - 0.6) * (y - 0.6)) / 0.035);
  h -= 20.0 * std::exp(-((x - 0.55) * (x - 0.55) + (y - 0.15) * (y - 0.15)) / 0.015);
  // A ripple of at most 3 m, so that the contour lines wiggle.
  h += 3.0 * std::sin(17.0 * x + 3.0 * y) * std::cos(11.0 * y - 2.0 * x);
  return h;
}

Project& Site() {
  // Built once, on the first call. Every benchmark shares this project and sets ContourMapKind
  // before it draws.
  static Project p = [] {
    Project s;
    s.Calc.Decimals[kHeight] = 3;
    s.Design.MeshWidthI = s.Design.MeshWidthJ = 10.0;
    s.Design.GridAxes = s.Design.CoordAxes = kAxesMath;
    for (int i = 0; i < kSide; ++i)
      for (int j = 0; j < kSide; ++j) {
        GridPointRecord g;
        g.I = i;
        g.J = j;
        g.Value[kSand] = Terrain(i, j);
        // The plan: the terrain cut down to terraces of 8 m.
        g.Value[kPlanHeight] = std::floor(g.Value[kSand] / 8.0) * 8.0 + 2.0;
        // The first rock layer lies 1 to 5 m below the ground, since the sine term swings by ±2 m
        // around a depth of 3 m.
        g.Value[kSoftRock1] = g.Value[kSand] - 3.0 - 2.0 * std::sin(i * 0.05);
        // The second layer lies 4 to 8 m below the ground.
        g.Value[kSoftRock2] = g.Value[kSand] - 6.0 - 2.0 * std::cos(j * 0.04);
        PutGridPoint(s, g);
      }
    // Marks the two rock layers as in use.
    s.SoilLayers.ItemUsed[kSoftRock1] = s.SoilLayers.ItemUsed[kSoftRock2] = 1;
    s.ContourSettings[0] = s.ContourSettings[1] = ContourSettings{3.0, 1.0, 5.0, 0, 0};
    // Labels on index levels along one row, and cut/fill names on a lattice.
    for (int j = 0; j < kSide - 1; j += 3)
      for (double level : ContourLabelLevels(s, kContourGround))
        if (CanLabelContourCell(s, kContourGround, level, 120, j)) s.GroundContourLabels.push_back({level, 120, j, 0});
    // Starting at 5 with a step of 20 gives 13 indices per axis, so there are 169 cut/fill labels.
    for (int i = 5; i < kSide - 1; i += 20)
      for (int j = 5; j < kSide - 1; j += 20) s.CutFillLabels.push_back({i, j});
    return s;
  }();
  return p;
}

// Centres the view on the grid. The scale is chosen so that the grid's 2520 m, plus a 10% margin,
// fills the 1200 pixels of height.
ContourViewport Fitted(const Project& p, double zoom) {
  double x = 0, y = 0;
  // Grid index 126 on each axis is the middle point of the 253.
  GridToModel(p.Design, (kSide - 1) / 2.0, (kSide - 1) / 2.0, x, y);
  ContourViewport v = ContourViewport::Of(p, 1600, 1200, x, y);
  // At zoom 1 this gives 1.1 × 2520 / 1200 = 2.31 m per pixel. Zoom 4 gives about 0.58 m per
  // pixel.
  v.ViewScale = 1.1 * (kSide - 1) * 10.0 / 1200.0 / zoom;
  return v;
}

// range(0) is the zoom factor, 1 or 4.
void BM_ContourRedraw(benchmark::State& state) {
  Project& p = Site();
  p.ContourMapKind = kContourGround;
  const ContourViewport view = Fitted(p, double(state.range(0)));
  platform::RasterCanvas canvas(1600, 1200);
  ContourWorkspace work;  // kept between redraws, as the plan view keeps it
  for (auto _ : state) {
    // Clearing the canvas each pass makes every redraw start from the same blank canvas.
    canvas.Clear(platform::clBlack);
    benchmark::DoNotOptimize(DrawContoursOnView(canvas, p, view, work));
  }
}
BENCHMARK(BM_ContourRedraw)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_ContourLevelHighlight(benchmark::State& state) {
  Project& p = Site();
  p.ContourMapKind = kContourGround;
  const ContourViewport view = Fitted(p, 1.0);
  platform::RasterCanvas canvas(1600, 1200);
  ContourWorkspace work;
  // Draws the map once before the loop, so that only the level-100 highlight over an existing map
  // is timed.
  DrawContoursOnView(canvas, p, view, work);
  for (auto _ : state) benchmark::DoNotOptimize(DrawContourLevel(canvas, p, view, 100.0, 1, work));
}
BENCHMARK(BM_ContourLevelHighlight)->Unit(benchmark::kMillisecond);

void BM_CutFillRedraw(benchmark::State& state) {
  Project& p = Site();
  p.ContourMapKind = kCutFillMap;
  const ContourViewport view = Fitted(p, 1.0);
  platform::RasterCanvas canvas(1600, 1200);
  ContourWorkspace work;
  for (auto _ : state) {
    canvas.Clear(platform::clBlack);
    benchmark::DoNotOptimize(DrawCutFillMapOnView(canvas, p, view, work));
  }
}
BENCHMARK(BM_CutFillRedraw)->Unit(benchmark::kMillisecond);

// The engine alone: every level's crossings collected and traced, no canvas.
void BM_ContourEngineOnly(benchmark::State& state) {
  Project& p = Site();
  // Covers the whole grid, from point 0 to point 252 on each axis.
  const ContourCellRange range{0, kSide - 1, 0, kSide - 1};
  std::vector<ContourLevel> levels;
  double lo = 0, hi = 0;
  // The levels come from the second settings entry, at the same 1 m interval passed to
  // PrepareLevels below.
  ContourHeightRange(p, kContourGround, p.ContourSettings[1], lo, hi);
  ContourLevels(lo, hi, p.ContourSettings[1], levels);
  long segments = 0;
  for (auto _ : state) {
    // The field is rebuilt inside the loop, so its build and value setting count in the time.
    ContourField field;
    field.Build(p, range);
    field.SetValues(p, kContourGround);
    // front() and back() need at least one level. The terrain's range of about 120 m ensures that
    // here.
    field.PrepareLevels(1.0, levels.front().K, levels.back().K);
    ContourLevelCrossings crossings;
    for (const ContourLevel& l : levels) {
      field.Collect(l.Level, crossings, kContourCrossingLimit, &l.K);
      crossings.Trace([&](const ContourCrossing&, const ContourCrossing&) { ++segments; });
    }
  }
  state.counters["levels"] = double(levels.size());
  // kAvgIterations divides the total by the iteration count, giving the segments traced per pass.
  state.counters["segments"] = benchmark::Counter(double(segments), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ContourEngineOnly)->Unit(benchmark::kMillisecond);

}  // namespace
