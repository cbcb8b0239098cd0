// Settings of the rectangle sweeps of the automatic haul (ImproveHaulByPairs,
// declared in AutoHaulSolver.h), for tests.
#pragma once

#include <cstddef>

namespace brasko::haul_detail {

// The sweeps copy the costs column by column while the copy fits in this
// many bytes (256 MiB), and otherwise look a column's costs up a block of
// rows at a time. Returns the previous budget; for tests of the second way.
std::size_t SetColumnCopyBudget(std::size_t bytes);

}  // namespace brasko::haul_detail
