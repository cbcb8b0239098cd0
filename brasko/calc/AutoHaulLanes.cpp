// The lane kernels of the automatic haul (AutoHaulLanes.h): eight lanes
// with AVX-512, four with AVX2, each compiled for its unit alone and run
// only where the processor has it.
#include "brasko/calc/AutoHaulLanes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace brasko::haul_lanes {

using haul_start::CostKey;
using haul_start::RowEntry;

CpuFeatures ProcessorFeatures() {
#if defined(__x86_64__) && defined(__GNUC__)
  static const CpuFeatures has{__builtin_cpu_supports("avx2") != 0, __builtin_cpu_supports("avx512f") != 0,
                               __builtin_cpu_supports("avx512vl") != 0};
  return has;
#else
  return {};
#endif
}

#if defined(__x86_64__) && defined(__GNUC__)

// ---- Rectangle sweeps ---------------------------------------------------

namespace {

// base[index[k]] for k = 0..7, the indexes read from memory, not from a
// register.
__attribute__((target("avx512f,avx512vl"))) inline __m512d ReadEachAt(const double* base, const int* index) {
  const __m128d a = _mm_loadh_pd(_mm_load_sd(base + index[0]), base + index[1]);
  const __m128d b = _mm_loadh_pd(_mm_load_sd(base + index[2]), base + index[3]);
  const __m128d c = _mm_loadh_pd(_mm_load_sd(base + index[4]), base + index[5]);
  const __m128d d = _mm_loadh_pd(_mm_load_sd(base + index[6]), base + index[7]);
  const __m256d ab = _mm256_insertf128_pd(_mm256_castpd128_pd256(a), b, 1);
  const __m256d cd = _mm256_insertf128_pd(_mm256_castpd128_pd256(c), d, 1);
  return _mm512_insertf64x4(_mm512_castpd256_pd512(ab), cd, 1);
}

// base[index[k]] for the eight lanes k, each read on its own: on some
// processors eight single reads put together are much faster than a gather.
__attribute__((target("avx512f,avx512vl"))) inline __m512d ReadEach(const double* base, __m256i index) {
  alignas(32) int at[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
  return ReadEachAt(base, at);
}

// g2[row] for the rows of the lanes in `in` (the other lanes hold row 0),
// rowv having been loaded from `rows`. Rows within eight of the first (as
// cells in row order mostly are) take their costs from one load of
// g2[first] to g2[first + 7]: g2 is read up to seven places past its rows
// (the copy by column is padded for it).
__attribute__((target("avx512f,avx512vl"))) inline __m512d CostsOfRows(const double* g2, __m256i rowv, __mmask8 in,
                                                                       const int* rows) {
  const int first = rows[0];
  const __m256i off = _mm256_sub_epi32(rowv, _mm256_set1_epi32(first));
  if (_mm256_mask_cmplt_epu32_mask(in, off, _mm256_set1_epi32(8)) == in) {
    return _mm512_permutexvar_pd(_mm512_cvtepi32_epi64(off), _mm512_loadu_pd(g2 + first));
  }
  return in == 0xFF ? ReadEachAt(g2, rows) : ReadEach(g2, rowv);
}

// The lanes in `in` of the eight cells of b from t that pass the test of
// FirstEmptyingAvx512; `Whole` when all eight are in.
template <bool Scattered, bool Whole>
__attribute__((target("avx512f,avx512vl"))) inline unsigned PassingAvx512(const BelowCells& b, int t, __mmask8 in,
                                                                          __m512d cpv, __m256i rightv, __m256i belowv,
                                                                          const double* g2) {
  const int* row = b.row.data() + t;
  const __m256i rowv = _mm256_maskz_loadu_epi32(in, row);
  const __mmask8 m = _mm256_mask_cmpgt_epi32_mask(in, _mm256_maskz_loadu_epi32(in, b.col.data() + t), rightv) &
                     _mm256_mask_cmpgt_epi32_mask(in, rowv, belowv);
  const __m512d other = !Scattered ? CostsOfRows(g2, rowv, in, row) : Whole ? ReadEachAt(g2, row) : ReadEach(g2, rowv);
  const __m512d lhs = _mm512_add_pd(cpv, _mm512_maskz_loadu_pd(in, b.cost.data() + t));
  const __m512d rhs =
      _mm512_add_pd(_mm512_add_pd(_mm512_maskz_loadu_pd(in, b.top.data() + t), other), _mm512_set1_pd(kHaulEps));
  return _mm512_mask_cmp_pd_mask(m, lhs, rhs, _CMP_GT_OQ);
}

// The same, eight or four cells at a time, with the sums formed as Empties
// forms them (no fused operations, so each lane rounds as the scalar test).
// g2 is read as CostsOfRows reads it where the cells come row by row, and
// one by one where they come in no order of rows (`Scattered`: the rows of
// eight cells then seldom lie within eight, and a test that went either way
// would be mispredicted often), the rows of eight cells in the range taken
// from the list itself.
template <bool Scattered>
__attribute__((target("avx512f,avx512vl"))) inline int FirstEmptyingAvx512(const BelowCells& b, int from, int to,
                                                                           double cp, int right, int below,
                                                                           const double* g2) {
  const __m512d cpv = _mm512_set1_pd(cp);
  const __m256i rightv = _mm256_set1_epi32(right), belowv = _mm256_set1_epi32(below);
  int t = from;
  for (; t + 8 <= to; t += 8) {
    const unsigned hit = PassingAvx512<Scattered, true>(b, t, __mmask8(0xFF), cpv, rightv, belowv, g2);
    if (hit) return t + __builtin_ctz(hit);
  }
  if (t < to) {
    // The last cells, fewer than eight, are loaded under a mask of the lanes
    // in the range: the lanes past it read nothing and never pass.
    const __mmask8 in = __mmask8((1u << (to - t)) - 1);
    const unsigned hit = PassingAvx512<Scattered, false>(b, t, in, cpv, rightv, belowv, g2);
    if (hit) return t + __builtin_ctz(hit);
  }
  return to;
}

}  // namespace

__attribute__((target("avx512f,avx512vl"))) int FirstEmptyingInRowsAvx512(const BelowCells& b, int from, int to,
                                                                          double cp, int right, int below,
                                                                          const double* g2) {
  return FirstEmptyingAvx512<false>(b, from, to, cp, right, below, g2);
}

__attribute__((target("avx512f,avx512vl"))) int FirstEmptyingScatteredAvx512(const BelowCells& b, int from, int to,
                                                                             double cp, int right, int below,
                                                                             const double* g2) {
  return FirstEmptyingAvx512<true>(b, from, to, cp, right, below, g2);
}

// The cells before `after` are passed over in the lanes, not one by one,
// and every hit of eight cells is taken from one test. The cells come in no
// order of rows: their rows' costs are read one by one.
__attribute__((target("avx512f,avx512vl"))) int EmptyingAfterAvx512(const BelowCells& b, int from, int to, double cp,
                                                                    int c, int below, const double* g2,
                                                                    const Rect& after, int* hits) {
  const auto [row, col, cost, top] = b.Data();
  const __m512d cpv = _mm512_set1_pd(cp), epsv = _mm512_set1_pd(kHaulEps);
  const __m256i belowv = _mm256_set1_epi32(below), cv = _mm256_set1_epi32(c);
  const __m256i aj = _mm256_set1_epi32(after.j), ai2 = _mm256_set1_epi32(after.i2), aj2 = _mm256_set1_epi32(after.j2);
  int found = 0;
  for (int t = from; t < to; t += 8) {
    const __mmask8 in = to - t >= 8 ? __mmask8(0xFF) : __mmask8((1u << (to - t)) - 1);
    const __m256i rowv = _mm256_maskz_loadu_epi32(in, row + t);
    const __m256i colv = _mm256_maskz_loadu_epi32(in, col + t);
    const __m256i j = _mm256_min_epi32(cv, colv), j2 = _mm256_max_epi32(cv, colv);
    const __mmask8 sameJ = _mm256_mask_cmpeq_epi32_mask(in, j, aj);
    const __mmask8 later = _mm256_mask_cmpgt_epi32_mask(in, j, aj) | _mm256_mask_cmpgt_epi32_mask(sameJ, rowv, ai2) |
                           _mm256_mask_cmpgt_epi32_mask(_mm256_mask_cmpeq_epi32_mask(sameJ, rowv, ai2), j2, aj2);
    const __mmask8 m = _mm256_mask_cmpgt_epi32_mask(later, rowv, belowv);
    if (!m) continue;
    const __m512d other = in == 0xFF ? ReadEachAt(g2, row + t) : ReadEach(g2, rowv);
    const __m512d lhs = _mm512_add_pd(cpv, _mm512_maskz_loadu_pd(in, cost + t));
    const __m512d rhs = _mm512_add_pd(_mm512_add_pd(_mm512_maskz_loadu_pd(in, top + t), other), epsv);
    for (unsigned hit = _mm512_mask_cmp_pd_mask(m, lhs, rhs, _CMP_GT_OQ); hit; hit &= hit - 1) {
      hits[found++] = t + __builtin_ctz(hit);
    }
  }
  return found;
}

__attribute__((target("avx2"))) int FirstEmptyingAvx2(const BelowCells& b, int from, int to, double cp, int right,
                                                      int below, const double* g2) {
  const auto [row, col, cost, top] = b.Data();
  const __m256d cpv = _mm256_set1_pd(cp), epsv = _mm256_set1_pd(kHaulEps);
  const __m128i rightv = _mm_set1_epi32(right), belowv = _mm_set1_epi32(below);
  int t = from;
  for (; t + 4 <= to; t += 4) {
    const __m128i rows = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + t));
    const __m128i m32 =
        _mm_and_si128(_mm_cmpgt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(col + t)), rightv),
                      _mm_cmpgt_epi32(rows, belowv));
    const __m256d m = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(m32));
    const __m256d other = _mm256_mask_i32gather_pd(_mm256_setzero_pd(), g2, rows, m, 8);
    const __m256d lhs = _mm256_add_pd(cpv, _mm256_loadu_pd(cost + t));
    const __m256d rhs = _mm256_add_pd(_mm256_add_pd(_mm256_loadu_pd(top + t), other), epsv);
    const int hit = _mm256_movemask_pd(_mm256_and_pd(m, _mm256_cmp_pd(lhs, rhs, _CMP_GT_OQ)));
    if (hit) return t + __builtin_ctz(static_cast<unsigned>(hit));
  }
  return FirstEmptyingPlain(b, t, to, cp, right, below, g2);
}

