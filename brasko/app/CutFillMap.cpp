/*
 * Draws the cut/fill map for a viewport. DrawCutFillMapOnView builds one contour field over the
 * working cell range. It then loads each considered layer's values into that field, collects the
 * field's zero crossings and draws them as chains. Last, it labels the chosen cells through
 * DrawCutFillLabel. The workspace overload lets the caller reuse the field and crossing storage
 * between redraws. The short overload makes a fresh workspace on each call.
 */
#include "brasko/app/CutFillMap.h"

#include <cmath>

#include "brasko/calc/ContourEngine.h"
#include "brasko/app/ContourLabels.h"
#include "brasko/app/Contours.h"
#include "brasko/app/RotatedText.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "platform/core/Cp932.h"
#include "platform/core/Screen.h"

namespace brasko {


bool DrawCutFillLabel(platform::Canvas& canvas, const Project& p, const ContourViewport& view, int32_t I, int32_t J,
                      int colour) {
  std::string name;
  // No name means nothing is drawn and false is returned.
  if (!CutFillLabelName(p, I, J, name)) return false;
  const int ppi = platform::ScreenPixelsPerInch();
  const double size = LabelPixelSize(p.CutFillMapTextSize, view.ViewScale, ppi);
  // Below the minimum pixel size the text would not be readable, so a box marks the cell instead,
  // and this still counts as drawn.
  if (size < kLabelMinPixels) {
    DrawLabelBox(canvas, view, I, J, LabelColour(colour));
    return true;
  }
  // Half the chord: a fixed 10 mm of paper on the same scale.
  const double h10 = LabelPixelSize(10.0, view.ViewScale, ppi);
  int cx = 0, cy = 0;
  // Adding 0.5 to the grid indices gives the centre of cell (I, J).
  view.GridToPixel(I + 0.5, J + 0.5, cx, cy);
  double x = 0, y = 0, angle = 0;
  // The chord runs level through the cell centre. PlaceContourLabel turns it into the start point
  // and angle that DrawRotatedText uses.
  PlaceContourLabel(cx - h10, cy, cx + h10, cy, 4, size, -size * 0.5, x, y, angle);
  DrawRotatedText(canvas, x, y, size, size, name, angle, colour);
  return true;
}

int DrawCutFillMapOnView(platform::Canvas& canvas, const Project& p, const ContourViewport& view) {
  ContourWorkspace work;
  return DrawCutFillMapOnView(canvas, p, view, work);
}

int DrawCutFillMapOnView(platform::Canvas& canvas, const Project& p, const ContourViewport& view,
                         ContourWorkspace& work) {
  // Returning here draws nothing, not even the frames.
  if (!AnyLiveGridPoint(p)) return -1;
  if (!view.HasUsableScale()) {
    DrawContourProblem(canvas, "表示縮尺が正しくないため、切盛分布図を描けません。");
    return -1;
  }
  canvas.SetPen(kContourColour, 1, platform::PenStyle::Solid, platform::PenMode::Copy);

  ContourCellRange range;
  ContourWorkingRange(p, view, range);
  ContourField& field = work.field;
  // The field is built once for the range; only its values change per layer below.
  field.Build(p, range);
  DrawContourCellFrames(canvas, field, view);

  ContourLevelCrossings& crossings = work.crossings;
  for (int k = 1; k <= kCutFillLastLayer; ++k) {
    if (!CutFillLayerConsidered(p, k)) continue;
    field.SetValues(p, k, 0);
    // Level 0.0 is the zero line of the layer's values.
    field.Collect(0.0, crossings);
    // A layer with no crossings is skipped before the pen is changed.
    if (crossings.Count() == 0) continue;
    canvas.SetPen(k == kSand ? kIndexContourColour : kContourColour, 1, platform::PenStyle::Solid,
                  platform::PenMode::Copy);
    DrawContourChains(canvas, crossings, view);
  }

  for (const CutFillLabel& l : p.CutFillLabels) {
    if (l.I == kFreeCutFillCell && l.J == kFreeCutFillCell) continue;
    // The range bounds are inclusive, and labels outside them are not drawn.
    if (l.I < range.MinI || l.I > range.MaxI || l.J < range.MinJ || l.J > range.MaxJ) continue;
    DrawCutFillLabel(canvas, p, view, l.I, l.J, kRotatedTextWhite);
  }
  // The pen goes back to the contour colour, which may have been left as the index colour by the
  // kSand layer.
  canvas.SetPen(kContourColour, 1, platform::PenStyle::Solid, platform::PenMode::Copy);
  return 0;
}

}  // namespace brasko
