// The conditions and settings a new project starts from: what the build
// writes into the template pirndata.ini, and what tests use as a realistic
// set of conditions.
#pragma once

namespace brasko {

struct Project;

// Sets the condition blocks, the rounding rule, the display state, the
// contour settings, the terrain-analysis settings and the dialog option
// blocks that carry defaults. Tables and lists are left alone.
void DefaultConditions(Project& p);

}  // namespace brasko
