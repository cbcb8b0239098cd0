/*
 * Draws one contour label, or the small box that stands in for it, and decides whether a cell can
 * carry a label. CollectAroundCell builds a ContourField limited to one cell, loads the heights of
 * the kind and collects the crossings of one level. CanLabelContourCell and DrawContourLabel both
 * use it, and then MakeContourLabelChord decides from the cell's crossings.
 * DrawContourLabelFromCrossings is the step shared with the full map drawing, which passes in the
 * crossings it already collected. The label's pixel size comes from LabelPixelSize of the kind's
 * TextSize, the view scale and the screen's pixels per inch.
 */
#include "brasko/app/ContourLabels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "brasko/app/RotatedText.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "platform/core/Geometry2D.h"
#include "platform/core/Screen.h"

namespace brasko {

// Any value other than the white and yellow constants gives black, which is how an erase is drawn
// on the black background.
platform::TColor LabelColour(int colour) {
  if (colour == kRotatedTextWhite) return platform::clWhite;
  if (colour == kRotatedTextYellow) return platform::RGBColor(255, 255, 0);
  return platform::clBlack;
}

void DrawLabelBox(platform::Canvas& canvas, const ContourViewport& view, int32_t I, int32_t J, platform::TColor color) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The 0.15 inset on each side leaves a box 0.7 of a cell wide, centred in the cell.
  view.GridToPixel(I + 0.15, J + 0.15, x1, y1);
  view.GridToPixel(I + 0.85, J + 0.85, x2, y2);
  canvas.SetPen(color, 1, platform::PenStyle::Solid, platform::PenMode::Copy);
  canvas.brush.style = platform::BrushStyle::Clear;
  // min and max order the corners, whichever way the transform flips the axes.
  canvas.Rectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

bool DrawContourLabelFromCrossings(platform::Canvas& canvas, const ContourViewport& view,
                                   const ContourLevelCrossings& crossings, int32_t I, int32_t J, double level,
                                   double indexInterval, double size, int colour) {
  std::vector<ContourCrossing> cell;
  crossings.CellCrossings(I, J, cell);
  ContourLabelChord chord;
  // False when the cell does not have exactly two side crossings of this level; nothing is drawn
  // then.
  if (!MakeContourLabelChord(cell, view.Design.CoordAxes, chord)) return false;
  // Below kLabelMinPixels the text would be unreadable, so the box is drawn instead and still
  // counts as drawn.
  if (size < kLabelMinPixels) {
    DrawLabelBox(canvas, view, I, J, LabelColour(colour));
    return true;
  }
  const std::string text = ContourLabelText(level, indexInterval);
  int p1x = 0, p1y = 0, p2x = 0, p2y = 0;
  view.ModelToPixel(chord.Left.X, chord.Left.Y, p1x, p1y);
  view.ModelToPixel(chord.Right.X, chord.Right.Y, p2x, p2y);
  double x = 0, y = 0, angle = 0;
  // The text is lifted 0.2 of its height above the chord, plus the contour's bulge divided by
  // ViewScale.
  PlaceContourLabel(p1x, p1y, p2x, p2y, static_cast<int>(text.size()), size * 0.5,
                    size * 0.2 + chord.Bulge / view.ViewScale, x, y, angle);
  DrawRotatedText(canvas, x, y, size, size, text, angle, colour);
  return true;
}

namespace {

// The crossings of `level` around the cell (I, J) of map kind 0 or 1.
bool CollectAroundCell(const Project& p, int kind, double level, int32_t I, int32_t J, ContourField& field,
                       ContourLevelCrossings& crossings) {
  if (kind != kContourPlan && kind != kContourGround) return false;
  // A non-finite level can have no crossings, so it is refused before any field is built.
  if (!std::isfinite(level)) return false;
  int32_t maxI = 0, minI = 0, maxJ = 0, minJ = 0;
  if (GridPointRange(p, maxI, minI, maxJ, minJ) != 0) return false;
  // The cell must lie inside the range of the live grid.
  if (I < minI || I > maxI || J < minJ || J > maxJ) return false;
  // A range of the one cell visits it and its neighbours, which is all the
  // label needs (its own edges, edge 2 of (I, J+1) and edge 1 of (I+1, J)).
  field.Build(p, ContourCellRange{I, I, J, J});
  // SetValues must follow Build, because it fills the values of the cells that Build laid out.
  field.SetValues(p, kind);
  field.Collect(level, crossings);
  return true;
}

}  // namespace

bool CanLabelContourCell(const Project& p, int kind, double level, int32_t I, int32_t J) {
  ContourField field;
  ContourLevelCrossings crossings;
  if (!CollectAroundCell(p, kind, level, I, J, field, crossings)) return false;
  std::vector<ContourCrossing> cell;
  crossings.CellCrossings(I, J, cell);
  ContourLabelChord chord;
  return MakeContourLabelChord(cell, p.Design.CoordAxes, chord);
}

bool DrawContourLabel(platform::Canvas& canvas, const Project& p, const ContourViewport& view, int kind, double level,
                      int32_t I, int32_t J, int colour) {
  // Checked before any field work, so an unusable scale costs nothing.
  if (!view.HasUsableScale()) return false;
  ContourField field;
  ContourLevelCrossings crossings;
  if (!CollectAroundCell(p, kind, level, I, J, field, crossings)) return false;
  // kind is already known to be 0 or 1 from CollectAroundCell, so this index is within
  // ContourSettings.
  const ContourSettings& s = p.ContourSettings[kind];
  const double size = LabelPixelSize(s.TextSize, view.ViewScale, platform::ScreenPixelsPerInch());
  return DrawContourLabelFromCrossings(canvas, view, crossings, I, J, level, s.IndexInterval, size, colour);
}

}  // namespace brasko
