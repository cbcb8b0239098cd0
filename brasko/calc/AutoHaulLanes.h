// The lane kernels of the automatic haul's allocation and their plain twins.
// Internal to brasko/calc.
//
// A kernel tests, or copies, the cells of a list several at a time: eight
// lanes with AVX-512, four with AVX2. Its plain twin does the same one cell
// at a time. Both form every sum exactly as the sweeps' own tests form it
// (the same terms in the same order, no fused operations), so a kernel finds
// what its plain twin finds, whatever its lanes.
//
// Which runs is chosen at run time from the processor's features, asked
// once (UnitFor), within the cap of the problem's tuning (HaulTuning::lanes):
// the tests force the plain twins on any machine. A processor without AVX2,
// or a build for another architecture, runs the plain twins. Each call goes
// through a dispatcher below that takes the unit; the dispatchers and the
// plain twins are inline here, the lane kernels lie in AutoHaulLanes.cpp.
//
// Not every kernel has every width: where the chosen unit has none of its
// own, a kernel runs the next narrower it has (the triple sweeps' kernels
// have four lanes at most; the start's and most of the rectangle sweeps'
// have eight or none).
//
// What the kernels take (the start's row batch, the rectangle sweeps' cell
// lists and test, the triple sweeps' block) is in AutoHaulKernelTypes.h,
// below both the kernels and the steps that call them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "brasko/calc/AutoHaulData.h"
#include "brasko/calc/AutoHaulKernelTypes.h"