__attribute__((target("avx512f,avx512vl"))) int NextRecentEmptyingAvx512(const RecentCells& c, int from, int to,
                                                                         int below, double cp, const double* ci,
                                                                         const double* g2) {
  const int* row = c.row.data();
  const int* col = c.col.data();
  const double* cost = c.cost.data();
  const __m512d cpv = _mm512_set1_pd(cp), epsv = _mm512_set1_pd(kHaulEps);
  const __m256i belowv = _mm256_set1_epi32(below);
  for (int t = from; t < to; t += 8) {
    const __mmask8 in = to - t >= 8 ? __mmask8(0xFF) : __mmask8((1u << (to - t)) - 1);
    const __m256i rows = _mm256_maskz_loadu_epi32(in, row + t);
    const __mmask8 m = _mm256_mask_cmpgt_epi32_mask(in, rows, belowv);
    if (!m) continue;
    // Lanes past the range read column 0.
    const __m512d top = in == 0xFF ? ReadEachAt(ci, col + t) : ReadEach(ci, _mm256_maskz_loadu_epi32(in, col + t));
    const __m512d other = CostsOfRows(g2, rows, in, row + t);
    const __m512d lhs = _mm512_add_pd(cpv, _mm512_maskz_loadu_pd(m, cost + t));
    const __m512d rhs = _mm512_add_pd(_mm512_add_pd(top, other), epsv);
    const unsigned hit = _mm512_mask_cmp_pd_mask(m, lhs, rhs, _CMP_GT_OQ);
    if (hit) return t + __builtin_ctz(hit);
  }
  return to;
}

