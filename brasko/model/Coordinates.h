// Grid numbers (I, J) and site coordinates (X, Y) and the conversions
// between them.
//
// Both systems have one of three orientations on the plan, chosen in the
// design conditions (GridAxes, CoordAxes): 1 造成, 2 数学, anything else 測量.
// They are tied together by the reference point (RefGridI/J = RefX/Y).
// Every conversion passes through plan offsets from the reference point:
// U toward the top of the plan and R toward the right, in grid units or in
// metres. A step along I is MeshWidthI metres and a step along J is
// MeshWidthJ metres, whichever of U and R that axis feeds.
//
//   GridAxes   U (grid units)     R (grid units)
//   1 造成     -(I - RefGridI)    J - RefGridJ
//   2 数学       I - RefGridI     J - RefGridJ
//   測量         J - RefGridJ     I - RefGridI
//
//   CoordAxes  U (m)              R (m)
//   1 造成     -(Y - RefY)        X - RefX
//   2 数学       Y - RefY         X - RefX
//   測量         X - RefX         Y - RefY
//
// All positions are doubles (cell centres are fractional grid numbers).
// The functions take the conditions to convert with as their first argument,
// so a caller may convert under conditions other than the project's (a
// grid-interval change converts between the old and the new grid). They
// return 0 and give their results through the two output arguments; inputs
// are taken by value, so an output may be the same variable as an input.
#pragma once

#include "brasko/model/Conditions.h"

namespace brasko {

// Grid numbers to plan offsets in grid units: u toward the top, r right.
int GridToViewAxes(const DesignConditions& d, double i, double j, double& u, double& r);
// Plan offsets in grid units to grid numbers.
int ViewAxesToGrid(const DesignConditions& d, double u, double r, double& i, double& j);
// Site coordinates to plan offsets in metres from the reference point.
int ModelToViewAxes(const DesignConditions& d, double x, double y, double& u, double& r);
// Grid numbers to site coordinates.
int GridToModel(const DesignConditions& d, double i, double j, double& x, double& y);
// Site coordinates of the point `up` metres toward the top of the plan and
// `right` metres toward its right from (originX, originY), in the site
// orientation coordAxes (1 造成, 2 数学, other 測量).
void PlanOffsetToModel(int32_t coordAxes, double originX, double originY, double up, double right, double& x,
                       double& y);
// Site coordinates to (fractional) grid numbers. Returns -1 and leaves i and
// j untouched when a mesh width is 0 or less or not finite.
int ModelToGrid(const DesignConditions& d, double x, double y, double& i, double& j);
// The same point in the 数学 orientation about the reference point:
// x' = RefX + R, y' = RefY + U. The reference point maps onto itself.
int ToMathOrientation(const DesignConditions& d, double x, double y, double& xm, double& ym);

}  // namespace brasko