namespace brasko::haul_lanes {

// The widest lanes the processor has, as the kernels use them.
enum class VectorUnit { Plain, Avx2, Avx512 };

// Whether this build has lane kernels (x86-64, GCC or Clang); elsewhere
// every kernel is its plain twin.
#if defined(__x86_64__) && defined(__GNUC__)
inline constexpr bool kLaneKernels = true;
#else
inline constexpr bool kLaneKernels = false;
#endif

// What the processor offers the kernels.
struct CpuFeatures {
  bool avx2 = false, avx512f = false, avx512vl = false;
};

// The processor's, asked once per process; none in a build without lane
// kernels.
CpuFeatures ProcessorFeatures();

// The unit of the kernels on a processor with `has`, within `cap`. The
// eight-lane kernels need AVX-512F and VL (they work on 256-bit masked
// registers too) and AVX2, the four-lane ones AVX2.
constexpr VectorUnit UnitOf(CpuFeatures has, HaulLanes cap) {
  if (cap == HaulLanes::None || !has.avx2) return VectorUnit::Plain;
  if (cap == HaulLanes::Widest && has.avx512f && has.avx512vl) return VectorUnit::Avx512;
  return VectorUnit::Avx2;
}

// The unit the kernels of a run use: UnitOf this processor.
inline VectorUnit UnitFor(HaulLanes cap) { return UnitOf(ProcessorFeatures(), cap); }

// ---- Rectangle sweeps (mode 0) ------------------------------------------

using haul_pairs::BelowCells;
using haul_pairs::Empties;
using haul_pairs::RecentCells;
using haul_pairs::Rect;
using haul_pairs::Spanned;

// The first t in [from, to) whose cell is right of column `right`, below
// row `below` and empties with the cell of cost cp of the walked row;
// g2[row] is the cost of the cell's row in that cell's column. `to` when
// none. The lanes read g2 as the cells come row by row unless `Scattered`
// (the cells in no order of rows); the plain twin reads it one by one
// either way.
inline int FirstEmptyingPlain(const BelowCells& b, int from, int to, double cp, int right, int below,
                              const double* g2) {
  const auto [row, col, cost, top] = b.Data();
  for (int t = from; t < to; ++t) {
    if ((col[t] > right) & (row[t] > below) & Empties(cp, cost[t], top[t], g2[row[t]])) return t;
  }
  return to;
}
int FirstEmptyingAvx2(const BelowCells& b, int from, int to, double cp, int right, int below, const double* g2);
int FirstEmptyingInRowsAvx512(const BelowCells& b, int from, int to, double cp, int right, int below, const double* g2);
int FirstEmptyingScatteredAvx512(const BelowCells& b, int from, int to, double cp, int right, int below,
                                 const double* g2);

template <bool Scattered>
inline int FirstEmptying(VectorUnit unit, const BelowCells& b, int from, int to, double cp, int right, int below,
                         const double* g2) {
  if constexpr (kLaneKernels) {
    switch (unit) {
      case VectorUnit::Avx512:
        return Scattered ? FirstEmptyingScatteredAvx512(b, from, to, cp, right, below, g2)
                         : FirstEmptyingInRowsAvx512(b, from, to, cp, right, below, g2);
      case VectorUnit::Avx2: return FirstEmptyingAvx2(b, from, to, cp, right, below, g2);
      case VectorUnit::Plain: break;
    }
  }
  return FirstEmptyingPlain(b, from, to, cp, right, below, g2);
}

// The t in [from, to), in order, whose cell lies below row `below`, empties
// with the walked row's cell in column c of cost cp and spans with it a
// rectangle after `after` in the sweep's order (the rectangle of (i, c) and
// (row, col) being (min(c, col), row, max(c, col))); written to `hits`,
// their number returned. The cells come in no order of rows. The plain way
// (for a unit without eight lanes) finds the cells that empty and keeps
// those after `after`.
int EmptyingAfterAvx512(const BelowCells& b, int from, int to, double cp, int c, int below, const double* g2,
                        const Rect& after, int* hits);
inline int EmptyingAfter(VectorUnit unit, const BelowCells& b, int from, int to, double cp, int c, int below,
                         const double* g2, const Rect& after, int* hits) {
  if constexpr (kLaneKernels) {
    if (unit == VectorUnit::Avx512) return EmptyingAfterAvx512(b, from, to, cp, c, below, g2, after, hits);
  }
  int found = 0;
  for (int t = FirstEmptying<true>(unit, b, from, to, cp, -1, below, g2); t < to;
       t = FirstEmptying<true>(unit, b, t + 1, to, cp, -1, below, g2)) {
    if (after < Spanned(c, b.row[t], b.col[t])) hits[found++] = t;
  }
  return found;
}

// The first t in [from, to) whose cell lies below row `below` and empties
// with the cell of cost cp of that row; ci holds that row's costs, g2[row]
// the cost of a cell's row in that cell's column. `to` when none.
inline int NextRecentEmptyingPlain(const RecentCells& c, int from, int to, int below, double cp, const double* ci,
                                   const double* g2) {
  for (int t = from; t < to; ++t) {
    if (c.row[t] > below && Empties(cp, c.cost[t], ci[c.col[t]], g2[c.row[t]])) return t;
  }
  return to;
}
int NextRecentEmptyingAvx512(const RecentCells& c, int from, int to, int below, double cp, const double* ci,
                             const double* g2);
inline int NextRecentEmptying(VectorUnit unit, const RecentCells& c, int from, int to, int below, double cp,
                              const double* ci, const double* g2) {
  if constexpr (kLaneKernels) {
    if (unit == VectorUnit::Avx512) return NextRecentEmptyingAvx512(c, from, to, below, cp, ci, g2);
  }
  return NextRecentEmptyingPlain(c, from, to, below, cp, ci, g2);
}

// to[k] = ci[col[k]] for k in [from, end).
inline void TakeCostsPlain(const double* ci, const int* col, double* to, int from, int end) {
  for (int k = from; k < end; ++k) to[k] = ci[col[k]];
}
void TakeCostsAvx512(const double* ci, const int* col, double* to, int from, int end);
inline void TakeCosts(VectorUnit unit, const double* ci, const int* col, double* to, int from, int end) {
  if constexpr (kLaneKernels) {
    if (unit == VectorUnit::Avx512) return TakeCostsAvx512(ci, col, to, from, end);
  }
  TakeCostsPlain(ci, col, to, from, end);
}

// The same where col rises, as in a column-major list, and ci holds
// `columns` costs.
void TakeColumnCostsAvx512(const double* ci, int columns, const int* col, double* to, int from, int end);
inline void TakeColumnCosts(VectorUnit unit, const double* ci, int columns, const int* col, double* to, int from,
                            int end) {
  if constexpr (kLaneKernels) {
    if (unit == VectorUnit::Avx512) return TakeColumnCostsAvx512(ci, columns, col, to, from, end);
  }
  TakeCostsPlain(ci, col, to, from, end);
}

// Copies `count` cells of b from `from` to `to` of b2: rows, columns and
// costs.
void CopyCellsAvx512(const BelowCells& b, int from, int count, BelowCells& b2, int to);
inline void CopyCells(VectorUnit unit, const BelowCells& b, int from, int count, BelowCells& b2, int to) {
  if constexpr (kLaneKernels) {
    if (unit == VectorUnit::Avx512) return CopyCellsAvx512(b, from, count, b2, to);
  }
  std::copy_n(b.row.data() + from, count, b2.row.data() + to);
  std::copy_n(b.col.data() + from, count, b2.col.data() + to);
  std::copy_n(b.cost.data() + from, count, b2.cost.data() + to);
}

// ---- The start ----------------------------------------------------------

using haul_start::RowBatch;

// Looks at eight columns at a time and offers the batch only those that
// could enter it. Returns the first column not looked at, or -1 when the
// batch is complete and in order.
int FillRowBatchAvx512(RowBatch& batch, const double* line, const std::vector<double>& demand, std::size_t want,
                       bool first);

// Fills the empty batch from the row's costs `line` and the columns'
// demands, and puts it in order.
inline void FillRowBatch(VectorUnit unit, RowBatch& batch, const double* line, const std::vector<double>& demand,
                         std::size_t want, bool first) {
  const int C = static_cast<int>(demand.size());
  int j = 0;
  if constexpr (kLaneKernels) {
    if (unit == VectorUnit::Avx512) {
      j = FillRowBatchAvx512(batch, line, demand, want, first);
      if (j < 0) return;
    }
  }
  for (; j < C; ++j) batch.Consider(line, demand, want, first, j);
  std::sort_heap(batch.cells.begin(), batch.cells.end());
}

// ---- Triple sweeps (mode 1) ---------------------------------------------
//
// These kernels read runs of the occupied cells of a sweep, their lines of
// costs gathered so that they lie in order. They have four lanes (AVX2) at
// most.

using haul_triples::kTripleBlock;

// Whether block b passes the test of the block minima: row1[b] + col1[b] <
// l1 or row2[b] + col2[b] < l2.
inline bool BlockPassesMinima(const double* row1, const double* col1, double l1, const double* row2, const double* col2,
                              double l2, int b) {
  return row1[b] + col1[b] < l1 || row2[b] + col2[b] < l2;
}

// The first b in [from, to) for which BlockPassesMinima is `holds`, or `to`.
inline int NextBlockWherePlain(bool holds, const double* row1, const double* col1, double l1, const double* row2,
                               const double* col2, double l2, int from, int to) {
  for (int b = from; b < to; ++b) {
    if (BlockPassesMinima(row1, col1, l1, row2, col2, l2, b) == holds) return b;
  }
  return to;
}
int NextBlockWhereAvx2(bool holds, const double* row1, const double* col1, double l1, const double* row2,
                       const double* col2, double l2, int from, int to);
inline int NextBlockWhere(VectorUnit unit, bool holds, const double* row1, const double* col1, double l1,
                          const double* row2, const double* col2, double l2, int from, int to) {
  if constexpr (kLaneKernels) {
    if (unit != VectorUnit::Plain) return NextBlockWhereAvx2(holds, row1, col1, l1, row2, col2, l2, from, to);
  }
  return NextBlockWherePlain(holds, row1, col1, l1, row2, col2, l2, from, to);
}

// The first k in [from, to) with x[k] > eps, or to.
inline std::size_t NextAbovePlain(const double* x, std::size_t from, std::size_t to) {
  for (std::size_t k = from; k < to; ++k) {
    if (x[k] > kHaulEps) return k;
  }
  return to;
}
std::size_t NextAboveAvx2(const double* x, std::size_t from, std::size_t to);
inline std::size_t NextAbove(VectorUnit unit, const double* x, std::size_t from, std::size_t to) {
  if constexpr (kLaneKernels) {
    if (unit != VectorUnit::Plain) return NextAboveAvx2(x, from, to);
  }
  return NextAbovePlain(x, from, to);
}

// Sets bit b - first (of word (b - first) / 64) in `bits` for each block b
// in [from, to) for which BlockPassesMinima; the other bits stay as they are.
inline void MarkBlocksWherePlain(const double* row1, const double* col1, double l1, const double* row2,
                                 const double* col2, double l2, int first, int from, int to, uint64_t* bits) {
  for (int b = from; b < to; ++b) {
    const int k = b - first;
    if (BlockPassesMinima(row1, col1, l1, row2, col2, l2, b)) bits[k >> 6] |= uint64_t{1} << (k & 63);
  }
}
void MarkBlocksWhereAvx2(const double* row1, const double* col1, double l1, const double* row2, const double* col2,
                         double l2, int first, int to, uint64_t* bits);

// Sets bit k (of word k / 64) in `bits` for each block first + k in [first,
// to) for which BlockPassesMinima; clears the others.
inline void BlocksWhere(VectorUnit unit, const double* row1, const double* col1, double l1, const double* row2,
                        const double* col2, double l2, int first, int to, uint64_t* bits) {
  std::fill_n(bits, (to - first + 63) / 64, uint64_t{0});
  if constexpr (kLaneKernels) {
    if (unit != VectorUnit::Plain) return MarkBlocksWhereAvx2(row1, col1, l1, row2, col2, l2, first, to, bits);
  }
  MarkBlocksWherePlain(row1, col1, l1, row2, col2, l2, first, first, to, bits);
}

// acc[i] = the lesser of acc[i] and line[i] - less, for i in [0, count).
inline void LowerToPlain(double* acc, const double* line, double less, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const double v = line[i] - less;
    acc[i] = v < acc[i] ? v : acc[i];
  }
}
void LowerToAvx2(double* acc, const double* line, double less, std::size_t count);
inline void LowerTo(VectorUnit unit, double* acc, const double* line, double less, std::size_t count) {
  if constexpr (kLaneKernels) {
    if (unit != VectorUnit::Plain) return LowerToAvx2(acc, line, less, count);
  }
  LowerToPlain(acc, line, less, count);
}