// to[k] = ci[col[k]] eight at a time, read one by one.
__attribute__((target("avx512f,avx512vl"))) void TakeCostsAvx512(const double* ci, const int* col, double* to, int from,
                                                                 int end) {
  int k = from;
  for (; k + 8 <= end; k += 8) {
    _mm512_storeu_pd(to + k, ReadEachAt(ci, col + k));
  }
  TakeCostsPlain(ci, col, to, k, end);
}

// Eight cells within eight columns of the first (as they mostly are) take
// their costs from one load.
__attribute__((target("avx512f,avx512vl"))) void TakeColumnCostsAvx512(const double* ci, int columns, const int* col,
                                                                       double* to, int from, int end) {
  int k = from;
  for (; k + 8 <= end; k += 8) {
    const int first = col[k];
    if (col[k + 7] - first < 8 && first + 8 <= columns) {
      const __m256i off =
          _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(col + k)), _mm256_set1_epi32(first));
      _mm512_storeu_pd(to + k, _mm512_permutexvar_pd(_mm512_cvtepi32_epi64(off), _mm512_loadu_pd(ci + first)));
    } else {
      _mm512_storeu_pd(to + k, ReadEachAt(ci, col + k));
    }
  }
  TakeCostsPlain(ci, col, to, k, end);
}

