#include "brasko/calc/MeshFormulas.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "brasko/calc/CellClip.h"
#include "brasko/model/Coordinates.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"

namespace brasko {

// ---- Point preparation -----------------------------------------------------

namespace {

// NormalizeLayerSurfaces on the values v[0..17].
void NormalizeSurfaces(const Project& p, double* v) {
  const int32_t* used = p.SoilLayers.ItemUsed;
  // An unused layer takes the surface of the layer below it: no thickness.
  for (int k = 11; k >= 2; --k) {
    if (used[k] != 1) v[k] = k == 11 ? -9999.0 : v[k + 1];
  }
  for (int k : {12, 13, 16, 17}) {
    if (used[k] == 0) v[k] = 0.0;
  }
  if (p.Calc.TreadSettlementMode == 2 && used[kTreadSettlement] == 1) {
    v[1] -= v[kTreadSettlement];
    v[kTreadSettlement] = 0.0;
  }
  for (int k = 2; k <= 11; ++k) {
    if (v[k] > v[k - 1]) v[k] = v[k - 1];
  }
  for (int k : {12, 13, 16, 17}) {
    if (v[k] < 0.0) v[k] = 0.0;
  }
  if (v[1] - v[2] < v[kTopsoil]) v[kTopsoil] = v[1] - v[2];
}

}  // namespace

int32_t NormalizeLayerSurfaces(const Project& p, GridPointRecord& point) {
  NormalizeSurfaces(p, point.Value);
  return 0;
}

PointPreparation::PointPreparation(const Project& p) : round_(p) {
  const int32_t* used = p.SoilLayers.ItemUsed;
  // What NormalizeLayerSurfaces replaces is never read before it is
  // replaced: an unused layer takes the (rounded) surface below it, an
  // unused thickness becomes 0. Everything else a formula reads is rounded.
  for (int k = 0; k < kPreparedSlots; ++k) {
    const bool layer = k >= 2 && k <= 11;
    const bool thickness = k == kTopsoil || k == kStructure || k == kTreadSettlement || k == kConsolidation;
    if (k <= 1 || (layer && used[k] == 1) || (thickness && used[k] != 0)) {
      rounded_[count_++] = k;
      if (thickness) thicknesses_[thicknessCount_++] = k;
    }
  }
  int below = -1;  // the first used layer under k
  for (int k = 11; k >= 2; --k) {
    if (used[k] == 1) {
      below = k;
    } else if (below < 0) {
      firstSunk_ = k;
    } else {
      copiedLayers_[copiedCount_] = k;
      copiedFrom_[copiedCount_++] = below;
    }
  }
  lowerGround_ = p.Calc.TreadSettlementMode == 2 && used[kTreadSettlement] == 1;
  for (int k = 0; k < kPreparedSlots; ++k) {
    const bool layer = k >= 2 && k <= 11;
    if (!layer && std::find(rounded_, rounded_ + count_, k) == rounded_ + count_) zeroed_[zeroCount_++] = k;
  }
}

void PointPreparation::Prepare(const double* values, double* out) const {
  for (int s = 0; s < zeroCount_; ++s) out[zeroed_[s]] = 0.0;
  for (int s = 0; s < count_; ++s) out[rounded_[s]] = round_.Round(values[rounded_[s]], kHeight);
  // NormalizeSurfaces, its steps chosen once: the unused layers, the tread
  // settlement, then the order of the surfaces and the signs and limit of
  // the thicknesses.
  for (int s = 0; s < copiedCount_; ++s) out[copiedLayers_[s]] = out[copiedFrom_[s]];
  if (lowerGround_) {
    out[1] -= out[kTreadSettlement];
    out[kTreadSettlement] = 0.0;
  }
  for (int k = 2; k < firstSunk_; ++k) out[k] = out[k] > out[k - 1] ? out[k - 1] : out[k];
  if (firstSunk_ <= 11) {
    // Each layer at -9999.0 is lowered to the one over it, which is then no
    // higher than -9999.0 itself: all of them take the value of the first.
    const double sunk = -9999.0 > out[firstSunk_ - 1] ? out[firstSunk_ - 1] : -9999.0;
    for (int k = firstSunk_; k <= 11; ++k) out[k] = sunk;
  }
  // An unused thickness is 0 already.
  for (int s = 0; s < thicknessCount_; ++s) {
    const int k = thicknesses_[s];
    out[k] = out[k] < 0.0 ? 0.0 : out[k];
  }
  if (out[1] - out[2] < out[kTopsoil]) out[kTopsoil] = out[1] - out[2];
}

void PrepareGridPoint(const Project& p, GridPointRecord& point) {
  for (double& value : point.Value) value = RoundValue(p, value, kHeight);
  NormalizeLayerSurfaces(p, point);
}

// ---- The four-point split ----------------------------------------------------

namespace {

// The four-point split with the volumes rounded by `round`. With WithCut
// (WithFill) false the cut (fill) side is not formed: its outputs stay 0.
template <bool WithCut, bool WithFill, class Round>
[[gnu::always_inline]] inline int32_t SplitCut(const Round& round, const double qx[4], const double qy[4], const double z[4], const double h[4],
                 double A, double& cutVolume, double& cutX, double& cutY, double& cutZ, double& fillVolume,
                 double& fillX, double& fillY, double& fillZ, const double qa[4]) {
  cutVolume = cutX = cutY = cutZ = 0.0;
  fillVolume = fillX = fillY = fillZ = 0.0;
  double S = 0, Sp = 0, Sn = 0;
  double Wp = 0, pxs = 0, pys = 0, pzs = 0;
  double Wn = 0, nxs = 0, nys = 0, nzs = 0;
  // Every sum starts at +0 and so is never -0: adding +0 for a corner that
  // does not count changes none of them, and spares a branch on the sign of
  // h, which varies from cell to cell.
  for (int k = 0; k < 4; ++k) {
    const double a = std::fabs(h[k]);
    const bool above = h[k] > 0, weighs = qa[k] > 0.01;
    S += a;
    Sp += above ? h[k] : 0.0;
    Sn += above ? 0.0 : a;
    if (WithCut) {
      const bool w = weighs && above;
      Wp += w ? h[k] : 0.0;
      pxs += w ? h[k] * qx[k] : 0.0;
      pys += w ? h[k] * qy[k] : 0.0;
      pzs += w ? h[k] * z[k] : 0.0;
    }
    if (WithFill) {
      const bool w = weighs && !above;
      Wn += w ? a : 0.0;
      nxs += w ? a * qx[k] : 0.0;
      nys += w ? a * qy[k] : 0.0;
      nzs += w ? a * z[k] : 0.0;
    }
  }
  if (!(S > 0)) return -1;
  if (WithCut && Wp > 0) {
    cutVolume = round(Sp * A * Sp / S * 0.25);
    cutX = pxs / Wp;
    cutY = pys / Wp;
    cutZ = pzs / Wp;
  }
  if (WithFill && Wn > 0) {
    fillVolume = round(Sn * A * Sn / S * 0.25);
    fillX = nxs / Wn;
    fillY = nys / Wn;
    fillZ = nzs / Wn;
  }
  return 1;
}

// The cut volume of the split alone, as SplitCut gives it: what a layer
// band takes. A positive h in a quarter above 0.01 is what makes Wp > 0.
template <class Round>
int32_t SplitCutVolume(const Round& round, const double h[4], double A, const double qa[4], double& cutVolume) {
  cutVolume = 0.0;
  double S = 0, Sp = 0;
  bool weighs = false;
  for (int k = 0; k < 4; ++k) {
    S += std::fabs(h[k]);
    Sp += h[k] > 0 ? h[k] : 0.0;
    weighs = weighs || (h[k] > 0 && qa[k] > 0.01);
  }
  if (!(S > 0)) return -1;
  if (weighs) cutVolume = round(Sp * A * Sp / S * 0.25);
  return 1;
}

}  // namespace

int32_t SplitCellCutFill(const Project& p, const double qx[4], const double qy[4], const double z[4],
                         const double h[4], double A, double& cutVolume, double& cutX, double& cutY,
                         double& cutZ, double& fillVolume, double& fillX, double& fillY, double& fillZ,
                         const double qa[4]) {
  return SplitCut<true, true>([&p](double v) { return RoundValue(p, v, kVolume); }, qx, qy, z, h, A, cutVolume, cutX,
                        cutY, cutZ, fillVolume, fillX, fillY, fillZ, qa);
}

void SumCellTotals(MeshRecord& r) {
  double cut = 0;
  for (int k = 1; k <= 14; ++k) cut += r.Volume[k];
  double fill = 0;
  for (int k = 16; k <= 18; ++k) fill += r.Volume[k];
  r.Volume[kCutTotal] = cut;
  r.Volume[kFillTotal] = fill;
}

// ---- Prepared grid -----------------------------------------------------------

namespace {

// Whether one of a prepared point's values is not a number, looked at while
// the point is fresh in the cache. A sum of numbers is a number (possibly
// infinite), so only a point whose sum is not one needs each value looked at.
bool AnyNaN(const double* v) {
  static_assert(kPreparedSlots % 2 == 0);
  double s0 = 0, s1 = 0;
  for (int k = 0; k < kPreparedSlots; k += 2) {
    s0 += v[k];
    s1 += v[k + 1];
  }
  if (!std::isnan(s0 + s1)) return false;
  for (int k = 0; k < kPreparedSlots; ++k) {
    if (std::isnan(v[k])) return true;
  }
  return false;
}

}  // namespace

PreparedGrid::PreparedGrid(const Project& p) : PreparedGrid(p, INT64_MIN, INT64_MAX, INT64_MIN, INT64_MAX) {}

PreparedGrid::PreparedGrid(const Project& p, int64_t iLo, int64_t iHi, int64_t jLo, int64_t jHi) {
  const int32_t n = std::max(std::min<int32_t>(p.GridPointCount, int32_t(p.GridPointTable.size())), 0);
  const PointPreparation prep(p);
  keys_.reserve(std::size_t(n));
  sources_.reserve(std::size_t(n));
  values_ = std::make_unique_for_overwrite<double[]>(std::size_t(n) * kPreparedSlots);
  // A table filled in key order, each key once (the usual case), is read
  // once: every live point is prepared as it is met.
  bool inOrder = true;
  for (int32_t s = 0; s < n; ++s) {
    const GridPointRecord& r = p.GridPointTable[std::size_t(s)];
    if (r.Status < 0 || r.I < iLo || r.I > iHi || r.J < jLo || r.J > jHi) continue;
    const std::pair<int32_t, int32_t> key(r.I, r.J);
    inOrder = inOrder && (keys_.empty() || keys_.back() < key);
    if (inOrder) {
      double* v = &values_[keys_.size() * kPreparedSlots];
      prep.Prepare(r.Value, v);
      noNaN_ = noNaN_ && !AnyNaN(v);
    }
    keys_.push_back(key);
    sources_.push_back(s);
  }
  if (!inOrder) {
    // Live records in key order; a key held twice (only a damaged file can
    // do that) is read from its first slot.
    struct Entry {
      int32_t I, J, slot;
      bool operator<(const Entry& o) const {
        if (I != o.I) return I < o.I;
        if (J != o.J) return J < o.J;
        return slot < o.slot;
      }
    };
    std::vector<Entry> live;
    live.reserve(keys_.size());
    for (std::size_t k = 0; k < keys_.size(); ++k) live.push_back({keys_[k].first, keys_[k].second, sources_[k]});
    std::sort(live.begin(), live.end());
    live.erase(std::unique(live.begin(), live.end(),
                           [](const Entry& a, const Entry& b) { return a.I == b.I && a.J == b.J; }),
               live.end());
    keys_.clear();
    sources_.clear();
    for (std::size_t k = 0; k < live.size(); ++k) {
      const Entry& e = live[k];
      keys_.emplace_back(e.I, e.J);
      sources_.push_back(e.slot);
      double* v = &values_[k * kPreparedSlots];
      prep.Prepare(p.GridPointTable[std::size_t(e.slot)].Value, v);
      noNaN_ = noNaN_ && !AnyNaN(v);
    }
  }
  if (keys_.empty()) return;
  minI_ = keys_.front().first;
  maxI_ = keys_.back().first;
  minJ_ = maxJ_ = keys_.front().second;
  for (const auto& k : keys_) {
    minJ_ = std::min(minJ_, k.second);
    maxJ_ = std::max(maxJ_, k.second);
  }
  const int64_t spanI = int64_t(maxI_) - minI_ + 1;
  spanJ_ = int64_t(maxJ_) - minJ_ + 1;
  // Grid numbers far apart (up to 2^32 a side) would overflow the product:
  // bound each span first, so the product is only formed when it is small.
  const int64_t denseLimit = 4 * int64_t(keys_.size()) + 65536;
  if (spanI <= denseLimit && spanJ_ <= denseLimit && spanI * spanJ_ <= denseLimit) {
    dense_ = true;
    slot_.assign(std::size_t(spanI * spanJ_), -1);
    for (std::size_t k = 0; k < keys_.size(); ++k) {
      slot_[std::size_t((keys_[k].first - int64_t(minI_)) * spanJ_ + (keys_[k].second - int64_t(minJ_)))] =
          int32_t(k);
    }
  }
}

void PreparedGrid::RefreshPlanHeights(const Project& p) {
  // The preparation rounds the plan height as a height and the
  // normalisation leaves it alone.
  const KindRounding round(p);
  bool planNaN = false;
  for (std::size_t k = 0; k < sources_.size(); ++k) {
    const double v = round.Round(p.GridPointTable[std::size_t(sources_[k])].Value[kPlanHeight], kHeight);
    values_[k * kPreparedSlots + kPlanHeight] = v;
    planNaN = planNaN || std::isnan(v);
  }
  // Only a grid that held a NaN before can hold one elsewhere than in the
  // plan heights.
  const bool hadNaN = !noNaN_;
  noNaN_ = !planNaN;
  for (std::size_t k = 0; hadNaN && noNaN_ && k < keys_.size() * kPreparedSlots; ++k) {
    noNaN_ = !std::isnan(values_[k]);
  }
}

int PreparedGrid::FindCornersOneByOne(int32_t I, int32_t J, const double* v[4]) const {
  v[0] = Find(I, J);
  v[1] = Find(I, J + 1);
  v[2] = Find(I + 1, J);
  v[3] = Find(I + 1, J + 1);
  return int(v[0] != nullptr) + int(v[1] != nullptr) + int(v[2] != nullptr) + int(v[3] != nullptr);
}

const double* PreparedGrid::Find(int32_t I, int32_t J) const {
  if (keys_.empty() || I < minI_ || I > maxI_ || J < minJ_ || J > maxJ_) return nullptr;
  if (dense_) {
    const int32_t k = slot_[std::size_t((int64_t(I) - minI_) * spanJ_ + (int64_t(J) - minJ_))];
    return k < 0 ? nullptr : &values_[std::size_t(k) * kPreparedSlots];
  }
  const auto it = std::lower_bound(keys_.begin(), keys_.end(), std::make_pair(I, J));
  if (it == keys_.end() || it->first != I || it->second != J) return nullptr;
  return &values_[std::size_t(it - keys_.begin()) * kPreparedSlots];
}

// ---- The formulas --------------------------------------------------------------

namespace {

// The four corners of the cell from (I, J) to (I1, J1), in the order (I, J),
// (I, J1), (I1, J), (I1, J1), so that corner 3 - k lies diagonally across
// from corner k; with the grid values at each (null where the grid has no
// point) and how many are present.
struct CellCorners {
  [[gnu::always_inline]] CellCorners(const PreparedGrid& grid, int32_t I, int32_t J, int32_t I1, int32_t J1)
      : i{I, I, I1, I1}, j{J, J1, J, J1} {
    if (int64_t(I1) == int64_t(I) + 1 && int64_t(J1) == int64_t(J) + 1) {
      present = grid.FindCorners(I, J, v);
      return;
    }
    for (int k = 0; k < 4; ++k) {
      v[k] = grid.Find(i[k], j[k]);
      if (v[k] != nullptr) ++present;
    }
  }
  int32_t i[4], j[4];
  const double* v[4];
  int present = 0;
};

// The totals of a four-point cell, and the centroid of a side that holds no
// volume put at 0.
void SumTotalsClearingEmptySides(MeshRecord& out) {
  SumCellTotals(out);
  if (!(out.Volume[kCutTotal] > 0)) out.Xc = out.Yc = out.Zc = 0;
  if (!(out.Volume[kFillTotal] > 0)) out.Xb = out.Yb = out.Zb = 0;
}

}  // namespace

MeshCellCalculator::MeshCellCalculator(const Project& p, const PreparedGrid& grid, CellClipper& clipper)
    : p_(p), grid_(grid), clip_(clipper), round_(p), noNaN_(grid.NoNaN()) {
  // An unused thickness is 0 at every point (NormalizeLayerSurfaces).
  for (int k = 0; k < 4; ++k) thicknessUsed_[k] = p.SoilLayers.ItemUsed[kThicknesses[k]] != 0;
  minCorners_ = p.Calc.FourPointMinCorners;
  basis_ = p.Calc.GradientHeightBasis;
  double x0, y0, xI, yI, xJ, yJ;
  M(0, 0, x0, y0);
  M(1, 0, xI, yI);
  M(0, 1, xJ, yJ);
  if (xI != x0 && yJ != y0 && xJ == x0 && yI == y0) {
    corners_ = kXFollowsI;
  } else if (xJ != x0 && yI != y0 && xI == x0 && yJ == y0) {
    corners_ = kXFollowsJ;
  }
  // Each coordinate is then computed from one grid number alone, so a table
  // of them by grid number gives M to the last bit.
  constexpr int64_t kMaxTableSpan = int64_t(1) << 16;
  if (corners_ != kCornersComputed && !grid.Empty() && int64_t(grid.MaxI()) - grid.MinI() < kMaxTableSpan &&
      int64_t(grid.MaxJ()) - grid.MinJ() < kMaxTableSpan) {
    baseI_ = int64_t(grid.MinI()) - 2;
    baseJ_ = int64_t(grid.MinJ()) - 2;
    alongI_.resize(std::size_t(2 * (int64_t(grid.MaxI()) + 2 - baseI_) + 1));
    alongJ_.resize(std::size_t(2 * (int64_t(grid.MaxJ()) + 2 - baseJ_) + 1));
    for (std::size_t t = 0; t < alongI_.size(); ++t) {
      double x, y;
      M(double(2 * baseI_ + int64_t(t)) * 0.5, 0, x, y);
      alongI_[t] = corners_ == kXFollowsI ? x : y;
    }
    for (std::size_t t = 0; t < alongJ_.size(); ++t) {
      double x, y;
      M(0, double(2 * baseJ_ + int64_t(t)) * 0.5, x, y);
      alongJ_[t] = corners_ == kXFollowsI ? y : x;
    }
  }
}

void MeshCellCalculator::StartCell(MeshRecord& out, int32_t I, int32_t J) const {
  if (!recordsBlank_) out = MeshRecord{};
  out.I = I;
  out.J = J;
}

void MeshCellCalculator::M(double i, double j, double& x, double& y) const {
  GridToModel(p_.Design, i, j, x, y);
}

double MeshCellCalculator::BasisHeight(double plan, double ground) const {
  if (basis_ == 1) return ground;
  if (basis_ == 2) return plan;
  return (plan + ground) * 0.5;
}

void MeshCellCalculator::ColumnRule(const double* v, double A, double* items, double& wc, double& wf) const {
  const double topsoil = R(v[kTopsoil] * A, kVolume);
  const double structure = R(v[kStructure] * A, kVolume);
  const double tread = R(v[kTreadSettlement] * A, kVolume);
  const double consolidation = R(v[kConsolidation] * A, kVolume);
  items[kTopsoil] += topsoil;
  items[kStructure] += structure;
  items[kTreadSettlement] += tread;
  items[kConsolidation] += consolidation;
  wc = topsoil + structure;
  wf = tread + consolidation;
  const double P = v[kPlanHeight];
  const double G = v[1] - v[kTopsoil];  // the ground less the topsoil
  if (P > G) {
    const double fill = R((P - G) * A, kVolume);
    items[kFill] += fill;
    wf += fill;
  } else if (G > P) {
    const double cut = R((G - P) * A, kVolume);
    items[kSand] += cut;
    wc += cut;
    // Each layer takes the band from its surface down to the next surface
    // below it (or to P); the layer above loses what it gains.
    for (int k = 2; k <= 11; ++k) {
      if (v[k] > P) {
        const double band = R((v[k] - P) * A, kVolume);
        items[k] += band;
        items[k - 1] -= band;
      }
    }
  }
}

int32_t MeshCellCalculator::CalcMeshVolumeOnePoint(int32_t I, int32_t J, int32_t section, MeshRecord& out) {
  if (!recordsBlank_) out = MeshRecord{};
  const double* v = grid_.Find(I, J);
  if (v == nullptr) return -1;
  double x1, y1, x2, y2, cx = 0, cy = 0;
  M(I - 0.5, J - 0.5, x1, y1);
  M(I + 0.5, J + 0.5, x2, y2);
  const double A = clip_.ClipCellArea(section, x1, y1, x2, y2, cx, cy);
  out.Area = R(A, kArea);
  if (!(A > 0)) return -1;
  out.I = I;
  out.J = J;
  out.Section = section;
  out.Xc = out.Xb = cx;
  out.Yc = out.Yb = cy;
  out.Zc = out.Zb = BasisHeight(v[kPlanHeight], v[1]);
  double wc, wf;
  ColumnRule(v, A, out.Volume, wc, wf);
  SumCellTotals(out);
  if (!(out.Volume[kCutTotal] > 0)) out.Xc = out.Yc = 0;
  if (!(out.Volume[kFillTotal] > 0)) out.Xb = out.Yb = 0;
  return 1;
}

int32_t MeshCellCalculator::CalcMeshVolumeFourColumns(int32_t I, int32_t J, int32_t I1, int32_t J1,
                                                      int32_t section, MeshRecord& out) {
  StartCell(out, I, J);
  int n = 0;
  double area = 0;
  for (const int32_t i : {I, I1}) {
    for (const int32_t j : {J, J1}) {
      const double* v = grid_.Find(i, j);
      if (v == nullptr) continue;
      ++n;
      const double a0 = I + (i - I) * 0.5, b0 = J + (j - J) * 0.5;
      double x1, y1, x2, y2, qx = 0, qy = 0;
      M(a0, b0, x1, y1);
      M(a0 + 0.5, b0 + 0.5, x2, y2);
      const double qa = clip_.ClipCellArea(section, x1, y1, x2, y2, qx, qy);
      if (!(qa > 0)) continue;
      area += qa;
      double wc, wf;
      ColumnRule(v, qa, out.Volume, wc, wf);
      // The quarter's height: the basis with the ground less the topsoil.
      const double z = BasisHeight(v[kPlanHeight], v[1] - v[kTopsoil]);
      out.Xc += qx * wc;
      out.Yc += qy * wc;
      out.Zc += z * wc;
      out.Xb += qx * wf;
      out.Yb += qy * wf;
      out.Zb += z * wf;
    }
  }
  out.Area = R(area, kArea);
  if (!(out.Area > 0)) return -1;
  SumCellTotals(out);
  const double cut = out.Volume[kCutTotal], fill = out.Volume[kFillTotal];
  if (cut > 0) {
    out.Xc /= cut;
    out.Yc /= cut;
    out.Zc /= cut;
  } else {
    out.Xc = out.Yc = out.Zc = 0;
  }
  if (fill > 0) {
    out.Xb /= fill;
    out.Yb /= fill;
    out.Zb /= fill;
  } else {
    out.Xb = out.Yb = out.Zb = 0;
  }
  if (n == 0 || (minCorners_ == 2 && n < 4)) return -1;
  return 1;
}

int32_t MeshCellCalculator::CalcMeshVolumeFourAverage(int32_t I, int32_t J, int32_t I1, int32_t J1,
                                                      int32_t section, MeshRecord& out) {
  StartCell(out, I, J);
  const CellCorners corners(grid_, I, J, I1, J1);
  if (corners.present < 4) return -1;
  const double* const* v = corners.v;
  double x1, y1, x2, y2, cx = 0, cy = 0;
  M2(2 * int64_t(I), 2 * int64_t(J), x1, y1);
  M2(2 * int64_t(I1), 2 * int64_t(J1), x2, y2);
  const double A = clip_.ClipCellArea(section, x1, y1, x2, y2, cx, cy);
  if (!(A > 0)) return -1;
  out.Area = R(A, kArea);

  double qx[4], qy[4], qa[4], z[4];
  double mx, my;
  M2(2 * int64_t(I) + 1, 2 * int64_t(J) + 1, mx, my);
  // Corner k lies at I1 when k >= 2 and at J1 when k is odd; its site
  // coordinates pair those of (I, J) and (I1, J1) by the corner rule.
  const bool xFollowsI = corners_ == kXFollowsI;
  const double cornerX[4] = {x1, xFollowsI ? x1 : x2, xFollowsI ? x2 : x1, x2};
  const double cornerY[4] = {y1, xFollowsI ? y2 : y1, xFollowsI ? y1 : y2, y2};
  for (int k = 0; k < 4; ++k) {
    double kx = cornerX[k], ky = cornerY[k];
    if (corners_ == kCornersComputed) M2(2 * int64_t(corners.i[k]), 2 * int64_t(corners.j[k]), kx, ky);
    qx[k] = qy[k] = 0;
    // The quarters lie inside the cell just clipped.
    qa[k] = clip_.ClipInsideLastCell(section, kx, ky, mx, my, qx[k], qy[k]);
    z[k] = BasisHeight(v[k][kPlanHeight], v[k][1]);
  }

  double h[4];
  double cv, cX, cY, cZ, fv, fX, fY, fZ;
  double cutSum = 0, cutXs = 0, cutYs = 0, cutZs = 0;
  double fillSum = 0, fillXs = 0, fillYs = 0, fillZs = 0;
  auto addCut = [&] {
    cutSum += cv;
    cutXs += cv * cX;
    cutYs += cv * cY;
    cutZs += cv * cZ;
  };
  auto addFill = [&] {
    fillSum += fv;
    fillXs += fv * fX;
    fillYs += fv * fY;
    fillZs += fv * fZ;
  };
  const auto volume = [this](double v) { return R(v, kVolume); };
  // A thickness that is 0 at every corner (an item not in use) gives no
  // volume: the split would find nothing to divide. Only the side a split's
  // item takes is formed.
  const auto allZero = [&] { return h[0] == 0 && h[1] == 0 && h[2] == 0 && h[3] == 0; };
  // Inlined where they are used: a call would pass every output through
  // memory.
  const auto cutSplit = [&]() __attribute__((always_inline)) {
    return allZero() ? -1 : SplitCut<true, false>(volume, qx, qy, z, h, A, cv, cX, cY, cZ, fv, fX, fY, fZ, qa);
  };
  const auto fillSplit = [&]() __attribute__((always_inline)) {
    return allZero() ? -1 : SplitCut<false, true>(volume, qx, qy, z, h, A, cv, cX, cY, cZ, fv, fX, fY, fZ, qa);
  };

  if (thicknessUsed_[0]) {
    for (int k = 0; k < 4; ++k) h[k] = v[k][kTopsoil];
    if (cutSplit() > 0) {
      out.Volume[kTopsoil] = cv;
      addCut();
    }
  }
  if (thicknessUsed_[1]) {
    for (int k = 0; k < 4; ++k) h[k] = v[k][kStructure];
    if (cutSplit() > 0) {
      out.Volume[kStructure] = cv;
      addCut();
    }
  }
  if (thicknessUsed_[2]) {
    for (int k = 0; k < 4; ++k) h[k] = -v[k][kTreadSettlement];
    if (fillSplit() > 0) {
      out.Volume[kTreadSettlement] = fv;
      addFill();
    }
  }
  if (thicknessUsed_[3]) {
    for (int k = 0; k < 4; ++k) h[k] = -v[k][kConsolidation];
    if (fillSplit() > 0) {
      out.Volume[kConsolidation] = fv;
      addFill();
    }
  }
  for (int k = 0; k < 4; ++k) h[k] = (v[k][1] - v[k][kTopsoil]) - v[k][kPlanHeight];
  if (!allZero() && SplitCut<true, true>(volume, qx, qy, z, h, A, cv, cX, cY, cZ, fv, fX, fY, fZ, qa) > 0) {
    out.Volume[kSand] = cv;
    out.Volume[kFill] = fv;
    addCut();
    addFill();
  }
  for (int layer = 2; layer <= 11; ++layer) {
    bool above = false;
    for (int k = 0; k < 4; ++k) {
      h[k] = v[k][layer] - v[k][kPlanHeight];
      above = above || h[k] > 0;
    }
    // A surface nowhere above the plan gives the layer no cut: its volume
    // stays 0 and the layer above loses nothing. Only the cut of a layer is
    // used. The surfaces below it lie no higher (the preparation made them
    // so) and give none either, unless a value that is not a number broke
    // that order.
    if (!above) {
      if (noNaN_) break;
      continue;
    }
    if (SplitCutVolume(volume, h, A, qa, cv) > 0) {
      out.Volume[layer] = cv;
      out.Volume[layer - 1] -= cv;
    }
  }

  if (cutSum > 0) {
    out.Xc = cutXs / cutSum;
    out.Yc = cutYs / cutSum;
    out.Zc = cutZs / cutSum;
  }
  if (fillSum > 0) {
    out.Xb = fillXs / fillSum;
    out.Yb = fillYs / fillSum;
    out.Zb = fillZs / fillSum;
  }
  SumTotalsClearingEmptySides(out);
  return 1;
}

int32_t MeshCellCalculator::CalcMeshVolumeFourElevation(int32_t I, int32_t J, int32_t I1, int32_t J1,
                                                        int32_t section, MeshRecord& out) {
  StartCell(out, I, J);
  const CellCorners corners(grid_, I, J, I1, J1);
  const int n = corners.present;
  // A cell without any corner gives no mesh whatever its area; deciding that
  // first spares the clipping.
  if (n == 0) return -1;

  double x1, y1, x2, y2, cx = 0, cy = 0;
  M(I, J, x1, y1);
  M(I1, J1, x2, y2);
  const double A = clip_.ClipCellArea(section, x1, y1, x2, y2, cx, cy);
  out.Area = R(A, kArea);
  if (!(out.Area > 0)) return -1;
  out.Xc = out.Xb = cx;
  out.Yc = out.Yb = cy;

  // Bilinear weights at the centroid: each corner weighs the area of the
  // rectangle between the centroid and the diagonally opposite corner.
  double W = 0;
  double sums[kSoilItemSlots] = {};
  for (int k = 0; k < 4; ++k) {
    if (corners.v[k] == nullptr) continue;
    double ox, oy;
    M(corners.i[3 - k], corners.j[3 - k], ox, oy);
    const double w = std::fabs((cx - ox) * (cy - oy));
    W += w;
    for (int item = 0; item < kPreparedSlots; ++item) sums[item] += corners.v[k][item] * w;
  }
  if (minCorners_ == 2 && n < 4) return -1;
  if (!(W > 0)) return -1;  // the centroid on the far edges of every corner present
  double at[kSoilItemSlots] = {};
  for (int item = 0; item < kPreparedSlots; ++item) at[item] = sums[item] / W;

  out.Zc = out.Zb = BasisHeight(at[kPlanHeight], at[1]);
  const double column = n * A * 0.25;
  double wc, wf;
  ColumnRule(at, column, out.Volume, wc, wf);
  SumTotalsClearingEmptySides(out);
  return 1;
}

int32_t MeshCellCalculator::CalcCell(int32_t formula, int32_t I, int32_t J, int32_t section, MeshRecord& out) {
  switch (formula) {
    case 1: return CalcMeshVolumeOnePoint(I, J, section, out);
    case 2: return CalcMeshVolumeFourColumns(I, J, I + 1, J + 1, section, out);
    case 3: return CalcMeshVolumeFourAverage(I, J, I + 1, J + 1, section, out);
    case 4: return CalcMeshVolumeFourElevation(I, J, I + 1, J + 1, section, out);
    default: return -1;
  }
}

}  // namespace brasko