// The scans below evaluate a cost test for every t of a range and list the
// t that pass. The sums are formed exactly as the exchange tests form them
// (same terms, same grouping), so a scan never drops a t the test would
// take; a hit is then decided by the test itself.

// Triples with a third cell t: P = s + oc[t], Q1 = (k1 + rb[t]) + ca[t],
// Q2 = (ra[t] + k2) + cb[t]; t is a hit when Q1 < P or Q2 < P. The lines
// of the second cell are read from the costs: rb[t] = rbLine[col[t]],
// cb[t] = cbLine[row[t] * cbStride].
inline int ScanThirdsPlain(const double* oc, const double* rbLine, const int* col, const double* ca, const double* ra,
                           const double* cbLine, std::size_t cbStride, const int* row, double s, double k1, double k2,
                           int lo, int hi, int* out) {
  int found = 0;
  for (int t = lo; t < hi; ++t) {
    const double P = s + oc[t];
    if ((k1 + rbLine[col[t]]) + ca[t] < P || (ra[t] + k2) + cbLine[static_cast<std::size_t>(row[t]) * cbStride] < P)
      out[found++] = t;
  }
  return found;
}
int ScanThirdsAvx2(const double* oc, const double* rbLine, const int* col, const double* ca, const double* ra,
                   const double* cbLine, std::size_t cbStride, const int* row, double s, double k1, double k2, int lo,
                   int hi, int* out);