// Eight cells at a time: the runs copied are short, a call to copy each of
// the three lists costs more than the copy.
__attribute__((target("avx512f,avx512vl"))) void CopyCellsAvx512(const BelowCells& b, int from, int count,
                                                                 BelowCells& b2, int to) {
  const int* row = b.row.data() + from;
  const int* col = b.col.data() + from;
  const double* cost = b.cost.data() + from;
  int* toRow = b2.row.data() + to;
  int* toCol = b2.col.data() + to;
  double* toCost = b2.cost.data() + to;
  for (int k = 0; k < count; k += 8) {
    const __mmask8 in = count - k >= 8 ? __mmask8(0xFF) : __mmask8((1u << (count - k)) - 1);
    _mm256_mask_storeu_epi32(toRow + k, in, _mm256_maskz_loadu_epi32(in, row + k));
    _mm256_mask_storeu_epi32(toCol + k, in, _mm256_maskz_loadu_epi32(in, col + k));
    _mm512_mask_storeu_pd(toCost + k, in, _mm512_maskz_loadu_pd(in, cost + k));
  }
}

// ---- The start ----------------------------------------------------------

namespace {

// The batch when every column that could enter it has a key no larger
// than `bound`: the first look left each column's key in `keys` and each
// eight columns' candidates in `masks`; the few under the bound are
// gathered eight at a time, and the cheapest `want` of them, in order,
// are the batch.
__attribute__((target("avx512f"))) void GatherUnderBound(RowBatch& batch, const double* line,
                                                         const std::vector<double>& demand, std::size_t want,
                                                         bool first, __m512i bound, const uint64_t* keys,
                                                         const uint8_t* masks) {
  const int C = static_cast<int>(demand.size());
  const __m512i steps = _mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0);
  static thread_local std::vector<uint64_t> under, cols;
  if (under.size() < static_cast<std::size_t>(C)) under.resize(C), cols.resize(C);
  std::size_t n = 0;
  int j = 0;
  for (; j + 8 <= C; j += 8) {
    const __m512i key = _mm512_loadu_si512(keys + j);
    const __mmask8 m = _mm512_mask_cmple_epu64_mask(masks[j / 8], key, bound);
    _mm512_mask_compressstoreu_epi64(under.data() + n, m, key);
    _mm512_mask_compressstoreu_epi64(cols.data() + n, m, _mm512_add_epi64(_mm512_set1_epi64(j), steps));
    n += static_cast<std::size_t>(__builtin_popcount(m));
  }
  batch.cells.clear();
  batch.cells.reserve(n + static_cast<std::size_t>(C - j));
  for (std::size_t k = 0; k < n; ++k) batch.cells.push_back(RowEntry{under[k], static_cast<uint32_t>(cols[k])});
  uint64_t boundKey;
  std::memcpy(&boundKey, &bound, sizeof boundKey);
  for (; j < C; ++j) {
    if (demand[j] < kHaulEps) continue;
    const RowEntry e{CostKey(line[j]), static_cast<uint32_t>(j)};
    if (e.key > boundKey || (!first && !(batch.last < e))) continue;
    batch.cells.push_back(e);
  }
  if (batch.cells.size() > want) {
    std::nth_element(batch.cells.begin(), batch.cells.begin() + static_cast<std::ptrdiff_t>(want), batch.cells.end());
    batch.cells.resize(want);
  }
  std::sort(batch.cells.begin(), batch.cells.end());
}

}  // namespace

