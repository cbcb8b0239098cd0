#include "brasko/calc/ContourEngine.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "platform/core/Format.h"
#include "platform/core/Memory.h"

namespace brasko {

namespace {

// Grid ranges beyond this many positions are looked up through sorted lists
// instead of dense arrays (only scattered or damaged data gets there).
constexpr double kDenseAreaLimit = 4.0 * 1024 * 1024;
// Bucket entries allowed before the level buckets give way to full scans.
constexpr double kBucketEntryLimit = 16.0 * 1024 * 1024;

// A double grid number clamped into the int32 range (NaN gives `fallback`).
int32_t ClampToInt32(double v, int32_t fallback) {
  if (std::isnan(v)) return fallback;
  if (v <= double(INT32_MIN)) return INT32_MIN;
  if (v >= double(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

// Order-preserving key of a grid position within the int32 range.
int64_t GridKey(int64_t i, int64_t j) { return (i << 32) + (j + 2147483648LL); }

bool InInt32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

int LiveGridRecords(const Project& p) {
  return std::clamp<int32_t>(p.GridPointCount, 0, static_cast<int32_t>(p.GridPointTable.size()));
}

// The live grid points with iLo <= I <= iHi and jLo <= J <= jHi as (key,
// slot) in key order, each with the slot the keyed search gives it, found by
// one walk along the grid index. A key that more than one record holds is
// settled by the keyed search itself. False when the index does not fit its
// table or is out of key order (the keyed search then answers corner by
// corner, as it always has).
bool LiveCornersAlongIndex(const Project& p, int64_t iLo, int64_t iHi, int64_t jLo, int64_t jHi,
                           std::vector<std::pair<int64_t, int32_t>>& out) {
  const SortedIndex& index = p.GridIndex;
  const int32_t n = p.GridPointCount;
  if (index.Count != n || n < 0 || std::size_t(n) > index.Position.size() || std::size_t(n) > p.GridPointTable.size())
    return false;
  out.clear();
  int64_t groupKey = INT64_MIN;
  int32_t groupI = 0, groupJ = 0;
  bool groupInRange = false, groupRepeated = false;
  auto closeGroup = [&] {
    if (!groupInRange || !groupRepeated) return;
    if (!out.empty() && out.back().first == groupKey) out.pop_back();
    const int32_t slot = LiveGridPointSlot(p, groupI, groupJ);
    if (slot >= 0) out.emplace_back(groupKey, slot);
  };
  for (int32_t k = 0; k < n; ++k) {
    const int32_t slot = index.Position[std::size_t(k)];
    if (slot < 0 || slot >= n) return false;
    if (std::size_t(k) + 8 < std::size_t(n)) {
      const int32_t ahead = index.Position[std::size_t(k) + 8];
      if (ahead >= 0 && ahead < n) __builtin_prefetch(&p.GridPointTable[std::size_t(ahead)]);
    }
    const GridPointRecord& g = p.GridPointTable[std::size_t(slot)];
    const int64_t key = GridKey(g.I, g.J);
    if (key < groupKey) return false;
    if (key == groupKey) {
      groupRepeated = true;
      continue;
    }
    closeGroup();
    groupKey = key;
    groupI = g.I;
    groupJ = g.J;
    groupRepeated = false;
    groupInRange = g.I >= iLo && g.I <= iHi && g.J >= jLo && g.J <= jHi;
    if (groupInRange && g.Status >= 0) out.emplace_back(key, slot);
  }
  closeGroup();
  return true;
}

}  // namespace

// ---- Settings and levels --------------------------------------------------

std::string ContourSettingsProblem(const ContourSettings& s) {
  if (std::isfinite(s.Interval) && s.Interval > 0.0) return {};
  return "ｺﾝﾀ間隔が0以下か数値ではないため、ｺﾝﾀ図を描けません。ｺﾝﾀ図の条件でｺﾝﾀ間隔を設定して下さい。";
}

double ContourIndexFactor(const ContourSettings& s) {
  const double n = std::trunc(std::floor((s.IndexInterval + 1e-7) / s.Interval));
  if (!std::isfinite(n) || n < 1.0) return 0.0;
  return n;
}

bool IsContourIndexLevel(double k, double n) { return n >= 1.0 && n != 1.0 && std::fmod(k, n) == 0.0; }

bool ContourLabelIsWhole(double indexInterval) {
  const double t = std::trunc(indexInterval * 10.0 + 0.01);
  return std::isfinite(t) && std::fmod(t, 10.0) == 0.0;
}

std::string ContourLabelText(double level, double indexInterval) {
  return ContourLabelIsWhole(indexInterval) ? platform::Format("%1.0f", level) : platform::Format("%2.1f", level);
}

namespace {

// The extremes of I and J over the live points (GridPointRange's), and of
// value `valueIndex` over those whose value is finite (before rounding), in
// one pass over the grid table.
struct LiveExtents {
  bool any = false;
  int32_t maxI = INT32_MIN, minI = INT32_MAX, maxJ = INT32_MIN, minJ = INT32_MAX;
  bool anyValue = false;
  double low = 999999.0, high = -999999.0;
};

template <bool kKeys>
LiveExtents ScanLive(const Project& p, int valueIndex) {
  LiveExtents e;
  const int n = LiveGridRecords(p);
  for (int slot = 0; slot < n; ++slot) {
    const GridPointRecord& g = p.GridPointTable[static_cast<std::size_t>(slot)];
    platform::PrefetchAhead(p.GridPointTable, static_cast<std::size_t>(slot));
    if (g.Status < 0) continue;
    if constexpr (kKeys) {
      e.any = true;
      e.maxI = std::max(e.maxI, g.I);
      e.minI = std::min(e.minI, g.I);
      e.maxJ = std::max(e.maxJ, g.J);
      e.minJ = std::min(e.minJ, g.J);
    }
    const double v = g.Value[valueIndex];
    if (!std::isfinite(v)) continue;
    e.anyValue = true;
    e.low = std::min(e.low, v);
    e.high = std::max(e.high, v);
  }
  return e;
}

// ContourHeightRange from the extremes of the values.
bool HeightRangeOf(const Project& p, const LiveExtents& e, const ContourSettings& s, double& lo, double& hi) {
  if (!e.anyValue) return false;
  double low = RoundValue(p, e.low, kHeight);
  double high = RoundValue(p, e.high, kHeight);
  if (std::abs(s.RangeTo - s.RangeFrom) > 0.01) {
    low = std::max(low, std::min(s.RangeFrom, s.RangeTo));
    high = std::min(high, std::max(s.RangeFrom, s.RangeTo));
  }
  lo = low;
  hi = high;
  return true;
}

}  // namespace

bool ContourHeightRange(const Project& p, int valueIndex, const ContourSettings& s, double& lo, double& hi) {
  if (valueIndex < 0 || valueIndex >= kSoilItemSlots) return false;
  return HeightRangeOf(p, ScanLive<false>(p, valueIndex), s, lo, hi);
}

int ContourLevels(double lo, double hi, const ContourSettings& s, std::vector<ContourLevel>& out, std::string* why) {
  out.clear();
  const std::string problem = ContourSettingsProblem(s);
  if (!problem.empty()) {
    if (why) *why = problem;
    return -1;
  }
  const double kLo = std::trunc(lo / s.Interval);
  const double kHi = std::trunc(hi / s.Interval);
  if (!std::isfinite(kLo) || !std::isfinite(kHi)) {
    if (why) *why = "標高が数値ではないため、ｺﾝﾀ図を描けません。";
    return -1;
  }
  if (kHi - kLo + 1.0 > kContourLevelLimit) {
    if (why) *why = "ｺﾝﾀの本数が多すぎるため、ｺﾝﾀ図を描けません。ｺﾝﾀ図の条件でｺﾝﾀ間隔を見直して下さい。";
    return -1;
  }
  const double n = ContourIndexFactor(s);
  for (double k = kLo; k <= kHi; k += 1.0) {
    const double level = k * s.Interval;
    if (level < lo || level > hi) continue;
    out.push_back({k, level, IsContourIndexLevel(k, n)});
  }
  return 0;
}

std::vector<double> ContourLabelLevels(const Project& p, int kind) {
  std::vector<double> levels;
  if (kind != kContourPlan && kind != kContourGround) return levels;
  const ContourSettings& s = p.ContourSettings[kind];
  const double ii = s.IndexInterval;
  if (!(std::isfinite(ii) && ii > 0.0)) return levels;
  double lo = 0, hi = 0;
  if (!ContourHeightRange(p, kind, s, lo, hi)) return levels;
  const double kLo = std::trunc(lo / ii), kHi = std::trunc(hi / ii);
  if (!std::isfinite(kLo) || !std::isfinite(kHi) || kHi - kLo + 1.0 > kContourLevelLimit) return levels;
  for (double k = kLo; k <= kHi; k += 1.0) {
    const double level = k * ii;
    if (lo <= level && level <= hi) levels.push_back(level);
  }
  return levels;
}

double SnapToIndexLevel(double level, double indexInterval) {
  return std::floor(level / indexInterval + 1e-7) * indexInterval;
}

// ---- Cell ranges ----------------------------------------------------------

int FindLiveGridPoint(const Project& p, int32_t I, int32_t J) { return LiveGridPointSlot(p, I, J); }

namespace {

// The live range (GridPointRange's extremes) intersected with the grid
// cells between iA..iB and jA..jB.
void IntersectRange(int32_t maxI, int32_t minI, int32_t maxJ, int32_t minJ, double iA, double iB, double jA,
                    double jB, ContourCellRange& out);

bool IntersectLive(const Project& p, double iA, double iB, double jA, double jB, ContourCellRange& out) {
  int32_t maxI = 0, minI = 0, maxJ = 0, minJ = 0;
  if (GridPointRange(p, maxI, minI, maxJ, minJ) != 0) return false;
  IntersectRange(maxI, minI, maxJ, minJ, iA, iB, jA, jB, out);
  return true;
}

void IntersectRange(int32_t maxI, int32_t minI, int32_t maxJ, int32_t minJ, double iA, double iB, double jA,
                    double jB, ContourCellRange& out) {
  out.MinI = minI;
  out.MaxI = maxI;
  out.MinJ = minJ;
  out.MaxJ = maxJ;
  // Positions that are not numbers (a view without a usable scale) leave
  // the live range as it is.
  if (std::isfinite(iA) && std::isfinite(iB)) {
    out.MinI = std::max(minI, ClampToInt32(std::floor(std::min(iA, iB) + 1e-7), minI));
    out.MaxI = std::min(maxI, ClampToInt32(std::ceil(std::max(iA, iB) - 1e-7), maxI));
  }
  if (std::isfinite(jA) && std::isfinite(jB)) {
    out.MinJ = std::max(minJ, ClampToInt32(std::floor(std::min(jA, jB) + 1e-7), minJ));
    out.MaxJ = std::min(maxJ, ClampToInt32(std::ceil(std::max(jA, jB) - 1e-7), maxJ));
  }
}

}  // namespace

bool ContourWorkingRange(const Project& p, const ContourViewport& view, ContourCellRange& out) {
  double i1 = NAN, j1 = NAN, i2 = NAN, j2 = NAN;
  if (!view.PixelToGrid(0, 0, i1, j1) || !view.PixelToGrid(view.CanvasWidth, view.CanvasHeight, i2, j2)) {
    i1 = j1 = i2 = j2 = NAN;
  }
  return IntersectLive(p, i1, i2, j1, j2, out);
}

bool ContourRangeWithin(const Project& p, double iMin, double iMax, double jMin, double jMax, ContourCellRange& out) {
  return IntersectLive(p, iMin, iMax, jMin, jMax, out);
}

bool ContourRangeAndHeightsWithin(const Project& p, double iMin, double iMax, double jMin, double jMax,
                                  int valueIndex, const ContourSettings& s, ContourCellRange& out, bool& heights,
                                  double& lo, double& hi) {
  if (valueIndex < 0 || valueIndex >= kSoilItemSlots) {
    heights = false;
    return ContourRangeWithin(p, iMin, iMax, jMin, jMax, out);
  }
  const LiveExtents e = ScanLive<true>(p, valueIndex);
  if (!e.any) return false;
  IntersectRange(e.maxI, e.minI, e.maxJ, e.minJ, iMin, iMax, jMin, jMax, out);
  heights = HeightRangeOf(p, e, s, lo, hi);
  return true;
}

// ---- The literal link search ------------------------------------------------

int FindLinkedCrossings(std::span<const ContourCrossing> table, int n, int out[2], int count) {
  count = std::min<int>(count, static_cast<int>(table.size()));
  if (n < 0 || n >= count) return 0;
  const ContourCrossing& c = table[static_cast<std::size_t>(n)];
  const int64_t a = c.I, b = c.J;
  const int e = c.Edge;
  int found = 0;
  auto sameCellForward = [e](int f) {
    return (e == 1 && (f == 3 || f == 4)) || (e == 2 && (f == 3 || f == 5)) || (e == 3 && (f == 4 || f == 5)) ||
           (e == 4 && f == 6) || (e == 5 && f == 6);
  };
  auto sameCellBackward = [e](int f) {
    return (e == 6 && (f == 5 || f == 4)) || (e == 5 && (f == 3 || f == 2)) || (e == 4 && (f == 3 || f == 1)) ||
           (e == 3 && (f == 2 || f == 1));
  };
  for (int m = n + 1; m < count; ++m) {
    const ContourCrossing& d = table[static_cast<std::size_t>(m)];
    if (d.Used) continue;
    if (d.I > a + 1) break;
    const int f = d.Edge;
    const bool link = (d.I == a && d.J == b && sameCellForward(f)) ||
                      (d.I == a && d.J == b + 1 && f == 2 && (e == 4 || e == 6)) ||
                      (d.I == a + 1 && d.J == b && f == 1 && (e == 5 || e == 6));
    if (!link) continue;
    out[found++] = m;
    if (found == 2) return 2;
  }
  for (int m = n - 1; m >= 0; --m) {
    const ContourCrossing& d = table[static_cast<std::size_t>(m)];
    if (d.Used) continue;
    if (d.I < a - 1) break;
    const int f = d.Edge;
    const bool link = (d.I == a && d.J == b && sameCellBackward(f)) ||
                      (d.I == a && d.J == b - 1 && (f == 4 || f == 6) && e == 2) ||
                      (d.I == a - 1 && d.J == b && (f == 5 || f == 6) && e == 1);
    if (!link) continue;
    out[found++] = m;
    if (found == 2) return 2;
  }
  return found;
}

// ---- ContourField -------------------------------------------------------------

int ContourField::PointIndex(int64_t i, int64_t j) const {
  if (dense_) {
    const int64_t r = i - cornerMinI_, c = j - cornerMinJ_;
    if (r < 0 || c < 0 || r >= cornerRows_ || c >= cornerCols_) return -1;
    return denseSlot_[static_cast<std::size_t>(r * cornerCols_ + c)];
  }
  if (!InInt32(i) || !InInt32(j)) return -1;
  const int64_t key = GridKey(i, j);
  auto it = std::lower_bound(sparseSlot_.begin(), sparseSlot_.end(), std::make_pair(key, INT32_MIN));
  if (it == sparseSlot_.end() || it->first != key) return -1;
  return static_cast<int>(it - sparseSlot_.begin());
}

int ContourField::FindCell(int64_t i, int64_t j) const {
  const int64_t vi0 = int64_t(range_.MinI) - 1, vj0 = int64_t(range_.MinJ) - 1;
  const int64_t vi1 = int64_t(range_.MaxI) + 1, vj1 = int64_t(range_.MaxJ) + 1;
  if (i < vi0 || i > vi1 || j < vj0 || j > vj1) return -1;
  if (dense_) return denseCell_[static_cast<std::size_t>((i - vi0) * (vj1 - vj0 + 1) + (j - vj0))];
  auto it = std::lower_bound(cells_.begin(), cells_.end(), std::make_pair(i, j), [](const Cell& c, const auto& key) {
    return c.i != key.first ? c.i < key.first : c.j < key.second;
  });
  if (it == cells_.end() || it->i != i || it->j != j) return -1;
  return static_cast<int>(it - cells_.begin());
}

void ContourField::Build(const Project& p, const ContourCellRange& range) {
  design_ = p.Design;
  range_ = range;
  cells_.clear();
  denseSlot_.clear();
  sparseSlot_.clear();
  pointSlot_.clear();
  loadedLast_ = -1;
  denseCell_.clear();
  bucketed_ = false;
  bucketStart_.clear();
  bucketCells_.clear();

  const int64_t vi0 = int64_t(range.MinI) - 1, vi1 = int64_t(range.MaxI) + 1;
  const int64_t vj0 = int64_t(range.MinJ) - 1, vj1 = int64_t(range.MaxJ) + 1;
  dense_ = false;
  if (vi1 < vi0 || vj1 < vj0) return;

  cornerMinI_ = vi0;
  cornerMinJ_ = vj0;
  cornerRows_ = vi1 - vi0 + 2;
  cornerCols_ = vj1 - vj0 + 2;
  const double area = double(cornerRows_) * double(cornerCols_);
  dense_ = area <= kDenseAreaLimit;

  // The live points at the corners of the visited cells, each with the slot
  // the keyed search every other part of the program uses gives it.
  std::vector<std::pair<int64_t, int32_t>>& points = points_;
  points.clear();
  const int records = LiveGridRecords(p);
  // A walk along the index costs a step per record, a keyed search several
  // per corner: the walk for a view of much of the site.
  const bool walked = area * 8.0 >= double(records) && LiveCornersAlongIndex(p, vi0, vi1 + 1, vj0, vj1 + 1, points);
  auto consider = [&](int64_t i, int64_t j) {
    if (!InInt32(i) || !InInt32(j)) return;
    const int32_t slot = LiveGridPointSlot(p, static_cast<int32_t>(i), static_cast<int32_t>(j));
    if (slot >= 0) points.emplace_back(GridKey(i, j), slot);
  };
  if (!walked && area <= double(records)) {
    points.clear();
    for (int64_t i = vi0; i <= vi1 + 1; ++i)
      for (int64_t j = vj0; j <= vj1 + 1; ++j) consider(i, j);
  } else if (!walked) {
    points.clear();
    for (int slot = 0; slot < records; ++slot) {
      const GridPointRecord& g = p.GridPointTable[static_cast<std::size_t>(slot)];
      if (g.Status < 0) continue;
      if (g.I < vi0 || g.I > vi1 + 1 || g.J < vj0 || g.J > vj1 + 1) continue;
      consider(g.I, g.J);
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end(),
                             [](const auto& x, const auto& y) { return x.first == y.first; }),
                 points.end());
  }

  // A cell with the corner places pt (A, B, C, D; -1 where no live point)
  // takes part when two live corners share a side.
  auto addCellWith = [&](int64_t i, int64_t j, const int32_t (&pt)[4]) {
    uint8_t m = 0;
    for (int k = 0; k < 4; ++k)
      if (pt[k] >= 0) m |= uint8_t(1u << k);
    const bool sharedSide = ((m & 0x3) == 0x3) || ((m & 0x5) == 0x5) || ((m & 0xA) == 0xA) || ((m & 0xC) == 0xC);
    if (!sharedSide) return;
    Cell& c = cells_.emplace_back();
    c.i = static_cast<int32_t>(i);
    c.j = static_cast<int32_t>(j);
    for (int k = 0; k < 4; ++k) c.pt[k] = pt[k];
    c.live = m;
    c.hasCentre = m == 0xF || m == 0x7 || m == 0xB || m == 0xD || m == 0xE;  // three corners or more
  };
  auto addCell = [&](int64_t i, int64_t j) {
    const int32_t pt[4] = {PointIndex(i, j), PointIndex(i, j + 1), PointIndex(i + 1, j), PointIndex(i + 1, j + 1)};
    addCellWith(i, j, pt);
  };

  if (dense_) {
    denseSlot_.assign(static_cast<std::size_t>(area), -1);
    pointSlot_.resize(points.size());
    for (std::size_t n = 0; n < points.size(); ++n) {
      const int64_t key = points[n].first;
      const int64_t i = key >> 32, j = (key & 0xFFFFFFFFLL) - 2147483648LL;
      denseSlot_[static_cast<std::size_t>((i - cornerMinI_) * cornerCols_ + (j - cornerMinJ_))] =
          static_cast<int32_t>(n);
      pointSlot_[n] = points[n].second;
    }
    cells_.reserve(static_cast<std::size_t>((vi1 - vi0 + 1) * (vj1 - vj0 + 1)));
    // The corners of cell (i, j) lie at r, r + 1, r + cols and r + cols + 1
    // of the dense array (it reaches one row and column past the cells).
    const std::size_t cols = static_cast<std::size_t>(cornerCols_);
    for (int64_t i = vi0; i <= vi1; ++i) {
      const int32_t* row = denseSlot_.data() + static_cast<std::size_t>(i - cornerMinI_) * cols;
      for (int64_t j = vj0; j <= vj1; ++j) {
        const std::size_t r = static_cast<std::size_t>(j - cornerMinJ_);
        const int32_t pt[4] = {row[r], row[r + 1], row[r + cols], row[r + cols + 1]};
        addCellWith(i, j, pt);
      }
    }
    const int64_t cellCols = vj1 - vj0 + 1, cellRows = vi1 - vi0 + 1;
    denseCell_.assign(static_cast<std::size_t>(cellRows * cellCols), -1);
    for (std::size_t id = 0; id < cells_.size(); ++id)
      denseCell_[static_cast<std::size_t>((cells_[id].i - vi0) * cellCols + (cells_[id].j - vj0))] =
          static_cast<int32_t>(id);
    // Neighbours straight from the dense cell array.
    for (Cell& c : cells_) {
      const int64_t r = c.i - vi0, q = c.j - vj0;
      const int32_t* at = denseCell_.data() + static_cast<std::size_t>(r * cellCols + q);
      c.next[0] = q + 1 < cellCols ? at[1] : -1;
      c.next[1] = r + 1 < cellRows ? at[cellCols] : -1;
      c.prev[0] = q > 0 ? at[-1] : -1;
      c.prev[1] = r > 0 ? at[-cellCols] : -1;
    }
    return;
  } else {
    sparseSlot_.swap(points);
    pointSlot_.resize(sparseSlot_.size());
    for (std::size_t n = 0; n < sparseSlot_.size(); ++n) pointSlot_[n] = sparseSlot_[n].second;
    std::vector<int64_t>& candidates = candidates_;
    candidates.clear();
    candidates.reserve(sparseSlot_.size() * 4);
    for (const auto& [key, slot] : sparseSlot_) {
      const int64_t i = key >> 32, j = (key & 0xFFFFFFFFLL) - 2147483648LL;
      for (int64_t di = -1; di <= 0; ++di)
        for (int64_t dj = -1; dj <= 0; ++dj) {
          const int64_t ci = i + di, cj = j + dj;
          if (ci < vi0 || ci > vi1 || cj < vj0 || cj > vj1) continue;
          candidates.push_back(GridKey(ci, cj));
        }
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (int64_t key : candidates) addCell(key >> 32, (key & 0xFFFFFFFFLL) - 2147483648LL);
  }

  for (Cell& c : cells_) {
    c.next[0] = FindCell(int64_t(c.i), int64_t(c.j) + 1);
    c.next[1] = FindCell(int64_t(c.i) + 1, int64_t(c.j));
    c.prev[0] = FindCell(int64_t(c.i), int64_t(c.j) - 1);
    c.prev[1] = FindCell(int64_t(c.i) - 1, int64_t(c.j));
  }
}

void ContourField::SetValues(const Project& p, int valueIndex, int baseIndex) {
  bucketed_ = false;
  ValuesInto(p, valueIndex, baseIndex, pointValue_);
}

void ContourField::ValuesInto(const Project& p, int valueIndex, int baseIndex, std::vector<double>& pointValue) const {
  const bool valid = valueIndex >= 0 && valueIndex < kSoilItemSlots && baseIndex < kSoilItemSlots;
  const std::size_t n = pointSlot_.size();
  pointValue.resize(n);
  if (!valid) {
    std::fill(pointValue.begin(), pointValue.end(), NAN);
    return;
  }
  auto loaded = [&](int v) { return v >= loadedFirst_ && v <= loadedLast_; };
  if (loaded(valueIndex) && (baseIndex < 0 || loaded(baseIndex))) {
    const double* value = loaded_.data() + static_cast<std::size_t>(valueIndex - loadedFirst_) * n;
    if (baseIndex < 0) {
      for (std::size_t k = 0; k < n; ++k) pointValue[k] = value[k] + kContourValueOffset;
    } else {
      const double* base = loaded_.data() + static_cast<std::size_t>(baseIndex - loadedFirst_) * n;
      for (std::size_t k = 0; k < n; ++k) {
        double v = value[k];
        v -= base[k];
        pointValue[k] = v + kContourValueOffset;
      }
    }
    return;
  }
  // Each corner point's value once, in key order; the cells read them there.
  for (std::size_t k = 0; k < n; ++k) {
    if (k + 8 < n) __builtin_prefetch(&p.GridPointTable[static_cast<std::size_t>(pointSlot_[k + 8])]);
    const GridPointRecord& g = p.GridPointTable[static_cast<std::size_t>(pointSlot_[k])];
    double v = g.Value[valueIndex];
    if (baseIndex >= 0) v -= g.Value[baseIndex];
    pointValue[k] = v + kContourValueOffset;
  }
}

void ContourField::LoadValues(const Project& p, int first, int last) {
  loadedLast_ = -1;
  first = std::max(first, 0);
  last = std::min(last, kSoilItemSlots - 1);
  if (last < first) return;
  const std::size_t n = pointSlot_.size();
  const std::size_t columns = static_cast<std::size_t>(last - first + 1);
  loaded_.resize(columns * n);
  for (std::size_t k = 0; k < n; ++k) {
    if (k + 8 < n) __builtin_prefetch(&p.GridPointTable[static_cast<std::size_t>(pointSlot_[k + 8])]);
    const GridPointRecord& g = p.GridPointTable[static_cast<std::size_t>(pointSlot_[k])];
    for (std::size_t v = 0; v < columns; ++v) loaded_[v * n + k] = g.Value[static_cast<std::size_t>(first) + v];
  }
  loadedFirst_ = first;
  loadedLast_ = last;
}

bool ContourField::CellRange(const Cell& c, double& lo, double& hi) const {
  bool any = false;
  for (int k = 0; k < 4; ++k) {
    if (!(c.live & (1u << k))) continue;
    const double h = pointValue_[static_cast<std::size_t>(c.pt[k])];
    if (std::isnan(h)) continue;
    if (!any) {
      lo = hi = h;
      any = true;
    } else {
      lo = std::min(lo, h);
      hi = std::max(hi, h);
    }
  }
  return any;
}

void ContourField::PrepareLevels(double interval, double kLo, double kHi) {
  bucketed_ = false;
  bucketStart_.clear();
  bucketCells_.clear();
  if (!(std::isfinite(interval) && interval > 0.0) || !std::isfinite(kLo) || !std::isfinite(kHi) || kHi < kLo ||
      kHi - kLo + 1.0 > kContourLevelLimit + 1.0)
    return;
  const std::size_t buckets = static_cast<std::size_t>(kHi - kLo + 1.0);
  // The k a cell reaches: those whose level k x interval (the product Collect
  // is given) lies within lo..hi, where the cell has a corner at or above the
  // level and one at or below it. The quotients find them to within a step;
  // the products settle the ends.
  // x / interval to within a step is all the span needs: by the reciprocal
  // when it is a number.
  const double reciprocal = 1.0 / interval;
  const bool multiply = std::isfinite(reciprocal) && reciprocal > 0.0;
  auto quotient = [&](double x) { return multiply ? x * reciprocal : x / interval; };
  auto span = [&](const Cell& c, double& a, double& b) {
    double lo = 0, hi = 0;
    if (!CellRange(c, lo, hi)) return false;
    a = std::clamp(std::ceil(quotient(lo)), kLo, kHi + 1.0);
    b = std::clamp(std::floor(quotient(hi)), kLo - 1.0, kHi);
    if (std::isnan(a) || std::isnan(b)) return false;
    while (a > kLo && (a - 1.0) * interval >= lo) a -= 1.0;
    while (a <= kHi && a * interval < lo) a += 1.0;
    while (b < kHi && (b + 1.0) * interval <= hi) b += 1.0;
    while (b >= kLo && b * interval > hi) b -= 1.0;
    return a <= b;
  };
  // Each cell's bucket range once (offsets from kLo; first > last for none).
  std::vector<std::pair<int32_t, int32_t>>& spans = spans_;
  spans.resize(cells_.size());
  double entries = 0;
  for (std::size_t id = 0; id < cells_.size(); ++id) {
    double a = 0, b = 0;
    if (span(cells_[id], a, b)) {
      entries += b - a + 1.0;
      spans[id] = {static_cast<int32_t>(a - kLo), static_cast<int32_t>(b - kLo)};
    } else {
      spans[id] = {0, -1};
    }
  }
  if (entries > kBucketEntryLimit) return;
  std::vector<int32_t> counts(buckets + 1, 0);
  for (const auto& [a, b] : spans)
    for (int32_t k = a; k <= b; ++k) ++counts[static_cast<std::size_t>(k)];
  bucketStart_.assign(buckets + 1, 0);
  for (std::size_t k = 0; k < buckets; ++k) bucketStart_[k + 1] = bucketStart_[k] + counts[k];
  bucketCells_.assign(static_cast<std::size_t>(bucketStart_[buckets]), 0);
  std::vector<int32_t> fill(bucketStart_.begin(), bucketStart_.end() - 1);
  for (std::size_t id = 0; id < cells_.size(); ++id)
    for (int32_t k = spans[id].first; k <= spans[id].second; ++k)
      bucketCells_[static_cast<std::size_t>(fill[static_cast<std::size_t>(k)]++)] = static_cast<int32_t>(id);
  bucketInterval_ = interval;
  bucketKLo_ = kLo;
  bucketKHi_ = kHi;
  bucketed_ = true;
}

void ContourField::CollectCell(const double* values, const Cell& c, int cellId, double level, ContourLevelCrossings& out,
                               int limit) const {
  // A, B, C, D with the offset (0 where not live), then E.
  double h[5] = {};
  bool up = false, down = false;
  for (int k = 0; k < 4; ++k) {
    if (!(c.live & (1u << k))) continue;
    h[k] = values[c.pt[k]];
    if (h[k] >= level) up = true;
    if (h[k] <= level) down = true;
  }
  if (!up || !down) return;
  enum { A = 0, B = 1, C = 2, D = 3 };
  if (c.live == 0xF) {
    h[4] = (h[A] + h[B] + h[C] + h[D]) / 4.0;
  } else if (c.hasCentre) {
    const bool aOrD = !(c.live & 1u) || !(c.live & 8u);
    h[4] = aOrD ? (h[B] + h[C]) / 2.0 : (h[A] + h[D]) / 2.0;
  }

  // Grid positions of A, B, C, D and E; site positions computed when needed.
  const double gi[5] = {double(c.i), double(c.i), double(c.i) + 1.0, double(c.i) + 1.0, double(c.i) + 0.5};
  const double gj[5] = {double(c.j), double(c.j) + 1.0, double(c.j), double(c.j) + 1.0, double(c.j) + 0.5};
  double px[5], py[5];
  bool have[5] = {};
  auto pos = [&](int k) {
    if (!have[k]) {
      GridToModel(design_, gi[k], gj[k], px[k], py[k]);
      have[k] = true;
    }
  };
  static const int kEnds[6][2] = {{0, 1}, {0, 2}, {0, 4}, {1, 4}, {2, 4}, {3, 4}};
  for (int e = 0; e < 6; ++e) {
    const int a = kEnds[e][0], b = kEnds[e][1];
    const bool aLive = (c.live & (1u << a)) != 0;
    const bool bLive = b == 4 ? c.hasCentre : (c.live & (1u << b)) != 0;
    if (!aLive || !bLive) continue;
    const double h1 = h[a], h2 = h[b];
    if (!((h1 < level && level < h2) || (h1 > level && level > h2))) continue;
    if (out.Count() >= limit) return;
    pos(a);
    pos(b);
    const double t = (level - h1) / (h2 - h1);
    ContourCrossing x;
    x.I = c.i;
    x.J = c.j;
    x.Edge = e + 1;
    x.X = px[a] + t * (px[b] - px[a]);
    x.Y = py[a] + t * (py[b] - py[a]);
    x.Used = 0;
    out.Add(cellId, x);
  }
}

void ContourField::Collect(double level, ContourLevelCrossings& out, int limit, const double* k) const {
  CollectFrom(pointValue_.data(), level, out, limit, k);
}

void ContourField::CollectWith(const std::vector<double>& values, double level, ContourLevelCrossings& out,
                               int limit) const {
  if (values.size() != pointSlot_.size()) {
    out.Reset(*this);
    return;
  }
  CollectFrom(values.data(), level, out, limit, nullptr);
}

void ContourField::CollectFrom(const double* values, double level, ContourLevelCrossings& out, int limit,
                               const double* k) const {
  out.Reset(*this);
  // The buckets hold the cells of the levels k x interval exactly.
  if (bucketed_ && k && *k >= bucketKLo_ && *k <= bucketKHi_ && level == *k * bucketInterval_) {
    const std::size_t b = static_cast<std::size_t>(*k - bucketKLo_);
    const int32_t end = bucketStart_[b + 1];
    for (int32_t at = bucketStart_[b]; at < end; ++at) {
      if (out.Count() >= limit) return;
      // A level's cells lie scattered over the grid: each cell is fetched
      // some cells ahead, and its corner values once it has arrived.
      if (at + 16 < end) __builtin_prefetch(&cells_[static_cast<std::size_t>(bucketCells_[static_cast<std::size_t>(at + 16)])]);
      if (at + 8 < end) {
        const std::size_t aheadId = static_cast<std::size_t>(bucketCells_[static_cast<std::size_t>(at + 8)]);
        for (const int32_t pt : cells_[aheadId].pt)
          if (pt >= 0) __builtin_prefetch(&values[pt]);
        __builtin_prefetch(&out.index_[aheadId], 1);
      }
      const int32_t id = bucketCells_[static_cast<std::size_t>(at)];
      CollectCell(values, cells_[static_cast<std::size_t>(id)], id, level, out, limit);
    }
    return;
  }
  if (dense_) {
    // Most cells lie wholly on one side of the level: which side each corner
    // lies on (bit 0 at or above, bit 1 at or below; neither for a point
    // that is not live or not a number) is worked out once, over the dense
    // array, and only cells with corners on both sides are visited, in cell
    // order as ever.
    const std::size_t rows = static_cast<std::size_t>(cornerRows_), cols = static_cast<std::size_t>(cornerCols_);
    std::vector<uint8_t> side(rows * cols);
    for (std::size_t r = 0; r < side.size(); ++r) {
      const int32_t pt = denseSlot_[r];
      const double h = pt >= 0 ? values[pt] : NAN;
      side[r] = static_cast<uint8_t>((h >= level ? 1u : 0u) | (h <= level ? 2u : 0u));
    }
    // Cells (i, j) of the visited range start at the dense array's first row
    // and column (see Build).
    // A cell's place and corners are read off the dense arrays too, the
    // same as Build gave it, rather than fetched from the scattered cells.
    const std::size_t cellCols = cols - 1;
    for (std::size_t r = 0; r + 1 < rows; ++r) {
      const uint8_t* top = side.data() + r * cols;
      const uint8_t* bottom = top + cols;
      const int32_t* ids = denseCell_.data() + r * cellCols;
      const int32_t* slots = denseSlot_.data() + r * cols;
      for (std::size_t q = 0; q < cellCols; ++q) {
        if ((top[q] | top[q + 1] | bottom[q] | bottom[q + 1]) != 3) continue;
        const int32_t id = ids[q];
        if (id < 0) continue;
        if (out.Count() >= limit) return;
        Cell c;
        c.i = static_cast<int32_t>(cornerMinI_ + static_cast<int64_t>(r));
        c.j = static_cast<int32_t>(cornerMinJ_ + static_cast<int64_t>(q));
        c.pt[0] = slots[q];
        c.pt[1] = slots[q + 1];
        c.pt[2] = slots[q + cols];
        c.pt[3] = slots[q + cols + 1];
        for (int k = 0; k < 4; ++k)
          if (c.pt[k] >= 0) c.live |= uint8_t(1u << k);
        c.hasCentre = std::popcount(c.live) >= 3;
        CollectCell(values, c, id, level, out, limit);
      }
    }
    return;
  }
  for (std::size_t id = 0; id < cells_.size(); ++id) {
    if (out.Count() >= limit) return;
    CollectCell(values, cells_[id], static_cast<int>(id), level, out, limit);
  }
}

void ContourField::ForEachCompleteCell(const std::function<void(int32_t, int32_t)>& fn) const {
  for (const Cell& c : cells_)
    if (c.live == 0xF) fn(c.i, c.j);
}

// ---- ContourLevelCrossings ----------------------------------------------------

void ContourLevelCrossings::Reset(const ContourField& field) {
  field_ = &field;
  items.clear();
  cellOf_.clear();
  const std::size_t n = field.cells_.size();
  if (index_.size() != n) {
    index_.assign(n, CellIndex{});
    fill_ = 0;
  }
  if (++fill_ == 0) {  // wrapped: start the stamps afresh
    for (CellIndex& x : index_) x.stamp = 0;
    fill_ = 1;
  }
}

void ContourLevelCrossings::Add(int cellId, const ContourCrossing& c) {
  CellIndex& x = index_[static_cast<std::size_t>(cellId)];
  if (x.stamp != fill_) {
    x.stamp = fill_;
    x.first = static_cast<int32_t>(items.size());
    std::fill(std::begin(x.edgeAt), std::end(x.edgeAt), -1);
  }
  x.edgeAt[c.Edge - 1] = static_cast<int32_t>(items.size());
  items.push_back(c);
  cellOf_.push_back(cellId);
}

int ContourLevelCrossings::Find(int64_t i, int64_t j, int edge) const {
  if (!field_) return -1;
  if (edge < 1 || edge > 6) return -1;
  return InCell(field_->FindCell(i, j), edge);
}

void ContourLevelCrossings::CellCrossings(int32_t i, int32_t j, std::vector<ContourCrossing>& out) const {
  out.clear();
  if (!field_) return;
  const int id = field_->FindCell(i, j);
  if (id >= 0 && index_[static_cast<std::size_t>(id)].stamp == fill_) {
    // A cell's crossings are added together, one after the other.
    const CellIndex& x = index_[static_cast<std::size_t>(id)];
    const auto count = std::count_if(std::begin(x.edgeAt), std::end(x.edgeAt), [](int32_t at) { return at >= 0; });
    for (int32_t at = x.first; at < x.first + count; ++at) out.push_back(items[static_cast<std::size_t>(at)]);
  }
  const int right = Find(i, int64_t(j) + 1, 2);
  if (right >= 0) out.push_back(items[static_cast<std::size_t>(right)]);
  const int below = Find(int64_t(i) + 1, j, 1);
  if (below >= 0) out.push_back(items[static_cast<std::size_t>(below)]);
}

namespace {

// Link search tables by the edge of the crossing: forward, in table order,
// the same cell, then (i, j+1), then (i+1, j); backward, in reverse table
// order, the same cell, then (i, j-1), then (i-1, j).
constexpr int kForward[7][2] = {{0, 0}, {3, 4}, {3, 5}, {4, 5}, {6, 0}, {6, 0}, {0, 0}};
constexpr int kBackward[7][2] = {{0, 0}, {0, 0}, {0, 0}, {2, 1}, {3, 1}, {3, 2}, {5, 4}};

}  // namespace

int ContourLevelCrossings::Links(int n, int out[2]) const {
  if (n < 0 || n >= Count()) return 0;
  const ContourCrossing& c = items[static_cast<std::size_t>(n)];
  const ContourField::Cell& cell = field_->cells_[static_cast<std::size_t>(cellOf_[static_cast<std::size_t>(n)])];
  const int e = c.Edge;
  int found = 0;
  auto inCell = [&](int cellId, int edge) { return InCell(cellId, edge); };
  auto take = [&](int at) {
    if (at < 0 || items[static_cast<std::size_t>(at)].Used) return false;
    out[found++] = at;
    return found == 2;
  };
  const int self = cellOf_[static_cast<std::size_t>(n)];
  for (int f : kForward[e])
    if (f && take(inCell(self, f))) return 2;
  if ((e == 4 || e == 6) && take(inCell(cell.next[0], 2))) return 2;
  if ((e == 5 || e == 6) && take(inCell(cell.next[1], 1))) return 2;
  for (int f : kBackward[e])
    if (f && take(inCell(self, f))) return 2;
  if (e == 2) {
    if (take(inCell(cell.prev[0], 6))) return 2;
    if (take(inCell(cell.prev[0], 4))) return 2;
  }
  if (e == 1) {
    if (take(inCell(cell.prev[1], 6))) return 2;
    if (take(inCell(cell.prev[1], 5))) return 2;
  }
  return found;
}

void ContourLevelCrossings::FindCandidates() {
  const std::size_t n = items.size();
  candidates_.resize(n);
  candidateCount_.resize(n);
  auto inCell = [&](int cellId, int edge) { return InCell(cellId, edge); };
  for (std::size_t k = 0; k < n; ++k) {
    // The crossings' cells lie scattered over the grid: a cell is fetched
    // some crossings ahead, its neighbours' index places once it has arrived.
    if (k + 16 < n) __builtin_prefetch(&field_->cells_[static_cast<std::size_t>(cellOf_[k + 16])]);
    if (k + 8 < n) {
      const ContourField::Cell& ahead = field_->cells_[static_cast<std::size_t>(cellOf_[k + 8])];
      for (const int32_t id : {ahead.next[0], ahead.next[1], ahead.prev[0], ahead.prev[1]})
        if (id >= 0) __builtin_prefetch(&index_[static_cast<std::size_t>(id)]);
    }
    const int e = items[k].Edge;
    const int self = cellOf_[k];
    const ContourField::Cell& cell = field_->cells_[static_cast<std::size_t>(self)];
    std::array<int32_t, 4>& out = candidates_[k];
    int found = 0;
    auto add = [&](int at) {
      if (at >= 0 && found < 4) out[static_cast<std::size_t>(found++)] = at;
    };
    // The same order as Links.
    for (int f : kForward[e])
      if (f) add(inCell(self, f));
    if (e == 4 || e == 6) add(inCell(cell.next[0], 2));
    if (e == 5 || e == 6) add(inCell(cell.next[1], 1));
    for (int f : kBackward[e])
      if (f) add(inCell(self, f));
    if (e == 2) {
      add(inCell(cell.prev[0], 6));
      add(inCell(cell.prev[0], 4));
    }
    if (e == 1) {
      add(inCell(cell.prev[1], 6));
      add(inCell(cell.prev[1], 5));
    }
    candidateCount_[k] = static_cast<uint8_t>(found);
  }
}

int ContourLevelCrossings::CandidateLinks(int n, int out[2]) const {
  const std::array<int32_t, 4>& c = candidates_[static_cast<std::size_t>(n)];
  int found = 0;
  for (int k = 0; k < candidateCount_[static_cast<std::size_t>(n)]; ++k) {
    const int32_t at = c[static_cast<std::size_t>(k)];
    if (items[static_cast<std::size_t>(at)].Used) continue;
    out[found++] = at;
    if (found == 2) break;
  }
  return found;
}

void ContourLevelCrossings::TraceWith(SegmentFn segment, void* fn) {
  const int n = Count();
  FindCandidates();
  // A chain is always consumed whole, so the link count of a crossing not yet
  // used never changes: the searches for the next start only move forward.
  int openScan = 0, anyScan = 0;
  int out[2];
  for (;;) {
    int start = -1;
    bool open = false;
    while (openScan < n) {
      if (!items[static_cast<std::size_t>(openScan)].Used && CandidateLinks(openScan, out) == 1) {
        start = openScan;
        open = true;
        break;
      }
      ++openScan;
    }
    if (start < 0) {
      while (anyScan < n) {
        if (!items[static_cast<std::size_t>(anyScan)].Used && CandidateLinks(anyScan, out) >= 1) {
          start = anyScan;
          break;
        }
        ++anyScan;
      }
    }
    if (start < 0) return;
    items[static_cast<std::size_t>(start)].Used = 1;
    int current = start;
    while (CandidateLinks(current, out) > 0) {
      const int next = out[0];
      items[static_cast<std::size_t>(next)].Used = 1;
      segment(fn, items[static_cast<std::size_t>(current)], items[static_cast<std::size_t>(next)]);
      current = next;
    }
    if (!open) segment(fn, items[static_cast<std::size_t>(current)], items[static_cast<std::size_t>(start)]);
  }
}

}  // namespace brasko