inline int ScanThirds(VectorUnit unit, const double* oc, const double* rbLine, const int* col, const double* ca,
                      const double* ra, const double* cbLine, std::size_t cbStride, const int* row, double s, double k1,
                      double k2, int lo, int hi, int* out) {
  if constexpr (kLaneKernels) {
    if (unit != VectorUnit::Plain)
      return ScanThirdsAvx2(oc, rbLine, col, ca, ra, cbLine, cbStride, row, s, k1, k2, lo, hi, out);
  }
  return ScanThirdsPlain(oc, rbLine, col, ca, ra, cbLine, cbStride, row, s, k1, k2, lo, hi, out);
}

// Triples with a middle cell t: P = (sa + oc[t]) + sc, Q1 = (ra[t] + cc[t])
// + k1, Q2 = (k2 + ca[t]) + rc[t]; t is a hit when Q1 < P or Q2 < P.
inline int ScanMiddlesPlain(const double* oc, const double* ra, const double* cc, const double* ca, const double* rc,
                            double sa, double sc, double k1, double k2, int lo, int hi, int* out) {
  int found = 0;
  for (int t = lo; t < hi; ++t) {
    const double P = (sa + oc[t]) + sc;
    if ((ra[t] + cc[t]) + k1 < P || (k2 + ca[t]) + rc[t] < P) out[found++] = t;
  }
  return found;
}
int ScanMiddlesAvx2(const double* oc, const double* ra, const double* cc, const double* ca, const double* rc, double sa,
                    double sc, double k1, double k2, int lo, int hi, int* out);
