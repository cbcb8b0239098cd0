/*
 * Draws the contour map of plan or ground heights, redraws single levels, and provides helpers the
 * cut/fill map shares. DrawContoursOnView checks the settings and the view, finds the height range
 * and the levels, and builds a ContourField over the visible working range. For each level it then
 * collects crossings, draws the chains and draws that level's labels, recording Shown on each
 * label. DrawContourLevel redraws one level for highlighting during label editing and relies on
 * those Shown flags. The field and crossings live in a ContourWorkspace: the overloads without one
 * make a temporary workspace, and InstallContourPainters shares one between both painters.
 */
#include "brasko/app/Contours.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "brasko/calc/ContourEngine.h"
#include "brasko/app/ContourLabels.h"
#include "brasko/app/CutFillMap.h"
#include "brasko/app/PlanView.h"
#include "brasko/app/PlanViewRenderer.h"
#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "platform/core/Screen.h"

namespace brasko {

ContourViewport ContourViewportOf(const Project& p, const PlanView& view) {
  ContourViewport v;
  v.CanvasWidth = view.CanvasWidth;
  v.CanvasHeight = view.CanvasHeight;
  v.CanvasCentreX = view.CanvasCentreX;
  v.CanvasCentreY = view.CanvasCentreY;
  v.ViewCentreX = view.ViewCentreX;
  v.ViewCentreY = view.ViewCentreY;
  // The scale comes from EffectiveViewScale, so the map lines up with the plan view's other
  // layers.
  v.ViewScale = EffectiveViewScale(p);
  v.Design = p.Design;
  return v;
}

namespace {

// Only the plan and ground kinds have label tables. A null result makes both drawing functions
// return -1.
std::vector<ContourLabel>* LabelTable(Project& p, int kind) {
  if (kind == kContourPlan) return &p.PlanContourLabels;
  if (kind == kContourGround) return &p.GroundContourLabels;
  return nullptr;
}

const std::vector<ContourLabel>* LabelTable(const Project& p, int kind) {
  // The const overload reuses the other one and hands back a pointer the caller cannot write
  // through.
  return LabelTable(const_cast<Project&>(p), kind);
}

}  // namespace

void DrawContourProblem(platform::Canvas& canvas, const std::string& text) {
  // The font is saved and restored, so the problem text leaves the canvas font as later layers
  // expect it.
  const platform::Font saved = canvas.font;
  canvas.SetFont("ＭＳゴシック", 12, platform::clWhite);
  canvas.brush.style = platform::BrushStyle::Clear;
  canvas.TextOut(8, 8, text);
  canvas.font = saved;
}

// ---- Drawing helpers shared with the cut/fill map ------------------------------

void DrawContourCellFrames(platform::Canvas& canvas, const ContourField& field, const ContourViewport& view) {
  canvas.SetPen(kContourFrameColour, 1, platform::PenStyle::Solid, platform::PenMode::Copy);
  canvas.brush.style = platform::BrushStyle::Clear;
  const DesignConditions& d = field.Design();
  field.ForEachCompleteCell([&](int32_t i, int32_t j) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GridToModel(d, i, j, x1, y1);
    GridToModel(d, double(i) + 1.0, double(j) + 1.0, x2, y2);
    int px1 = 0, py1 = 0, px2 = 0, py2 = 0;
    view.ModelToPixel(x1, y1, px1, py1);
    view.ModelToPixel(x2, y2, px2, py2);
    canvas.Rectangle(std::min(px1, px2), std::min(py1, py2), std::max(px1, px2), std::max(py1, py2));
  });
}

void DrawContourChains(platform::Canvas& canvas, ContourLevelCrossings& crossings, const ContourViewport& view) {
  const int w = canvas.Width(), h = canvas.Height();
  crossings.Trace([&](const ContourCrossing& a, const ContourCrossing& b) {
    // A segment with a non-finite end is skipped rather than drawn to a wild pixel.
    if (!std::isfinite(a.X) || !std::isfinite(a.Y) || !std::isfinite(b.X) || !std::isfinite(b.Y)) return;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    view.ModelToPixel(a.X, a.Y, x1, y1);
    view.ModelToPixel(b.X, b.Y, x2, y2);
    // A segment is drawn only when its pixel box overlaps the canvas. For example, x1 = -50 and x2
    // = -10 give a maximum of -10, which is not above 0, so the segment is skipped.
    if (std::max(x1, x2) > 0 && std::min(x1, x2) < w && std::max(y1, y2) > 0 && std::min(y1, y2) < h) {
      canvas.MoveTo(x1, y1);
      canvas.LineTo(x2, y2);
    }
  });
}

