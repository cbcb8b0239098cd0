// The batches in which the least-cost start (AutoHaulStart.cpp) orders a
// row's cells, as its lane kernel (AutoHaulLanes.h) fills them, and the
// heap step both use. Internal to brasko/calc.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "brasko/calc/AutoHaulData.h"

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