inline int ScanMiddles(VectorUnit unit, const double* oc, const double* ra, const double* cc, const double* ca,
                       const double* rc, double sa, double sc, double k1, double k2, int lo, int hi, int* out) {
  if constexpr (kLaneKernels) {
    if (unit != VectorUnit::Plain) return ScanMiddlesAvx2(oc, ra, cc, ca, rc, sa, sc, k1, k2, lo, hi, out);
  }
  return ScanMiddlesPlain(oc, ra, cc, ca, rc, sa, sc, k1, k2, lo, hi, out);
}

// Second cells t for a first cell a: with s = oa + oc[t], a triple
// (a, t, c) with c after t can gain only when rt[t] + cta < s - ra[t] or
// rta + ct[t] < s - ca[t] (both with the tolerance added), where cta and rta
// are the tails of a's column and row at the block of t (blocks of
// kTripleBlock).
inline int ScanSecondsPlain(const double* oc, double oa, const double* ra, const double* ca, const double* rt,
                            const double* ct, const double* rowTailA, const double* colTailA, double tol, int lo,
                            int hi, int* out) {
  int found = 0;
  for (int u = lo; u < hi; ++u) {
    const double s = oa + oc[u];
    if (rt[u] + colTailA[u / kTripleBlock] < (s - ra[u]) + tol ||
        rowTailA[u / kTripleBlock] + ct[u] < (s - ca[u]) + tol) {
      out[found++] = u;
    }
  }
  return found;
}
int ScanSecondsAvx2(const double* oc, double oa, const double* ra, const double* ca, const double* rt, const double* ct,
                    const double* rowTailA, const double* colTailA, double tol, int lo, int hi, int* out);
inline int ScanSeconds(VectorUnit unit, const double* oc, double oa, const double* ra, const double* ca,
                       const double* rt, const double* ct, const double* rowTailA, const double* colTailA, double tol,
                       int lo, int hi, int* out) {
  if constexpr (kLaneKernels) {
    if (unit != VectorUnit::Plain) return ScanSecondsAvx2(oc, oa, ra, ca, rt, ct, rowTailA, colTailA, tol, lo, hi, out);
  }
  return ScanSecondsPlain(oc, oa, ra, ca, rt, ct, rowTailA, colTailA, tol, lo, hi, out);
}

}  // namespace brasko::haul_lanes
