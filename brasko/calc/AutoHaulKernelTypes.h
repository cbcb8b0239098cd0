// The data the lane kernels of the automatic haul's allocation
// (AutoHaulLanes.h) take, shared with the steps that call them: the start's
// row batches (AutoHaulStart.cpp), the rectangle sweeps' cell lists and
// exchange test (AutoHaulPairs.cpp) and the block of the triple sweeps
// (AutoHaulSolver.cpp). It lies below both the kernels and those steps, so
// the kernels know none of the steps. Internal to brasko/calc.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory_resource>
#include <vector>

#include "brasko/calc/AutoHaulArena.h"
#include "brasko/calc/AutoHaulData.h"

// ---- The start ----------------------------------------------------------
//
// The batches in which the least-cost start orders a row's cells, as its
// lane kernel fills them, and the heap step the batch and the start's heap
// of rows both use.

namespace brasko::haul_start {

// Puts e at the top of `heap` (a heap by `before`, as std::push_heap makes
// it) in place of the top and lets it sink to its place.
template <class T, class Before>
__attribute__((always_inline)) inline void ReplaceHeapTop(std::vector<T>& heap, const T& e, Before before) {
  const std::size_t n = heap.size();
  std::size_t k = 0;
  for (;;) {
    std::size_t c = 2 * k + 1;
    if (c >= n) break;
    if (c + 1 < n && before(heap[c], heap[c + 1])) ++c;
    if (!before(e, heap[c])) break;
    heap[k] = heap[c];
    k = c;
  }
  heap[k] = e;
}

// A key whose unsigned order is the order of the costs: equal costs (0 and
// -0 too) get equal keys, and a cost that is not a number comes last.
inline uint64_t CostKey(double c) {
  if (std::isnan(c)) return std::numeric_limits<uint64_t>::max();
  if (c == 0) c = 0.0;
  uint64_t bits;
  std::memcpy(&bits, &c, sizeof bits);
  return (bits >> 63) != 0 ? ~bits : bits | (uint64_t{1} << 63);
}

// A cell of one row: its cost key and column.
struct RowEntry {
  uint64_t key;
  uint32_t col;
  bool operator<(const RowEntry& o) const { return key < o.key || (key == o.key && col < o.col); }
};

// The next batch of a row's cells in (cost, column) order: the cheapest
// `want` open cells after `last`, the last cell handed out (all open cells
// for the first batch). A column is open while its demand is not below
// eps.
struct RowBatch {
  std::vector<RowEntry> cells;  // a heap of the dearest first while filled; then in order
  RowEntry last{0, 0};

  // Column j of the row, as the batch is being filled. (These two are
  // taken into the loops that call them, as the loops' own lines.)
  __attribute__((always_inline)) void Consider(const double* line, const std::vector<double>& demand, std::size_t want,
                                               bool first, int j) {
    if (demand[j] < kHaulEps) return;
    const RowEntry e{CostKey(line[j]), static_cast<uint32_t>(j)};
    if (!first && !(last < e)) return;
    Offer(e, want);
  }

  // A cell that could enter the batch, its key worked out: the dearest
  // leaves a full batch for a cheaper one.
  __attribute__((always_inline)) void Offer(const RowEntry& e, std::size_t want) {
    if (cells.size() < want) {
      cells.push_back(e);
      std::push_heap(cells.begin(), cells.end());
    } else if (e < cells.front()) {
      ReplaceHeapTop(cells, e, [](const RowEntry& a, const RowEntry& b) { return a < b; });
    }
  }
};

}  // namespace brasko::haul_start

// ---- Rectangle sweeps (mode 0) ------------------------------------------
//
// The exchange test and the cell lists of the rectangle sweeps, as their
// lane kernels read them.

namespace brasko::haul_pairs {

using haul_arena::WorkVector;

// A rectangle of the row being walked: its left column, lower row and right
// column, in the sweep's order.
struct Rect {
  int j, i2, j2;
  friend bool operator<(const Rect& a, const Rect& b) {
    if (a.j != b.j) return a.j < b.j;
    if (a.i2 != b.i2) return a.i2 < b.i2;
    return a.j2 < b.j2;
  }
  friend bool operator==(const Rect& a, const Rect& b) = default;
};

// The rectangle spanned by (i, c) and (i2, c2), c != c2.
inline Rect Spanned(int c, int i2, int c2) { return c < c2 ? Rect{c, i2, c2} : Rect{c2, i2, c}; }

// Whether the rectangle of (i, c) with cost cp and (i2, c2) with cost cq
// would empty exactly these two cells; g1 = cost (i, c2), g2 = cost (i2, c).
// The two sums are those of the sweep's test (A and B in one order or the
// other), so this is that test.
inline bool Empties(double cp, double cq, double g1, double g2) { return cp + cq > g1 + g2 + kHaulEps; }

// Cells below the row walked: row, column, own cost and the cost of the
// walked row in the cell's column.
struct BelowCells {
  explicit BelowCells(std::pmr::memory_resource* m) : row(m), col(m), cost(m), top(m) {}
  WorkVector<int> row, col;
  WorkVector<double> cost, top;
  int size() const { return static_cast<int>(row.size()); }
  void resize(std::size_t n) { row.resize(n), col.resize(n), cost.resize(n), top.resize(n); }
  void Set(std::size_t k, int r, int c, double own, double t) { row[k] = r, col[k] = c, cost[k] = own, top[k] = t; }
  void clear() { row.clear(), col.clear(), cost.clear(), top.clear(); }
  void push_back(int r, int c, double own, double t) {
    row.push_back(r), col.push_back(c), cost.push_back(own), top.push_back(t);
  }
  // The four lists as plain pointers, for the kernels' loops.
  struct Lists {
    const int *row, *col;
    const double *cost, *top;
  };
  Lists Data() const { return {row.data(), col.data(), cost.data(), top.data()}; }
};

// Cells occupied since the start of the last sweep: row, column and cost.
struct RecentCells {
  explicit RecentCells(std::pmr::memory_resource* m) : row(m), col(m), cost(m) {}
  WorkVector<int> row, col;
  WorkVector<double> cost;
  int size() const { return static_cast<int>(row.size()); }
  void clear() { row.clear(), col.clear(), cost.clear(); }
  void push_back(int r, int c, double own) { row.push_back(r), col.push_back(c), cost.push_back(own); }
};

}  // namespace brasko::haul_pairs

// ---- Triple sweeps (mode 1) ---------------------------------------------

namespace brasko::haul_triples {

// The triple sweeps (TripleSweeps and BlockBounds in AutoHaulSolver.cpp)
// take the occupied cells of a sweep in blocks of this many for the block
// minima of the costs; the kernels that read those minima a block per cell
// (ScanSeconds) index them by the same blocks.
constexpr int kTripleBlock = 16;

}  // namespace brasko::haul_triples
