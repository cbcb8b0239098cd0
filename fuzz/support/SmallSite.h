// The small site the fuzz targets start from where an input alone is not a
// project (a CSV import goes into it) and that the seed project file is
// written from: the default conditions, a 6 × 6 grid of points (side × side
// when given) with a plan above a sloping ground, one construction section
// bounded far around it, one drawing frame over the middle, a carry-in and a
// carry-out block, an obstacle line and a detour point.
#pragma once

#include <memory>

namespace brasko {
struct Project;
}

namespace kelvaro_fuzz {

std::unique_ptr<brasko::Project> SmallSite(int side = 6);

// The small site again, in a project the process keeps from one input to the
// next. Its tables keep their storage, so an input does not pay for
// megabytes of fresh, zeroed memory before its own work starts, and only the
// parts of a table the last input changed are written again; a table whose
// storage the last input left larger than the site's is given storage of the
// site's size again, so that a write past its end still lands outside it.
// The project is the caller's until the next call.
brasko::Project& FreshSmallSite();

}  // namespace kelvaro_fuzz
