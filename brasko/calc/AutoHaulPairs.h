// Settings of the rectangle sweeps of the automatic haul (ImproveHaulByPairs,
// declared in AutoHaulSolver.h) and of its start, for tests.
#pragma once

#include <cstddef>

namespace brasko::haul_detail {

// The sweeps copy the costs column by column while the copy fits in this
// many bytes (256 MiB), and otherwise look a column's costs up a block of
// rows at a time. Returns the previous budget; for tests of the second way.
std::size_t SetColumnCopyBudget(std::size_t bytes);

// The sweeps test the cells below several at a time where the processor
// can: 8 lanes with AVX-512, 4 with AVX2. This caps the lanes (1: one cell
// at a time; 0, the default: the widest the processor has; a width it
// lacks falls back to a narrower one). Returns the previous setting; for
// tests of each way.
int SetRectangleScanLanes(int lanes);

// A stream of the rectangle sweeps looks at up to this many cells below
// (2048) before it waits for the walk to get there. Returns the previous
// setting; for tests of streams that wait often.
int SetRectangleLookAhead(int cells);

// The sweeps list the occupied cells below the walked row for the walk of
// a row, and a later row takes those lists on (passing over the rows it
// has left behind) while at most this many cells (16) have been occupied
// below since; the cells occupied since are kept apart. 0: the lists are
// made for every row. Returns the previous setting; for tests of each way.
int SetRectangleCarriedCells(int cells);

// The start looks at the columns of a row eight at a time where the
// processor has AVX-512 (0, the default), or one at a time (1). Returns
// the previous setting; for tests of each way.
int SetStartScanLanes(int lanes);

}  // namespace brasko::haul_detail
