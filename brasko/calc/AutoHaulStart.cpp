// The least-cost start of the automatic haul (InitHaulVolumes).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "brasko/calc/AutoHaulData.h"
#include "brasko/calc/AutoHaulPairs.h"
#include "brasko/calc/AutoHaulSolver.h"
#include "brasko/calc/AutoHaulWorkers.h"
#include "platform/core/Progress.h"

namespace brasko {

namespace {

constexpr double eps = kHaulEps;

// A key whose unsigned order is the order of the costs: equal costs (0 and
// -0 too) get equal keys, and a cost that is not a number comes last.
uint64_t CostKey(double c) {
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

std::atomic<int> gStartLanes{0};  // 0: the widest the processor has

#if defined(__x86_64__) && defined(__GNUC__)
bool StartHasAvx512() {
  static const bool has = __builtin_cpu_supports("avx512f");
  return has;
}
#endif

// The cells of one row in (cost, column) order, found a batch at a time:
// each batch holds the cheapest cells after the last one handed out, so a
// row that closes early never orders the rest of its cells. A batch leaves
// out the columns already closed; they would only be passed over.
class RowCursor {
 public:
  // Fills the next batch of up to `want` cells; false when none are left.
  bool Refill(const double* line, const std::vector<double>& demand, std::size_t want) {
    const int C = static_cast<int>(demand.size());
    const bool first = batch_.empty() && next_ == 0 && !started_;
    started_ = true;
    batch_.clear();
    next_ = 0;
    int j = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (gStartLanes.load(std::memory_order_relaxed) != 1 && StartHasAvx512()) {
      j = RefillAvx512(line, demand, want, first);
      if (j < 0) return !batch_.empty();  // the batch is complete and in order
    }
#endif
    for (; j < C; ++j) Consider(line, demand, want, first, j);
    std::sort_heap(batch_.begin(), batch_.end());
    return !batch_.empty();
  }
  bool Empty() const { return next_ == batch_.size(); }
  const RowEntry& Head() const { return batch_[next_]; }
  void Pop() { last_ = batch_[next_++]; }
  std::size_t BatchSize() const { return batch_.size(); }

 private:
  // Column j of the row, as the batch is being filled.
  void Consider(const double* line, const std::vector<double>& demand, std::size_t want, bool first, int j) {
    if (demand[j] < eps) return;
    const RowEntry e{CostKey(line[j]), static_cast<uint32_t>(j)};
    if (!first && !(last_ < e)) return;
    Offer(e, want);
  }

  // A cell that could enter the batch, its key worked out.
  void Offer(const RowEntry& e, std::size_t want) {
    if (batch_.size() < want) {
      batch_.push_back(e);
      std::push_heap(batch_.begin(), batch_.end());
    } else if (e < batch_.front()) {
      // The dearest leaves: e takes its place and sinks to its own.
      const std::size_t n = batch_.size();
      std::size_t k = 0;
      for (;;) {
        std::size_t c = 2 * k + 1;
        if (c >= n) break;
        if (c + 1 < n && batch_[c] < batch_[c + 1]) ++c;
        if (!(e < batch_[c])) break;
        batch_[k] = batch_[c];
        k = c;
      }
      batch_[k] = e;
    }
  }

#if defined(__x86_64__) && defined(__GNUC__)
  // Looks at eight columns at a time and passes to Consider only those that
  // could enter the batch: open, after the last cell handed out, and
  // before the dearest of a full batch as it was when the eight were
  // looked at (the batch only gets stricter). Returns the first column not
  // looked at, or -1 when the batch is complete and in order.
  __attribute__((target("avx512f"))) int RefillAvx512(const double* line, const std::vector<double>& demand,
                                                               std::size_t want, bool first) {
    const int C = static_cast<int>(demand.size());
    const __m512d epsv = _mm512_set1_pd(eps), zero = _mm512_setzero_pd();
    const __m512i top = _mm512_set1_epi64(static_cast<long long>(uint64_t{1} << 63));
    const __m512i steps = _mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0);
    const __m512i lastKey = _mm512_set1_epi64(static_cast<long long>(last_.key));
    const __m512i lastCol = _mm512_set1_epi64(last_.col);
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
        GatherUnderBound(line, demand, want, first, bound, keys.data(), masks.data());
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
      if (m && batch_.size() >= want) {
        m &= _mm512_cmplt_epu64_mask(key, _mm512_set1_epi64(static_cast<long long>(batch_.front().key)));
      }
      if (!m) continue;
      alignas(64) uint64_t laneKey[8];
      _mm512_store_si512(laneKey, key);
      for (unsigned lanes = m; lanes; lanes &= lanes - 1) {
        const int lane = __builtin_ctz(lanes);
        Offer(RowEntry{laneKey[lane], static_cast<uint32_t>(j + lane)}, want);
      }
    }
    return j;
  }
#endif

#if defined(__x86_64__) && defined(__GNUC__)
  // The batch when every column that could enter it has a key no larger
  // than `bound`: the first look left each column's key in `keys` and each
  // eight columns' candidates in `masks`; the few under the bound are
  // gathered eight at a time, and the cheapest `want` of them, in order,
  // are the batch.
  __attribute__((target("avx512f"))) void GatherUnderBound(const double* line, const std::vector<double>& demand,
                                                           std::size_t want, bool first, __m512i bound,
                                                           const uint64_t* keys, const uint8_t* masks) {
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
    batch_.clear();
    batch_.reserve(n + static_cast<std::size_t>(C - j));
    for (std::size_t k = 0; k < n; ++k) batch_.push_back(RowEntry{under[k], static_cast<uint32_t>(cols[k])});
    uint64_t boundKey;
    std::memcpy(&boundKey, &bound, sizeof boundKey);
    for (; j < C; ++j) {
      if (demand[j] < eps) continue;
      const RowEntry e{CostKey(line[j]), static_cast<uint32_t>(j)};
      if (e.key > boundKey || (!first && !(last_ < e))) continue;
      batch_.push_back(e);
    }
    if (batch_.size() > want) {
      std::nth_element(batch_.begin(), batch_.begin() + static_cast<std::ptrdiff_t>(want), batch_.end());
      batch_.resize(want);
    }
    std::sort(batch_.begin(), batch_.end());
  }
#endif