// Offers the batch only the columns that could enter it: open, after the
// last cell handed out, and before the dearest of a full batch as it was
// when the eight were looked at (the batch only gets stricter).
__attribute__((target("avx512f"))) int FillRowBatchAvx512(RowBatch& batch, const double* line,
                                                          const std::vector<double>& demand, std::size_t want,
                                                          bool first) {
  const int C = static_cast<int>(demand.size());
  const __m512d epsv = _mm512_set1_pd(kHaulEps), zero = _mm512_setzero_pd();
  const __m512i top = _mm512_set1_epi64(static_cast<long long>(uint64_t{1} << 63));
  const __m512i steps = _mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0);
  const __m512i lastKey = _mm512_set1_epi64(static_cast<long long>(batch.last.key));
  const __m512i lastCol = _mm512_set1_epi64(batch.last.col);
  // The columns j..j+7 that could enter the batch, with their keys.
  auto candidates = [&](int j, __m512i& key) __attribute__((target("avx512f"))) {
    key = _mm512_setzero_si512();
    // Open columns: not demand < eps (a demand that is not a number is open).
    __mmask8 m = _mm512_cmp_pd_mask(_mm512_loadu_pd(demand.data() + j), epsv, _CMP_NLT_UQ);
    if (!m) return m;
    // The keys of CostKey: 0 for -0, all ones for not a number, else the
    // bits with the sign bit set (0 or more) or all bits flipped (less).
    const __m512d c = _mm512_loadu_pd(line + j);
    __m512i bits = _mm512_maskz_mov_epi64(_mm512_cmp_pd_mask(c, zero, _CMP_NEQ_UQ), _mm512_castpd_si512(c));
    key = _mm512_xor_si512(bits, _mm512_or_si512(_mm512_srai_epi64(bits, 63), top));
    key = _mm512_mask_mov_epi64(key, _mm512_cmp_pd_mask(c, c, _CMP_UNORD_Q), _mm512_set1_epi64(-1));
    if (!first) {
      const __m512i col = _mm512_add_epi64(_mm512_set1_epi64(j), steps);
      m &= _mm512_cmpgt_epu64_mask(key, lastKey) |
           (_mm512_cmpeq_epu64_mask(key, lastKey) & _mm512_cmpgt_epu64_mask(col, lastCol));
    }
    return m;
  };
  // A batch of at most eight: each lane's smallest key among the columns
  // that could enter belongs to a cell of its own, so when all eight lanes
  // have one, the eight cheapest cells have keys no larger than the
  // largest of these. A first look at the row finds that bound; cells
  // above it are not passed on (ties with it are).
  // The keys and candidate masks of the first look are kept for the
  // gathering that follows it.
  __m512i bound = _mm512_set1_epi64(-1);
  if (want <= 8 && C >= 64) {
    static thread_local std::vector<uint64_t> keys;
    static thread_local std::vector<uint8_t> masks;
    if (keys.size() < static_cast<std::size_t>(C)) keys.resize(C), masks.resize(C / 8 + 1);
    __m512i least = _mm512_set1_epi64(-1);
    __mmask8 found = 0;
    for (int j = 0; j + 8 <= C; j += 8) {
      __m512i key;
      const __mmask8 m = candidates(j, key);
      _mm512_storeu_si512(keys.data() + j, key);
      masks[j / 8] = m;
      least = _mm512_mask_min_epu64(least, m, least, key);
      found |= m;
    }
    if (found == 0xFF) {
      alignas(64) uint64_t lane[8];
      _mm512_store_si512(lane, least);
      bound = _mm512_set1_epi64(static_cast<long long>(*std::max_element(lane, lane + 8)));
      GatherUnderBound(batch, line, demand, want, first, bound, keys.data(), masks.data());
      return -1;
    }
  }
  int j = 0;
  for (; j + 8 <= C; j += 8) {
    __m512i key;
    __mmask8 m = candidates(j, key);
    m &= _mm512_cmple_epu64_mask(key, bound);
    // The cells of the batch come from columns before these: one of
    // these goes before the dearest only with a smaller key.
    if (m && batch.cells.size() >= want) {
      m &= _mm512_cmplt_epu64_mask(key, _mm512_set1_epi64(static_cast<long long>(batch.cells.front().key)));
    }
    if (!m) continue;
    alignas(64) uint64_t laneKey[8];
    _mm512_store_si512(laneKey, key);
    for (unsigned lanes = m; lanes; lanes &= lanes - 1) {
      const int lane = __builtin_ctz(lanes);
      batch.Offer(RowEntry{laneKey[lane], static_cast<uint32_t>(j + lane)}, want);
    }
  }
  return j;
}

