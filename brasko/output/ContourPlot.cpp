#include "brasko/output/ContourPlot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "brasko/calc/ContourEngine.h"
#include "brasko/calc/ContourLabelGeometry.h"
#include "brasko/calc/CutFillLabel.h"
#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/output/PlotGeometry.h"
#include "common/PlotWriter.h"
#include "platform/core/Workers.h"

namespace brasko {

namespace {

// Cells times levels (or surfaces) above which a drawing's levels are
// formed on several threads: below it, starting them costs more than the
// levels take on one.
constexpr double kPartedWork = 2.0e5;

// What a thread forming levels keeps for itself.
struct WorkerStore {
  ContourLevelCrossings crossings;
  std::vector<ContourCrossing> cell;
  std::vector<double> values;
};

struct Paper {
  const Project& p;
  const PlotFrameGeometry& g;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;

  Paper(const Project& project, const PlotFrameGeometry& geometry) : p(project), g(geometry) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    At(g.Imin, g.Jmin, x1, y1);
    At(g.Imax, g.Jmax, x2, y2);
    xmin = std::min(x1, x2);
    xmax = std::max(x1, x2);
    ymin = std::min(y1, y2);
    ymax = std::max(y1, y2);
  }
  void Model(double x, double y, double& px, double& py) const {
    ModelToPlot(p, x, y, g.originX, g.originY, g.factor, px, py);
  }
  void At(double i, double j, double& px, double& py) const {
    double x = 0, y = 0;
    GridToModel(p.Design, i, j, x, y);
    Model(x, y, px, py);
  }
  bool Inside(double x, double y) const { return x >= xmin && x <= xmax && y >= ymin && y <= ymax; }

  // Every traced segment, clipped to the frame.
  void WriteChains(kelvaro::PlotWriter& plot, ContourLevelCrossings& crossings, int style) const {
    // A chain's segment starts where the one before ended: that crossing's
    // position on paper is taken over, not worked out again.
    const ContourCrossing* last = nullptr;
    double lastX = 0, lastY = 0;
    crossings.Trace([&](const ContourCrossing& a, const ContourCrossing& b) {
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      if (&a == last) {
        x1 = lastX;
        y1 = lastY;
      } else {
        Model(a.X, a.Y, x1, y1);
      }
      Model(b.X, b.Y, x2, y2);
      last = &b;
      lastX = x2;
      lastY = y2;
      // A crossing that is not a number (a height that is not one) is left out
      // rather than refusing the whole drawing.
      if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
      PlotClippedLine(plot, x1, y1, x2, y2, xmax, xmin, ymax, ymin, style, 0.0, 0.0);
    });
  }
};

}  // namespace

int PlotContours(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g) {
  return PlotContours(plot, p, g, p.ContourMapKind);
}