  std::vector<RowEntry> batch_;
  std::size_t next_ = 0;
  RowEntry last_{0, 0};
  bool started_ = false;
};

}  // namespace

namespace haul_detail {
int SetStartScanLanes(int lanes) { return gStartLanes.exchange(lanes); }
}  // namespace haul_detail

int InitHaulVolumes(AutoHaulProblem& pr) {
  platform::Progress().SetLine1("運搬土量の初期設定をしています");
  platform::Progress().Refresh();
  const int R = pr.HaulSourceCount(), C = pr.HaulSinkCount();
  const std::size_t cells = static_cast<std::size_t>(R) * static_cast<std::size_t>(C);
  if (cells > std::numeric_limits<uint32_t>::max()) return -1;  // far beyond kMaxHaulCells
  std::vector<double> s(R), t(C);
  for (int i = 0; i < R; ++i) s[i] = pr.HaulSources[i].volume;
  for (int j = 0; j < C; ++j) t[j] = pr.HaulSinks[j].volume;
  auto& X = pr.HaulVolumes;
  std::fill(X.begin(), X.end(), 0.0);
  double supply = pr.HaulSupplyTotal;
  double demand = pr.HaulDemandTotal;
  if (cells == 0) return 0;

  // Repeatedly choosing the cheapest open cell (the first in row-major order
  // among equals) is one pass over the cells in (cost, row-major) order: a
  // cell passed over had a closed row or column, and a closed row or column
  // stays closed. The pass merges the rows, each ordered a batch at a time,
  // and leaves a row as soon as it closes, so most cells are never ordered.
  constexpr std::size_t kFirstBatch = 8;
  const auto& cost = pr.HaulCosts;
  std::vector<RowCursor> cursors(static_cast<std::size_t>(R));
  haul_workers::ParallelFor(R, haul_workers::WorkerCount(4.0 * double(cells)), [&](int i, int) {
    if (s[i] >= eps) cursors[i].Refill(&cost[pr.Cell(i, 0)], t, kFirstBatch);
  });

  // The rows still open, by their cheapest cell left (cost key, then row),
  // in a heap whose top is replaced in place when its row goes on.
  using Head = std::pair<uint64_t, int>;
  std::vector<Head> rows;
  rows.reserve(static_cast<std::size_t>(R));
  for (int i = 0; i < R; ++i) {
    if (s[i] >= eps && !cursors[i].Empty()) rows.emplace_back(cursors[i].Head().key, i);
  }
  std::make_heap(rows.begin(), rows.end(), std::greater<Head>());
  // Puts h at the top and lets it sink to its place.
  auto replaceTop = [&rows](Head h) {
    const std::size_t n = rows.size();
    std::size_t k = 0;
    for (;;) {
      std::size_t c = 2 * k + 1;
      if (c >= n) break;
      if (c + 1 < n && rows[c + 1] < rows[c]) ++c;
      if (!(rows[c] < h)) break;
      rows[k] = rows[c];
      k = c;
    }
    rows[k] = h;
  };
  while (!rows.empty() && supply >= eps && demand >= eps) {
    const int i = rows.front().second;
    RowCursor& row = cursors[i];
    const int j = static_cast<int>(row.Head().col);
    row.Pop();
    if (t[j] >= eps) {
      const double q = s[i] >= t[j] ? t[j] : s[i];
      X[pr.Cell(i, j)] = q;
      supply -= q;
      demand -= q;
      if (s[i] >= t[j]) {
        s[i] -= q;
        t[j] = 0;
      } else {
        t[j] -= q;
        s[i] = 0;
      }
    }
    if (s[i] < eps || (row.Empty() && !row.Refill(&cost[pr.Cell(i, 0)], t, 4 * row.BatchSize()))) {
      const Head last = rows.back();
      rows.pop_back();
      if (!rows.empty()) replaceTop(last);
      continue;
    }
    replaceTop(Head{row.Head().key, i});
  }
  return 0;
}

}  // namespace brasko
