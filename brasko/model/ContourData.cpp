/*
 * One field list per record drives both encoding and decoding of the contour settings and labels.
 * CollectCellCrossings splits a grid cell into edges around its centre and finds where a level
 * crosses them. CountSideCrossings uses it to count crossings on one cell's four sides, and
 * PruneContourLabels uses that count to keep only contour labels still lying on a single index
 * contour. Cut/fill labels are kept only while all four corners of their cell have grid points.
 * Heights reach the crossing code through a GridHeightLookup, so it does not read the project
 * itself.
 */
#include "brasko/model/ContourData.h"

#include <algorithm>

#include <climits>
#include <cmath>

#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "platform/core/FieldIo.h"

namespace brasko {

// Each record's fields in the order the file holds them; the same list writes
// and reads (platform/core/FieldIo.h), which finds them next to the records.

template <class Io>
void Fields(Io& io, platform::FieldsOf<Io, ContourSettings>& s) {
  io.F64(s.TextSize);
  io.F64(s.Interval);
  io.F64(s.IndexInterval);
  io.F64(s.RangeFrom);
  io.F64(s.RangeTo);
}

template <class Io>
void Fields(Io& io, platform::FieldsOf<Io, ContourLabel>& l) {
  io.F64(l.Level);
  io.I32(l.I);
  io.I32(l.J);
  io.I32(l.Shown);
}

template <class Io>
void Fields(Io& io, platform::FieldsOf<Io, CutFillLabel>& l) {
  io.I32(l.I);
  io.I32(l.J);
}

void EncodeContourSettings(platform::ByteWriter& w, const ContourSettings& s) { platform::WriteFields(w, s); }
bool DecodeContourSettings(platform::ByteReader& r, ContourSettings& s) { return platform::ReadFields(r, s); }

void EncodeContourLabel(platform::ByteWriter& w, const ContourLabel& l) { platform::WriteFields(w, l); }
bool DecodeContourLabel(platform::ByteReader& r, ContourLabel& l) { return platform::ReadFields(r, l); }

void EncodeCutFillLabel(platform::ByteWriter& w, const CutFillLabel& l) { platform::WriteFields(w, l); }
bool DecodeCutFillLabel(platform::ByteReader& r, CutFillLabel& l) { return platform::ReadFields(r, l); }

// The range 0 to 0 means no range limit: PruneContourLabels narrows heights only when |RangeTo −
// RangeFrom| > 0.01.
ContourSettings OldContourSettingsDefaults() {
  ContourSettings s;
  s.TextSize = 3.0;
  s.Interval = 2.0;
  s.IndexInterval = 10.0;
  s.RangeFrom = 0.0;
  s.RangeTo = 0.0;
  return s;
}

void CollectCellCrossings(const GridHeightLookup& height, int32_t i, int32_t j, double level, unsigned edgeMask,
                          std::vector<CellCrossing>& out) {
  // Corners A, B, C, D and the centre E (index 4), in grid numbers.
  const double ci[5] = {double(i), double(i), double(i) + 1, double(i) + 1, double(i) + 0.5};
  const double cj[5] = {double(j), double(j) + 1, double(j), double(j) + 1, double(j) + 0.5};
  // int64 so that i+1 at INT32_MAX does not overflow before the range test below.
  const int64_t gi[4] = {i, i, int64_t(i) + 1, int64_t(i) + 1};
  const int64_t gj[4] = {j, int64_t(j) + 1, j, int64_t(j) + 1};
  bool live[5] = {};
  double h[5] = {};
  int liveCount = 0;
  for (int k = 0; k < 4; ++k) {
    double v = 0;
    // A corner beyond the int32 grid numbers cannot exist.
    if (gi[k] > INT32_MAX || gj[k] > INT32_MAX) continue;
    if (height(static_cast<int32_t>(gi[k]), static_cast<int32_t>(gj[k]), v)) {
      live[k] = true;
      // Adding 0.0001 lifts a height that equals a level, e.g. 10.0 becomes 10.0001, so the strict
      // tests below still find a crossing next to it.
      h[k] = v + 0.0001;
      ++liveCount;
    }
  }
  enum { A = 0, B = 1, C = 2, D = 3, E = 4 };
  // A cell whose only live corners are a diagonal pair (A and D, or B and C) has no side to
  // interpolate along and yields nothing.
  const bool sharedSide = (live[A] && live[B]) || (live[A] && live[C]) || (live[B] && live[D]) ||
                          (live[C] && live[D]);
  if (!sharedSide) return;
  bool reachesUp = false, reachesDown = false;
  for (int k = 0; k < 4; ++k) {
    if (!live[k]) continue;
    if (h[k] >= level) reachesUp = true;
    if (h[k] <= level) reachesDown = true;
  }
  // The level must lie within the live corners' heights, inclusive, or no edge can cross it.
  if (!reachesUp || !reachesDown) return;
  // The centre exists only with three or more corners. With three, a missing A or D leaves B and C
  // live, so E takes their mean; otherwise it takes the mean of A and D.
  if (liveCount >= 3) {
    live[E] = true;
    if (liveCount == 4) {
      h[E] = (h[A] + h[B] + h[C] + h[D]) / 4.0;
    } else if (!live[A] || !live[D]) {
      h[E] = (h[B] + h[C]) / 2.0;
    } else {
      h[E] = (h[A] + h[D]) / 2.0;
    }
  }
  // Edge numbers are position plus one: 1 is A–B, 2 is A–C, 3 to 6 join a corner to E. Bit e of
  // edgeMask selects edge e+1.
  static const int kEnds[6][2] = {{A, B}, {A, C}, {A, E}, {B, E}, {C, E}, {D, E}};
  for (int e = 0; e < 6; ++e) {
    if (!(edgeMask & (1u << e))) continue;
    const int p = kEnds[e][0], q = kEnds[e][1];
    if (!live[p] || !live[q]) continue;
    const double h1 = h[p], h2 = h[q];
    if (!((h1 < level && level < h2) || (h1 > level && level > h2))) continue;
    // t is the fraction from p toward q; the strict tests make h2 ≠ h1. E.g. heights 10 and 14 at
    // level 11 give t = 0.25.
    const double t = (level - h1) / (h2 - h1);
    CellCrossing c;
    c.Edge = e + 1;
    c.GridI = ci[p] + t * (ci[q] - ci[p]);
    c.GridJ = cj[p] + t * (cj[q] - cj[p]);
    out.push_back(c);
  }
}

int CountSideCrossings(const GridHeightLookup& height, int32_t i, int32_t j, double level, int32_t minI,
                       int32_t maxI, int32_t minJ, int32_t maxJ) {
  // Cells up to one beyond the grid range on each side are examined, and none numbered past
  // INT32_MAX.
  auto inRange = [&](int64_t ci, int64_t cj) {
    return ci >= int64_t(minI) - 1 && ci <= int64_t(maxI) + 1 && cj >= int64_t(minJ) - 1 &&
           cj <= int64_t(maxJ) + 1 && ci <= INT32_MAX && cj <= INT32_MAX;
  };
  std::vector<CellCrossing> found;
  // Together the three calls cover all four sides of cell (i, j), each side once, and none of its
  // centre edges.
  if (inRange(i, j)) CollectCellCrossings(height, i, j, level, 0x3u, found);  // edges 1, 2
  if (inRange(i, int64_t(j) + 1))
    CollectCellCrossings(height, i, j + 1, level, 0x2u, found);  // its edge 2 = side B-D
  if (inRange(int64_t(i) + 1, j))
    CollectCellCrossings(height, i + 1, j, level, 0x1u, found);  // its edge 1 = side C-D
  return static_cast<int>(found.size());
}

namespace {

bool LiveCorner(const Project& p, int64_t i, int64_t j) {
  if (i > INT32_MAX || j > INT32_MAX) return false;
  GridPointRecord rec;
  return GetGridPoint(p, static_cast<int32_t>(i), static_cast<int32_t>(j), rec) >= 0;
}

}  // namespace

void PruneContourLabels(Project& p) {
  int32_t maxI = 0, minI = 0, maxJ = 0, minJ = 0;
  // A nonzero result means there is no grid range, and all three label lists are emptied.
  if (GridPointRange(p, maxI, minI, maxJ, minJ) != 0) {
    p.PlanContourLabels.clear();
    p.GroundContourLabels.clear();
    p.CutFillLabels.clear();
    return;
  }

  // Height range of the plan (value 0) and ground (value 1) heights.
  double lo[2] = {999999.0, 999999.0};
  double hi[2] = {-999999.0, -999999.0};
  // Clamping the count to the table's size keeps a negative or oversized count from reading past
  // the table.
  const int32_t n = std::clamp<int32_t>(p.GridPointCount, 0, static_cast<int32_t>(p.GridPointTable.size()));
  for (int32_t s = 0; s < n; ++s) {
    const GridPointRecord& g = p.GridPointTable[static_cast<std::size_t>(s)];
    if (g.Status < 0) continue;
    for (int m = 0; m < 2; ++m) {
      lo[m] = std::min(lo[m], g.Value[m]);
      hi[m] = std::max(hi[m], g.Value[m]);
    }
  }

  for (int m = 0; m < 2; ++m) {
    std::vector<ContourLabel>& table = m == 0 ? p.PlanContourLabels : p.GroundContourLabels;
    if (table.empty()) continue;
    const ContourSettings& cs = p.ContourSettings[m];
    double low = RoundValue(p, lo[m], kHeight);
    double high = RoundValue(p, hi[m], kHeight);
    // A settings range wider than 0.01 narrows the grid's range; From and To may be in either
    // order.
    if (std::abs(cs.RangeTo - cs.RangeFrom) > 0.01) {
      low = std::max(low, std::min(cs.RangeFrom, cs.RangeTo));
      high = std::min(high, std::max(cs.RangeFrom, cs.RangeTo));
    }
    const GridHeightLookup height = [&p, m](int32_t i, int32_t j, double& h) {
      GridPointRecord rec;
      if (GetGridPoint(p, i, j, rec) < 0) return false;
      h = rec.Value[m];
      return true;
    };
    // Settings without index levels say nothing about where labels belong:
    // keep the user's placed labels until the settings are mended.
    if (!(std::isfinite(cs.IndexInterval) && cs.IndexInterval > 0.0)) continue;
    const std::vector<ContourLabel> old = std::move(table);
    table.clear();
    for (const ContourLabel& l : old) {
      // Levels below -9000, and NaN, are dropped.
      if (!(l.Level >= -9000.0)) continue;
      if (l.I < minI || l.I > maxI || l.J < minJ || l.J > maxJ) continue;
      if (!(low <= l.Level && l.Level <= high)) continue;
      // The index level the label sits on.
      const double s = std::floor(l.Level / cs.IndexInterval + 1e-7) * cs.IndexInterval;
      if (!(std::abs(l.Level - s) <= 0.01)) continue;
      // Exactly two side crossings means one contour segment passes through the label's cell.
      if (CountSideCrossings(height, l.I, l.J, s, minI, maxI, minJ, maxJ) != 2) continue;
      table.push_back(l);
    }
  }

  if (!p.CutFillLabels.empty()) {
    const std::vector<CutFillLabel> old = std::move(p.CutFillLabels);
    p.CutFillLabels.clear();
    for (const CutFillLabel& l : old) {
      if (l.I == kFreeCutFillCell && l.J == kFreeCutFillCell) continue;
      // int64 so that i+1 and j+1 cannot overflow; LiveCorner rejects any corner past INT32_MAX.
      const int64_t i = l.I, j = l.J;
      if (!LiveCorner(p, i, j) || !LiveCorner(p, i, j + 1) || !LiveCorner(p, i + 1, j) ||
          !LiveCorner(p, i + 1, j + 1))
        continue;
      p.CutFillLabels.push_back(l);
    }
  }
}

}  // namespace brasko