// ---- The contour map ------------------------------------------------------------

int DrawContoursOnView(platform::Canvas& canvas, Project& p, const ContourViewport& view, std::string* why) {
  ContourWorkspace work;
  return DrawContoursOnView(canvas, p, view, work, why);
}

int DrawContoursOnView(platform::Canvas& canvas, Project& p, const ContourViewport& view, ContourWorkspace& work,
                       std::string* why) {
  const int kind = p.ContourMapKind;
  std::vector<ContourLabel>* labels = LabelTable(p, kind);
  // Returns quietly, with no text on the canvas, for the cut/fill kind or an empty grid.
  if (!labels || !AnyLiveGridPoint(p)) return -1;
  const ContourSettings settings = p.ContourSettings[kind];
  std::string problem = ContourSettingsProblem(settings);
  // The scale is checked only when the settings pass, so the first problem found is the one
  // reported.
  if (problem.empty() && !view.HasUsableScale())
    problem = "表示縮尺が正しくないため、ｺﾝﾀ図を描けません。";
  double lo = 0, hi = 0;
  // With no height in range the levels stay empty. The frames are still drawn and 0 is returned.
  const bool anyHeight = ContourHeightRange(p, kind, settings, lo, hi);
  std::vector<ContourLevel> levels;
  // ContourLevels can report a problem of its own through &problem.
  if (problem.empty() && anyHeight) ContourLevels(lo, hi, settings, levels, &problem);
  if (!problem.empty()) {
    DrawContourProblem(canvas, problem);
    if (why) *why = problem;
    return -1;
  }

  canvas.SetPen(kContourColour, 1, platform::PenStyle::Solid, platform::PenMode::Copy);
  const double size = LabelPixelSize(settings.TextSize, view.ViewScale, platform::ScreenPixelsPerInch());
  ContourCellRange range;
  ContourWorkingRange(p, view, range);
  ContourField& field = work.field;
  field.Build(p, range);
  field.SetValues(p, kind);
  DrawContourCellFrames(canvas, field, view);

  // Shown is cleared on every label first, so labels not drawn this time read as hidden to
  // DrawContourLevel.
  for (ContourLabel& l : *labels) l.Shown = 0;

  const double n = ContourIndexFactor(settings);
  // The field is given the interval and the K of the first and last level before any level is
  // collected.
  if (!levels.empty()) field.PrepareLevels(settings.Interval, levels.front().K, levels.back().K);
  ContourLevelCrossings& crossings = work.crossings;
  for (const ContourLevel& level : levels) {
    field.Collect(level.Level, crossings, kContourCrossingLimit, &level.K);
    if (crossings.Count() == 0) continue;
    canvas.SetPen(level.Index ? kIndexContourColour : kContourColour, 1, platform::PenStyle::Solid,
                  platform::PenMode::Copy);
    DrawContourChains(canvas, crossings, view);
    // Labels go only on index levels, or on every level when the index factor is 1.
    if (!(n == 1.0 || level.Index)) continue;
    for (ContourLabel& l : *labels) {
      // Written as a negated comparison, so free records below -9000 and NaN levels are both
      // skipped.
      if (!(l.Level >= -9000.0)) continue;
      if (l.I < range.MinI || l.I > range.MaxI || l.J < range.MinJ || l.J > range.MaxJ) continue;
      // Uses the same 0.01 tolerance as the label pick, so a placed label matches its level.
      if (!(std::abs(l.Level - level.Level) <= 0.01)) continue;
      // Shown is set only when the label was actually drawn, either as text or as a box.
      if (DrawContourLabelFromCrossings(canvas, view, crossings, l.I, l.J, level.Level, settings.IndexInterval,
                                        size, 0))
        l.Shown = 1;
    }
  }
  // The pen is left teal for whatever draws next.
  canvas.SetPen(kContourColour, 1, platform::PenStyle::Solid, platform::PenMode::Copy);
  return 0;
}

