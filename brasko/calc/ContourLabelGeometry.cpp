/*
 * Places contour label text along a chord and derives that chord from the crossings of a label
 * cell. PlaceContourLabel works in screen coordinates with y pointing down. MakeContourLabelChord
 * maps each crossing through ScreenAligned and picks the two side crossings, ordering them left to
 * right. It then measures how far the cell's crossings stray from the line between those two.
 * PointLineDistance forwards to the platform geometry, and LabelPixelSize turns paper millimetres
 * into plan-view pixels.
 */
#include "brasko/calc/ContourLabelGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Geometry2D.h"

namespace brasko {

int PlaceContourLabel(double x1, double y1, double x2, double y2, int n, double w, double off, double& x, double& y,
                      double& angle) {
  // t is the text's total advance, and a is half of the chord left over, so the text starts a
  // along the chord from P1. Example: length 100, n 4, w 10 gives t 40 and a 30.
  const double t = n * w;
  const double length = std::sqrt((x1 - x2) * (x1 - x2) + (y2 - y1) * (y2 - y1));
  const double a = (length - t) * 0.5;
  double a1 = 0.0;
  // The y difference is taken as y1 - y2 because screen y runs downward, so a1 is the chord's
  // angle as seen on screen. Points within 0.001 on both axes keep angle 0.
  if (std::abs(x1 - x2) > 0.001 || std::abs(y2 - y1) > 0.001) a1 = std::atan2(y1 - y2, x2 - x1);
  double a2 = 0.0;
  // a2 turns the start point off the chord by `off`. With off 0 and a 30, a2 is 0 and r is 30, so
  // the point lies 30 along the chord.
  if (std::abs(off) > 0.001 || std::abs(a) > 0.001) a2 = std::atan2(off, a);
  const double r = std::sqrt(a * a + off * off);
  x = x1 + r * std::cos(a1 + a2);
  // The sine is subtracted because screen y grows downward.
  y = y1 - r * std::sin(a1 + a2);
  angle = a1 * 180.0 / std::numbers::pi;
  return 0;
}

double PointLineDistance(double ax, double ay, double bx, double by, double px, double py) {
  return platform::PointLineDistance(ax, ay, bx, by, px, py);
}

double LabelPixelSize(double sizeMm, double viewScale, int pixelsPerInch) {
  // Example: 96 pixels per inch, 3.5 mm at ViewScale 1 gives 96 × 3.5 / 25.4 / 3.5 ≈ 3.78 pixels.
  return pixelsPerInch * sizeMm / 25.4 / viewScale / 3.5;
}

bool MakeContourLabelChord(std::span<const ContourCrossing> cellCrossings, int32_t coordAxes, ContourLabelChord& out) {
  if (cellCrossings.size() < 2) return false;
  const ContourCrossing* side[2] = {nullptr, nullptr};
  int sides = 0;
  for (const ContourCrossing& c : cellCrossings) {
    // Only crossings on edges 1 and 2 count as side crossings. Extra ones are still counted, so
    // three or more make sides != 2 and reject the cell.
    if (c.Edge != 1 && c.Edge != 2) continue;
    if (sides < 2) side[sides] = &c;
    ++sides;
  }
  if (sides != 2) return false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ScreenAligned(coordAxes, side[0]->X, side[0]->Y, x0, y0);
  ScreenAligned(coordAxes, side[1]->X, side[1]->Y, x1, y1);
  // Left has the smaller x; on a tie the first in table order.
  const bool firstIsLeft = !(x1 < x0);
  const ContourCrossing& left = firstIsLeft ? *side[0] : *side[1];
  const ContourCrossing& right = firstIsLeft ? *side[1] : *side[0];
  double lx = 0, ly = 0, rx = 0, ry = 0;
  ScreenAligned(coordAxes, left.X, left.Y, lx, ly);
  ScreenAligned(coordAxes, right.X, right.Y, rx, ry);
  double bulge = 0.0;
  for (const ContourCrossing& c : cellCrossings) {
    double sx = 0, sy = 0;
    ScreenAligned(coordAxes, c.X, c.Y, sx, sy);
    // The bulge is the largest distance of any crossing from the line right -> left. It starts at
    // 0, so crossings on the negative side and the two ends themselves never raise it.
    bulge = std::max(bulge, PointLineDistance(rx, ry, lx, ly, sx, sy));
  }
  out.Left = left;
  out.Right = right;
  out.Bulge = bulge;
  return true;
}

}  // namespace brasko
