/*
 * RunTerrainAnalysis turns the dialog's choices into plot files. It first needs at least one
 * frame, then drops each ticked class drawing that has no class, with a message. For each
 * remaining drawing and each frame it opens a numbered file and writes the frame sheet, whose
 * callback fills it through PlotTerrainUnits. The files then go to FinishPlotRun. PlotTerrainUnits
 * clips the unit range to the frame and reads the ground through one TerrainGround that covers a
 * border of one point. It splits the rows into parts that PlotParts may form on several workers,
 * and PlotUnit picks each unit's mark by drawing kind.
 */
#include "brasko/app/TerrainAnalysisDrawing.h"

#include <algorithm>
#include <cmath>

#include "brasko/app/ContourDrawing.h"
#include "brasko/calc/TerrainSlopes.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/output/FrameSheet.h"
#include "common/PlotWriter.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Workers.h"

namespace brasko {

std::string TerrainDrawingTitle(int drawing, int frame) {
  static const char* const kTitles[kTerrainDrawingCount] = {
      "流水方向図(1) [%3d枚目]", "流水方向図(2) [%3d枚目]", "標高分類図    [%3d枚目]", "勾配分析図    [%3d枚目]"};
  // An out-of-range drawing gets the nearest title, and frame 0 prints as 1.
  return platform::Format(kTitles[std::clamp(drawing, 0, kTerrainDrawingCount - 1)], frame + 1);
}

namespace {

// Units above which a frame's units are formed on several threads, and the
// units of one part.
constexpr double kPartedUnits = 8000;
// kPartedUnits goes to WorkerCount together with the frame's unit count; kUnitsPerPart fixes how
// many rows one part takes.
constexpr int64_t kUnitsPerPart = 2048;

// A unit whose height (for elevation classes) or slopes (for the other drawings) cannot be read
// gets no mark at all.
void PlotUnit(kelvaro::PlotWriter& plot, const Project& p, const TerrainGround& ground, const PlotFrameGeometry& g,
              int drawing, const TerrainRunInputs& in, int32_t I, int32_t J) {
  if (drawing == kElevationClassMap) {
    double h = 0;
    if (ground.Height(I, J, h)) PlotElevationClassSymbol(plot, p, g.originX, g.originY, g.factor, I, J, h, in.elevation);
    return;
  }
  TerrainSlopes s;
  if (!ground.Slopes(I, J, s)) return;
  const int32_t unit = p.Calc.GradientUnit;
  if (drawing == kGradientClassMap) {
    PlotGradientClassSymbol(plot, p, g.originX, g.originY, g.factor, I, J, GradientValue(s, unit), in.gradient);
    return;
  }
  // Flat units get neither an arrow nor a direction symbol, so FlowAngle is only taken on sloping
  // ground.
  if (IsFlat(s)) return;
  const double phi = FlowAngle(s, p.Design.GridAxes);
  if (drawing == kFlowArrowMap)
    PlotFlowArrow(plot, p, g.originX, g.originY, g.factor, I, J, phi, GradientValue(s, unit), in.arrowLength,
                  in.textSize, in.decimals);
  else
    PlotFlowDirectionSymbol(plot, p, g.originX, g.originY, g.factor, I, J, phi, in.directions);
}

}  // namespace

// The flow-arrow map, and any drawing value not named here, counts as having classes.
bool TerrainDrawingHasClasses(const TerrainRunInputs& in, int drawing) {
  if (drawing == kFlowDirectionMap) return DirectionClassCount(in.directions) > 0;
  if (drawing == kElevationClassMap) return ValueClassCount(in.elevation) > 0;
  if (drawing == kGradientClassMap) return ValueClassCount(in.gradient) > 0;
  return true;
}

std::string NoClassMessage(int drawing) {
  if (drawing == kFlowDirectionMap) return "流水方向図(2)の方向角の範囲が指定されていないため、作図しません。";
  if (drawing == kElevationClassMap) return "標高分類図の標高の範囲(from～to)が指定されていないため、作図しません。";
  return "勾配分析図の勾配の範囲(from～to)が指定されていないため、作図しません。";
}

void PlotTerrainUnits(kelvaro::PlotWriter& plot, const Project& p, const PlotFrameGeometry& g, int drawing,
                      const TerrainRunInputs& in) {
  int32_t maxI = 0, minI = 0, maxJ = 0, minJ = 0;
  // With no live grid point the unit loop is skipped, but the legend below is still drawn.
  if (GridPointRange(p, maxI, minI, maxJ, minJ) == 0) {
    const int32_t i0 = std::max(minI, static_cast<int32_t>(std::ceil(g.Imin - 0.0001)));
    const int32_t i1 = std::min(maxI, static_cast<int32_t>(std::ceil(g.Imax - 1.0001)));
    const int32_t j0 = std::max(minJ, static_cast<int32_t>(std::ceil(g.Jmin - 0.0001)));
    const int32_t j1 = std::min(maxJ, static_cast<int32_t>(std::ceil(g.Jmax - 1.0001)));
    // A unit reads the points one row and column around it.
    const TerrainGround ground(p, int64_t(i0) - 1, int64_t(i1) + 1, int64_t(j0) - 1, int64_t(j1) + 1);
    // Rows of units in parts of a few thousand units, formed on the cores
    // when the frame holds many.
    const int64_t rows = int64_t(i1) - i0 + 1, columns = int64_t(j1) - j0 + 1;
    // A frame lying wholly outside the grid clips to an empty range and gets no units.
    if (rows > 0 && columns > 0) {
      // Worked case: 300 columns give 2048 / 300 = 6 rows a part, so 100 rows make 17 parts. Over
      // 2048 columns the division gives 0, and the max keeps one row a part.
      const int64_t partRows = std::max<int64_t>(1, kUnitsPerPart / columns);
      const int parts = static_cast<int>((rows + partRows - 1) / partRows);
      const int workers = platform::WorkerCount(double(rows) * double(columns), kPartedUnits);
      kelvaro::PlotParts(plot, parts, workers, [&](kelvaro::PlotWriter& out, int k, int) {
        // Part k starts k * partRows rows after i0; the last part is cut at i1.
        const int64_t from = i0 + int64_t(k) * partRows, to = std::min<int64_t>(i1, from + partRows - 1);
        for (int64_t I = from; I <= to; ++I)
          for (int32_t J = j0; J <= j1; ++J) PlotUnit(out, p, ground, g, drawing, in, static_cast<int32_t>(I), J);
      });
    }
  }
  // The legend follows the units on the same sheet; the flow-arrow map has no legend here.
  if (drawing == kFlowDirectionMap) PlotFlowDirectionLegend(plot, p, g, in.directions);
  else if (drawing == kElevationClassMap) PlotElevationClassLegend(plot, p, g, in.elevation);
  else if (drawing == kGradientClassMap) PlotGradientClassLegend(plot, p, g, in.gradient);
}

TerrainDrawingResult RunTerrainAnalysis(const Project& p, const TerrainRunInputs& in, kelvaro::PlotRunFiles& files) {
  // Without a frame, BeginRun is never called, so no file is touched.
  if (p.FrameCount <= 0) {
    platform::ShowMessage(kPlaceFrameMessage, platform::kCaptionError, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    return TerrainDrawingResult::kNoFrame;
  }
  // A ticked drawing with no class would be sheets of an empty grid under a
  // legend heading: it is named and left out.
  bool drawn[kTerrainDrawingCount];
  bool anyDrawn = false;
  for (int drawing = 0; drawing < kTerrainDrawingCount; ++drawing) {
    drawn[drawing] = in.drawing[drawing];
    if (drawn[drawing] && !TerrainDrawingHasClasses(in, drawing)) {
      platform::ShowMessage(NoClassMessage(drawing), platform::kCaptionError, platform::MsgButtons::Ok,
                            platform::MsgIcon::Exclamation);
      drawn[drawing] = false;
    }
    anyDrawn = anyDrawn || drawn[drawing];
  }
  // Returning before BeginRun leaves the files as they were when every ticked drawing was dropped
  // or none was ticked.
  if (!anyDrawn) return TerrainDrawingResult::kNotPlotted;
  files.BeginRun();
  kelvaro::PlotWriter plot;
  int32_t maxI = 0, minI = 0, maxJ = 0, minJ = 0;
  // No live grid point: no file, and FinishPlotRun says there is nothing to plot.
  const bool anyPoint = GridPointRange(p, maxI, minI, maxJ, minJ) == 0;
  int counter = 0;
  // A failure in the files ends all remaining drawings, not just the current one.
  for (int drawing = 0; anyPoint && drawing < kTerrainDrawingCount && !files.Failed(); ++drawing) {
    if (!drawn[drawing]) continue;
    for (int f = 0; f < p.FrameCount && f < kFrameSlots; ++f) {
      // The counter numbers files continuously across drawings and frames. A non-zero Open ends
      // only this drawing's frames.
      if (files.Open(plot, counter++, platform::ToCp932(TerrainDrawingTitle(drawing, f))) != 0) break;
      PlotFrameGeometry frameGeometry;
      PlotFrameSheet(plot, p, f, 0, 1, 0, -1, frameGeometry, [&](kelvaro::PlotWriter& sheet, const PlotFrameGeometry& g) {
        PlotTerrainUnits(sheet, p, g, drawing, in);
      });
      kelvaro::PlotPL(plot, 0, 0, 999);
      // The writer is noted before the failure check, so FinishPlotRun sees the last file written.
      files.NoteWriter(plot);
      if (files.Failed()) break;
    }
  }
  // Every FinishPlotRun outcome other than kPlotted is reported as kNotPlotted.
  return kelvaro::FinishPlotRun(files, plot) == kelvaro::PlotRunResult::kPlotted ? TerrainDrawingResult::kPlotted
                                                                                   : TerrainDrawingResult::kNotPlotted;
}

}  // namespace brasko