int PlotContours(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g, int kind) {
  if (kind != kContourPlan && kind != kContourGround) return -1;
  ContourCellRange range;
  const ContourSettings& s = p.ContourSettings[kind];
  bool heights = false;
  double lo = 0, hi = 0;
  if (!ContourRangeAndHeightsWithin(p, g.Imin, g.Imax, g.Jmin, g.Jmax, kind, s, range, heights, lo, hi)) return -1;
  std::string why = ContourSettingsProblem(s);
  std::vector<ContourLevel> levels;
  if (why.empty() && heights) ContourLevels(lo, hi, s, levels, &why);
  if (!why.empty()) {
    plot.Fail(why);
    return -1;
  }

  const Paper paper(p, g);
  ContourField field;
  field.Build(p, range);
  field.SetValues(p, kind);
  // A level is a part of its own (its chains, then its labels), formed on
  // the cores when the site is large; each thread keeps its own crossings.
  // Spread so, the levels each sweep the cells sooner than the cells are
  // sorted by level on one thread first.
  const int workers = platform::WorkerCount(double(field.CellCount()) * double(levels.size()), kPartedWork);
  if (!levels.empty() && workers < 2) field.PrepareLevels(s.Interval, levels.front().K, levels.back().K);
  const double n = ContourIndexFactor(s);
  const std::vector<ContourLabel>& labels = kind == kContourPlan ? p.PlanContourLabels : p.GroundContourLabels;
  std::vector<WorkerStore> store(static_cast<std::size_t>(workers));
  kelvaro::PlotParts(plot, static_cast<int>(levels.size()), workers, [&](kelvaro::PlotWriter& out, int k, int w) {
    const ContourLevel& level = levels[static_cast<std::size_t>(k)];
    ContourLevelCrossings& crossings = store[static_cast<std::size_t>(w)].crossings;
    std::vector<ContourCrossing>& cell = store[static_cast<std::size_t>(w)].cell;
    field.Collect(level.Level, crossings, kContourCrossingLimit, &level.K);
    if (crossings.Count() == 0) return;
    paper.WriteChains(out, crossings, level.Index ? kClipThick : kClipThin);
    if (!(n == 1.0 || level.Index)) return;
    for (const ContourLabel& l : labels) {
      if (!(l.Level >= -9000.0)) continue;
      if (l.I < range.MinI || l.I > range.MaxI || l.J < range.MinJ || l.J > range.MaxJ) continue;
      if (!(std::abs(l.Level - level.Level) <= 0.01)) continue;
      crossings.CellCrossings(l.I, l.J, cell);
      ContourLabelChord chord;
      if (!MakeContourLabelChord(cell, p.Design.CoordAxes, chord)) continue;
      const std::string text = ContourLabelText(level.Level, s.IndexInterval);
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      paper.Model(chord.Left.X, chord.Left.Y, x1, y1);
      paper.Model(chord.Right.X, chord.Right.Y, x2, y2);
      if (!paper.Inside(x1, y1) || !paper.Inside(x2, y2)) continue;
      double x = 0, y = 0, angle = 0;
      PlaceTextOnSegment(x1, y1, x2, y2, 0.0, 2, static_cast<int>(text.size()), s.TextSize * 0.5,
                         s.TextSize * 0.2 + chord.Bulge * g.factor, x, y, angle);
      kelvaro::PlotText(out, x, y, s.TextSize, s.TextSize, text, angle, 1);
    }
  });
  return 0;
}

int PlotCutFillMap(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g) {
  ContourCellRange range;
  if (!ContourRangeWithin(p, g.Imin, g.Imax, g.Jmin, g.Jmax, range)) return -1;
  const Paper paper(p, g);
  ContourField field;
  field.Build(p, range);
  std::vector<int> surfaces;
  for (int k = kSand; k <= kSpare6; ++k)
    if (k == kSand || p.SoilLayers.ItemUsed[k] == 1) surfaces.push_back(k);
  // A surface's zero line is a part of its own, formed on the cores when the
  // site is large; each thread keeps its own values and crossings, and reads
  // its surface's values from the grid table itself. On one thread the plan
  // and every surface are read in one pass over the table.
  const int workers = platform::WorkerCount(double(field.CellCount()) * double(surfaces.size()), kPartedWork);
  if (workers < 2) field.LoadValues(p, kPlanHeight, kSpare6);
  std::vector<WorkerStore> store(static_cast<std::size_t>(workers));
  kelvaro::PlotParts(plot, static_cast<int>(surfaces.size()), workers, [&](kelvaro::PlotWriter& out, int k, int w) {
    WorkerStore& mine = store[static_cast<std::size_t>(w)];
    field.ValuesInto(p, surfaces[static_cast<std::size_t>(k)], kPlanHeight, mine.values);
    field.CollectWith(mine.values, 0.0, mine.crossings);
    if (mine.crossings.Count() > 0) paper.WriteChains(out, mine.crossings, kClipThin);
  });
  const double s = p.CutFillMapTextSize;
  for (const CutFillLabel& l : p.CutFillLabels) {
    if (l.I == kFreeCutFillCell && l.J == kFreeCutFillCell) continue;
    if (l.I < range.MinI || l.I > range.MaxI || l.J < range.MinJ || l.J > range.MaxJ) continue;
    std::string name;
    if (!CutFillLabelName(p, l.I, l.J, name)) continue;
    double cx = 0, cy = 0;
    paper.At(l.I + 0.5, l.J + 0.5, cx, cy);
    if (!(cx - 10.0 >= paper.xmin && cx + 10.0 <= paper.xmax && cy - s * 0.5 >= paper.ymin &&
          cy + s * 0.5 <= paper.ymax))
      continue;
    double x = 0, y = 0, angle = 0;
    PlaceTextOnSegment(cx - 10.0, cy, cx + 10.0, cy, 0.0, 2, 4, s, -s * 0.5, x, y, angle);
    kelvaro::PlotText(plot, x, y, s, s, name, angle, 1);
  }
  return 0;
}

}  // namespace brasko