int DrawContourLevel(platform::Canvas& canvas, const Project& p, const ContourViewport& view, double level,
                     int highlight) {
  ContourWorkspace work;
  return DrawContourLevel(canvas, p, view, level, highlight, work);
}

int DrawContourLevel(platform::Canvas& canvas, const Project& p, const ContourViewport& view, double level,
                     int highlight, ContourWorkspace& work) {
  const int kind = p.ContourMapKind;
  const std::vector<ContourLabel>* labels = LabelTable(p, kind);
  if (!labels || !AnyLiveGridPoint(p)) return -1;
  const ContourSettings& settings = p.ContourSettings[kind];
  // Unlike the full drawing, an unusable setting or scale writes no message.
  if (!ContourSettingsProblem(settings).empty() || !view.HasUsableScale() || !std::isfinite(level)) return -1;

  ContourCellRange range;
  ContourWorkingRange(p, view, range);
  ContourField& field = work.field;
  field.Build(p, range);
  field.SetValues(p, kind);
  ContourLevelCrossings& crossings = work.crossings;
  field.Collect(level, crossings);
  if (crossings.Count() == 0) return -1;

  // The levels given are label levels: aqua like the index levels of the full
  // drawing, teal when that drawing has no index levels (n = 1, or an index
  // interval that gives none).
  const double n = ContourIndexFactor(settings);
  // Without a highlight the colour follows the full drawing: aqua when an index factor above 1
  // gives index levels, else teal.
  const platform::TColor colour = highlight ? kHighlightColour : (n > 1.0 ? kIndexContourColour : kContourColour);
  canvas.SetPen(colour, 1, platform::PenStyle::Solid, platform::PenMode::Copy);
  DrawContourChains(canvas, crossings, view);

  const double size = LabelPixelSize(settings.TextSize, view.ViewScale, platform::ScreenPixelsPerInch());
  for (const ContourLabel& l : *labels) {
    // Only labels the last full drawing showed are drawn again.
    if (!(l.Level >= -9000.0) || l.Shown == 0) continue;
    if (!(std::abs(l.Level - level) <= 0.01)) continue;
    // Highlighted labels are yellow (colour 1); otherwise they are white, as in the full drawing.
    DrawContourLabelFromCrossings(canvas, view, crossings, l.I, l.J, level, settings.IndexInterval, size,
                                  highlight ? 1 : 0);
  }
  canvas.SetPen(colour, 1, platform::PenStyle::Solid, platform::PenMode::Copy);
  return 0;
}

void InstallContourPainters(PlanViewRenderer& renderer) {
  // The painters keep the renderer by pointer and read its project and view on each call, so they
  // follow later changes.
  PlanViewRenderer* r = &renderer;
  // One working storage for both maps, kept as long as the painters are.
  auto work = std::make_shared<ContourWorkspace>();
  renderer.SetContourPainters(
      [r, work] { DrawContoursOnView(r->image(), r->project(), ContourViewportOf(r->project(), r->view()), *work); },
      [r, work] {
        DrawCutFillMapOnView(r->image(), r->project(), ContourViewportOf(r->project(), r->view()), *work);
      });
}

void DrawContourMapLayer(platform::Canvas& canvas, Project& p, const ContourViewport& view, bool appClosing) {
  // With ContourMapShown at 0 the layer draws nothing at all.
  if (p.ContourMapShown == 0) return;
  auto draw = [&] {
    if (p.ContourMapKind == kCutFillMap)
      DrawCutFillMapOnView(canvas, p, view);
    else
      DrawContoursOnView(canvas, p, view);
  };
  // While the program is closing, no busy cursor is set.
  if (appClosing) {
    draw();
  } else {
    // The hourglass lasts as long as this object, that is, for the drawing.
    platform::BusyCursor hourglass;
    draw();
  }
}

}  // namespace brasko