// ---- Triple sweeps ------------------------------------------------------

#define KELVARO_AVX2 __attribute__((target("avx2")))

typedef double V4 __attribute__((vector_size(32), aligned(8), may_alias));
typedef long V4i __attribute__((vector_size(32)));

namespace {

// The lanes of the four blocks from b that pass the test of BlockPassesMinima.
KELVARO_AVX2 __attribute__((always_inline)) inline V4i FourBlocksPassMinima(const double* row1, const double* col1,
                                                                            double l1, const double* row2,
                                                                            const double* col2, double l2, int b) {
  const V4 l1v = {l1, l1, l1, l1}, l2v = {l2, l2, l2, l2};
  return (*reinterpret_cast<const V4*>(row1 + b) + *reinterpret_cast<const V4*>(col1 + b) < l1v) |
         (*reinterpret_cast<const V4*>(row2 + b) + *reinterpret_cast<const V4*>(col2 + b) < l2v);
}

// Writes t + k to out[found], out[found + 1], ... for the lanes k of `hit`
// that hold, in order; returns the count then.
KELVARO_AVX2 __attribute__((always_inline)) inline int AddHits(V4i hit, int t, int* out, int found) {
  for (unsigned lanes = _mm256_movemask_pd(reinterpret_cast<__m256d>(hit)); lanes; lanes &= lanes - 1) {
    out[found++] = t + __builtin_ctz(lanes);
  }
  return found;
}

}  // namespace

KELVARO_AVX2 int NextBlockWhereAvx2(bool holds, const double* row1, const double* col1, double l1, const double* row2,
                                    const double* col2, double l2, int from, int to) {
  int b = from;
  for (; b + 4 <= to; b += 4) {
    const V4i m = FourBlocksPassMinima(row1, col1, l1, row2, col2, l2, b);
    const bool any = holds ? (m[0] | m[1] | m[2] | m[3]) != 0 : (m[0] & m[1] & m[2] & m[3]) == 0;
    if (any) {
      for (int k = 0; k < 4; ++k) {
        if ((m[k] != 0) == holds) return b + k;
      }
    }
  }
  return NextBlockWherePlain(holds, row1, col1, l1, row2, col2, l2, b, to);
}

KELVARO_AVX2 std::size_t NextAboveAvx2(const double* x, std::size_t from, std::size_t to) {
  std::size_t k = from;
  const V4 ev = {kHaulEps, kHaulEps, kHaulEps, kHaulEps};
  for (; k + 4 <= to; k += 4) {
    const auto m = *reinterpret_cast<const V4*>(x + k) > ev;
    if (m[0] | m[1] | m[2] | m[3]) break;
  }
  return NextAbovePlain(x, k, to);
}

KELVARO_AVX2 void MarkBlocksWhereAvx2(const double* row1, const double* col1, double l1, const double* row2,
                                      const double* col2, double l2, int first, int to, uint64_t* bits) {
  const V4i weights = {1, 2, 4, 8};
  int b = first;
  for (; b + 4 <= to; b += 4) {
    const V4i picked = FourBlocksPassMinima(row1, col1, l1, row2, col2, l2, b) & weights;
    const int k = b - first;
    bits[k >> 6] |= static_cast<uint64_t>((picked[0] | picked[1]) | (picked[2] | picked[3])) << (k & 63);
  }
  MarkBlocksWherePlain(row1, col1, l1, row2, col2, l2, first, b, to, bits);
}

KELVARO_AVX2 void LowerToAvx2(double* acc, const double* line, double less, std::size_t count) {
  std::size_t i = 0;
  const V4 lv = {less, less, less, less};
  for (; i + 4 <= count; i += 4) {
    const V4 v = *reinterpret_cast<const V4*>(line + i) - lv;
    const V4 m = *reinterpret_cast<const V4*>(acc + i);
    *reinterpret_cast<V4*>(acc + i) = v < m ? v : m;
  }
  LowerToPlain(acc + i, line + i, less, count - i);
}

