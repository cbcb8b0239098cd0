// The grid points of one plan region: the ring of plan-boundary lines around
// a clicked site point, and every live grid point strictly inside it. The
// plan-height commands work on that selection (Project::PlanRegionPoints).
#pragma once

#include "platform/core/Canvas.h"

namespace brasko {

struct Project;
struct PlanView;

inline constexpr const char* kRegionVertexMessage =
    "格子点と計画境界点の位置が重複している所は、領域外とみなします。";

// repaint 0: traces the plan-boundary ring around the site point (x, y)
// (a walk that ends at a dead end is closed by a straight edge back to its
// first vertex), replaces PlanRegionPoints with the live grid points inside
// it, in the order of I, then J, and marks each with a small yellow square.
// A grid point on a ring vertex is left out and the user is told once.
// Returns 0 when at least one point was selected, -1 otherwise; with the
// average end-area formula, no live grid point, no plan-boundary line near
// the point or a ring of fewer than three distinct points, -1 with nothing
// drawn and the list unchanged.
// repaint not 0: paints the listed points cyan (the grid-point colour) and
// returns -1; the list is unchanged.
int SelectGridPointsInPlanRegion(Project& p, const PlanView& view, platform::Canvas& canvas, double x, double y,
                                 int repaint);

}  // namespace brasko
