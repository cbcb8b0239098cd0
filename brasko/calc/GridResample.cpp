#include "brasko/calc/GridResample.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/ValueLimits.h"

namespace brasko {
namespace {

// The greatest factor a resampling takes. Beyond the span of the grid
// numbers (kLeastGridNumber..kGreatestGridNumber) every factor gives the
// same grid: a coarser one keeps only the reference point's lines, a finer
// one moves every other number out of that span.
constexpr double kGreatestFactor = 999999;
static_assert(kGreatestFactor > double(kGreatestGridNumber) - kLeastGridNumber);

// `big` / `small` when it is a whole number, relative to the widths' size so
// that stored widths with more decimals than shown still compare exactly;
// else 0.
double WholeRatio(double big, double small) {
  const double f = std::trunc(big / small + 0.001);
  return f >= 1 && std::fabs(big - f * small) <= 1e-9 * std::max(1.0, big) ? f : 0;
}

// Table slots of the live grid points, ordered by (I, J).
std::vector<int32_t> LiveSlotsInKeyOrder(const Project& p) {
  const int32_t count = std::clamp<int32_t>(p.GridPointCount, 0, int32_t(p.GridPointTable.size()));
  std::vector<int32_t> slots;
  slots.reserve(std::size_t(count));
  for (int32_t s = 0; s < count; ++s)
    if (p.GridPointTable[std::size_t(s)].Status >= 0) slots.push_back(s);
  const auto key = [&p](int32_t s) {
    const GridPointRecord& r = p.GridPointTable[std::size_t(s)];
    return std::pair{r.I, r.J};
  };
  const auto less = [&key](int32_t a, int32_t b) { return key(a) < key(b); };
  // A grid read from a file written in key order, or made by a coarser
  // resampling, is in key order already; a finer resampling's grid comes out
  // cell by cell and is sorted here.
  if (!std::is_sorted(slots.begin(), slots.end(), less)) std::sort(slots.begin(), slots.end(), less);
  return slots;
}

}  // namespace

std::string DecideGridResample(double oldI, double oldJ, double newI, double newJ, GridResampleFactors& out) {
  for (double w : {oldI, oldJ, newI, newJ})
    if (!(w >= 1e-7)) return kIntervalZeroMessage;
  if (std::fabs(oldI - newI) < 1e-7 && std::fabs(oldJ - newJ) < 1e-7) return kIntervalSameMessage;
  double m = WholeRatio(newI, oldI), n = WholeRatio(newJ, oldJ);
  if (m > 0 && n > 0) {
    if (m > kGreatestFactor || n > kGreatestFactor) return kIntervalTooLargeMessage;
    out = GridResampleFactors{true, int32_t(m), int32_t(n)};
    return "";
  }
  m = WholeRatio(oldI, newI), n = WholeRatio(oldJ, newJ);
  if (m > 0 && n > 0) {
    // A greater factor would make the same grid (and the same refusal of
    // numbers beyond the span).
    out = GridResampleFactors{false, int32_t(std::min(m, kGreatestFactor)), int32_t(std::min(n, kGreatestFactor))};
    return "";
  }
  return kIntervalNotMultipleMessage;
}

TableArray<GridPointRecord> ResampleGrid(const Project& p, const GridResampleFactors& f, int32_t refI, int32_t refJ,
                                         std::size_t limit, std::size_t* count) {
  TableArray<GridPointRecord> out;
  if (count) *count = 0;
  if (f.m < 1 || f.n < 1) return out;
  const int32_t m = f.m, n = f.n;
  // The live points in the order of their numbers, I then J: the cells are
  // taken from them, not from every number of the extent, so neither a
  // reference far from the grid nor points far apart make a long walk.
  // The points of the new grid are counted first (those the walk makes are
  // at most one more than the limit), so that the table takes its room once
  // and writes it whole, rather than moving to fresh storage at every
  // doubling.
  const std::vector<int32_t> live = LiveSlotsInKeyOrder(p);
  if (f.coarser) {
    const auto onKeptLines = [&](const GridPointRecord& r) {
      return (int64_t(r.I) - refI) % m == 0 && (int64_t(r.J) - refJ) % n == 0;
    };
    std::size_t kept = 0;
    for (int32_t slot : live) kept += onKeptLines(p.GridPointTable[std::size_t(slot)]);
    if (count) *count = kept;
    if (kept > limit) kept = limit + 1;
    out.ReserveForOverwrite(kept, kept);
    for (int32_t slot : live) {
      GridPointRecord r = p.GridPointTable[std::size_t(slot)];
      if (!onKeptLines(r)) continue;
      const int64_t di = int64_t(r.I) - refI, dj = int64_t(r.J) - refJ;
      r.I = int32_t(di / m + refI);
      r.J = int32_t(dj / n + refJ);
      out.push_back(r);
      if (out.size() > limit) return out;
    }
    return out;
  }
  // The live corners of every live point's cell (their slots, -1 where
  // none), so that the points the walk makes are counted before it starts.
  struct Corners {
    int32_t s01 = -1, s10 = -1, s11 = -1;
  };
  std::vector<Corners> corners(live.size());
  std::size_t made = 0;
  for (std::size_t k = 0; k < live.size(); ++k) {
    const GridPointRecord& p00 = p.GridPointTable[std::size_t(live[k])];
    Corners& c = corners[k];
    if (p00.J < std::numeric_limits<int32_t>::max()) c.s01 = LiveGridPointSlot(p, p00.I, p00.J + 1);
    if (p00.I < std::numeric_limits<int32_t>::max()) c.s10 = LiveGridPointSlot(p, p00.I + 1, p00.J);
    if (c.s01 >= 0 && c.s10 >= 0) c.s11 = LiveGridPointSlot(p, p00.I + 1, p00.J + 1);
    made += std::size_t(c.s01 >= 0 ? n : 1) + (c.s10 >= 0 ? std::size_t(m - 1) * (c.s11 >= 0 ? n : 1) : 0);
  }
  if (count) *count = made;
  if (made > limit) made = limit + 1;
  out.ReserveForOverwrite(made, made);
  const GridPointRecord none{};
  const auto corner = [&](int32_t slot) -> const GridPointRecord& {
    return slot >= 0 ? p.GridPointTable[std::size_t(slot)] : none;
  };
  for (std::size_t k = 0; k < live.size(); ++k) {
    const GridPointRecord& p00 = p.GridPointTable[std::size_t(live[k])];
    const int32_t i = p00.I, j = p00.J;
    const Corners& c = corners[k];
    const GridPointRecord &p01 = corner(c.s01), &p10 = corner(c.s10), &p11 = corner(c.s11);
    const bool has01 = c.s01 >= 0, has10 = c.s10 >= 0, has11 = c.s11 >= 0;
    // Only the new points whose corners are live: along I toward a live
    // P10, along J toward a live P01, inside the cell when all four are.
    const int32_t lastA = has10 ? m - 1 : 0;
    for (int32_t a = 0; a <= lastA; ++a) {
      const int32_t lastB = has01 && (a == 0 || has11) ? n - 1 : 0;
      for (int32_t b = 0; b <= lastB; ++b) {
        GridPointRecord r = p00;
        for (int k = 0; k < kSoilItemSlots; ++k) {
          if (a == 0 && b > 0) {
            r.Value[k] = ((n - b) * p00.Value[k] + b * p01.Value[k]) / n;
          } else if (a > 0 && b == 0) {
            r.Value[k] = ((m - a) * p00.Value[k] + a * p10.Value[k]) / m;
          } else if (a > 0 && b > 0) {
            r.Value[k] = (double(m - a) * (n - b) * p00.Value[k] + double(m - a) * b * p01.Value[k] +
                          double(a) * (n - b) * p10.Value[k] + double(a) * b * p11.Value[k]) /
                         m / n;
          }
        }
        r.I = int32_t((int64_t(i) - refI) * m + a + refI);
        r.J = int32_t((int64_t(j) - refJ) * n + b + refJ);
        out.push_back(r);
        if (out.size() > limit) return out;
      }
    }
  }
  return out;
}

}  // namespace brasko