KELVARO_AVX2 int ScanThirdsAvx2(const double* oc, const double* rbLine, const int* col, const double* ca,
                                const double* ra, const double* cbLine, std::size_t cbStride, const int* row, double s,
                                double k1, double k2, int lo, int hi, int* out) {
  int found = 0;
  int t = lo;
  auto cb = [&](int u) { return cbLine[static_cast<std::size_t>(row[u]) * cbStride]; };
  const V4 sv = {s, s, s, s}, k1v = {k1, k1, k1, k1}, k2v = {k2, k2, k2, k2};
  for (; t + 4 <= hi; t += 4) {
    const V4 rb = {rbLine[col[t]], rbLine[col[t + 1]], rbLine[col[t + 2]], rbLine[col[t + 3]]};
    const V4 cbv = {cb(t), cb(t + 1), cb(t + 2), cb(t + 3)};
    const V4 P = sv + *reinterpret_cast<const V4*>(oc + t);
    const V4 Q1 = (k1v + rb) + *reinterpret_cast<const V4*>(ca + t);
    const V4 Q2 = (*reinterpret_cast<const V4*>(ra + t) + k2v) + cbv;
    found = AddHits((Q1 < P) | (Q2 < P), t, out, found);
  }
  return found + ScanThirdsPlain(oc, rbLine, col, ca, ra, cbLine, cbStride, row, s, k1, k2, t, hi, out + found);
}

KELVARO_AVX2 int ScanMiddlesAvx2(const double* oc, const double* ra, const double* cc, const double* ca,
                                 const double* rc, double sa, double sc, double k1, double k2, int lo, int hi,
                                 int* out) {
  int found = 0;
  int t = lo;
  const V4 sav = {sa, sa, sa, sa}, scv = {sc, sc, sc, sc}, k1v = {k1, k1, k1, k1}, k2v = {k2, k2, k2, k2};
  for (; t + 4 <= hi; t += 4) {
    const V4 P = (sav + *reinterpret_cast<const V4*>(oc + t)) + scv;
    const V4 Q1 = (*reinterpret_cast<const V4*>(ra + t) + *reinterpret_cast<const V4*>(cc + t)) + k1v;
    const V4 Q2 = (k2v + *reinterpret_cast<const V4*>(ca + t)) + *reinterpret_cast<const V4*>(rc + t);
    found = AddHits((Q1 < P) | (Q2 < P), t, out, found);
  }
  return found + ScanMiddlesPlain(oc, ra, cc, ca, rc, sa, sc, k1, k2, t, hi, out + found);
}

KELVARO_AVX2 int ScanSecondsAvx2(const double* oc, double oa, const double* ra, const double* ca, const double* rt,
                                 const double* ct, const double* rowTailA, const double* colTailA, double tol, int lo,
                                 int hi, int* out) {
  constexpr int kBlock = kTripleBlock;
  static_assert(kBlock % 4 == 0, "a group of four lies in one block");
  // One at a time up to the first multiple of four, then four at a time.
  int t = std::max(lo, std::min(hi, (lo + 3) & ~3));
  int found = ScanSecondsPlain(oc, oa, ra, ca, rt, ct, rowTailA, colTailA, tol, lo, t, out);
  const V4 oav = {oa, oa, oa, oa}, tolv = {tol, tol, tol, tol};
  for (; t + 4 <= hi; t += 4) {
    const double cta = colTailA[t / kBlock], rta = rowTailA[t / kBlock];
    const V4 ctav = {cta, cta, cta, cta}, rtav = {rta, rta, rta, rta};
    const V4 s = oav + *reinterpret_cast<const V4*>(oc + t);
    const V4 l1 = (s - *reinterpret_cast<const V4*>(ra + t)) + tolv;
    const V4 l2 = (s - *reinterpret_cast<const V4*>(ca + t)) + tolv;
    found =
        AddHits((*reinterpret_cast<const V4*>(rt + t) + ctav < l1) | (rtav + *reinterpret_cast<const V4*>(ct + t) < l2),
                t, out, found);
  }
  return found + ScanSecondsPlain(oc, oa, ra, ca, rt, ct, rowTailA, colTailA, tol, t, hi, out + found);
}

#endif

}  // namespace brasko::haul_lanes
