/*
 * Converts positions between grid numbers and site coordinates by way of plan offsets (U toward
 * the top, R toward the right) from the reference point. Grid-to-site scales grid offsets by the
 * mesh widths, orients them by GridAxes and then places them by CoordAxes through
 * PlanOffsetToModel. Site-to-grid reverses those steps. In every switch the default branch covers
 * any axes value other than the two named constants.
 */
#include "brasko/model/Coordinates.h"

#include <cmath>

namespace brasko {

// Example with kAxesConstruction and RefGridI 10: i = 12 gives di = 2, so u = -2, two grid units
// below the reference row.
int GridToViewAxes(const DesignConditions& d, double i, double j, double& u, double& r) {
  const double di = i - d.RefGridI;
  const double dj = j - d.RefGridJ;
  switch (d.GridAxes) {
    case kAxesConstruction:
      u = -di;
      r = dj;
      break;
    case kAxesMath:
      u = di;
      r = dj;
      break;
    default:  // 測量
      u = dj;
      r = di;
      break;
  }
  return 0;
}

// Undoes GridToViewAxes case by case, so a round trip returns the same i and j in every
// orientation.
int ViewAxesToGrid(const DesignConditions& d, double u, double r, double& i, double& j) {
  switch (d.GridAxes) {
    case kAxesConstruction:
      i = d.RefGridI - u;
      j = d.RefGridJ + r;
      break;
    case kAxesMath:
      i = d.RefGridI + u;
      j = d.RefGridJ + r;
      break;
    default:
      i = d.RefGridI + r;
      j = d.RefGridJ + u;
      break;
  }
  return 0;
}

int ModelToViewAxes(const DesignConditions& d, double x, double y, double& u, double& r) {
  const double dx = x - d.RefX;
  const double dy = y - d.RefY;
  switch (d.CoordAxes) {
    case kAxesConstruction:
      u = -dy;
      r = dx;
      break;
    case kAxesMath:
      u = dy;
      r = dx;
      break;
    default:
      u = dx;
      r = dy;
      break;
  }
  return 0;
}

// Each grid axis is scaled by its own width before U and R are chosen. In the survey orientation R
// is therefore built from MeshWidthI.
int GridToModel(const DesignConditions& d, double i, double j, double& x, double& y) {
  // Plan offsets in metres, each grid axis with its own mesh width.
  const double mi = (i - d.RefGridI) * d.MeshWidthI;
  const double mj = (j - d.RefGridJ) * d.MeshWidthJ;
  double u, r;
  switch (d.GridAxes) {
    case kAxesConstruction:
      u = -mi;
      r = mj;
      break;
    case kAxesMath:
      u = mi;
      r = mj;
      break;
    default:
      u = mj;
      r = mi;
      break;
  }
  PlanOffsetToModel(d.CoordAxes, d.RefX, d.RefY, u, r, x, y);
  return 0;
}

void PlanOffsetToModel(int32_t coordAxes, double originX, double originY, double up, double right, double& x,
                       double& y) {
  switch (coordAxes) {
    case kAxesConstruction:
      x = originX + right;
      y = originY - up;
      break;
    case kAxesMath:
      x = originX + right;
      y = originY + up;
      break;
    default:
      x = originX + up;
      y = originY + right;
      break;
  }
}

int ModelToGrid(const DesignConditions& d, double x, double y, double& i, double& j) {
  // Checked before the divisions below. A NaN width fails isfinite, so i and j are never set from
  // a non-finite quotient.
  const bool usable = std::isfinite(d.MeshWidthI) && d.MeshWidthI > 0.0 &&
                      std::isfinite(d.MeshWidthJ) && d.MeshWidthJ > 0.0;
  if (!usable) return -1;
  double u, r;
  ModelToViewAxes(d, x, y, u, r);
  switch (d.GridAxes) {
    case kAxesConstruction:
      i = d.RefGridI - u / d.MeshWidthI;
      j = d.RefGridJ + r / d.MeshWidthJ;
      break;
    case kAxesMath:
      i = d.RefGridI + u / d.MeshWidthI;
      j = d.RefGridJ + r / d.MeshWidthJ;
      break;
    default:
      i = d.RefGridI + r / d.MeshWidthI;
      j = d.RefGridJ + u / d.MeshWidthJ;
      break;
  }
  return 0;
}

int ToMathOrientation(const DesignConditions& d, double x, double y, double& xm, double& ym) {
  switch (d.CoordAxes) {
    case kAxesConstruction:
      xm = x;
      ym = 2.0 * d.RefY - y;
      break;
    case kAxesMath:
      xm = x;
      ym = y;
      break;
    // Swaps the offsets about the reference point. With the reference at (0, 0), the point (3, 5)
    // becomes (5, 3).
    default:
      xm = y - d.RefY + d.RefX;
      ym = x - d.RefX + d.RefY;
      break;
  }
  return 0;
}

}  // namespace brasko
