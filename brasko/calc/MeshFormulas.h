// The cut and fill of one grid cell, split by soil item, with its area
// inside the construction section and the centroids of its cut and its
// fill, by the four volume formulas of the calculation conditions:
//   1 "１点"        the cell of one mesh width centred on a grid point, one column;
//   2 "４点柱状"    the cell between four grid points, each quarter a column
//                   of the corner it touches;
//   3 "４点平均"    the four-point average of the cell (cut and fill split
//                   where the surfaces cross between the corners);
//   4 "４点平均標高" one column at the centroid of the clipped cell, with
//                   the heights interpolated there.
//
// Grid-point values are read by SoilItemCode: [0] plan height P, [1] ground
// height, [2]..[11] the upper surfaces of the rock and spare layers, [12],
// [13], [16], [17] the thicknesses of topsoil, structure soil, tread
// settlement and consolidation settlement.
//
// Every point a formula reads is prepared first: its values are rounded as
// heights and the layers made consistent (NormalizeLayerSurfaces). One
// column of area A is then split by the column rule: topsoil and structure
// soil always count as cut and both settlements as fill (thickness x A);
// above the ground less the topsoil (G') the plan is fill, below it cut, and
// the cut is divided into bands between the layer surfaces, 土砂 from G'
// down to the first surface and each layer from its surface down to the next
// (or to P). Every per-item volume is rounded as a volume when it is formed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "brasko/model/Records.h"
#include "brasko/model/Rounding.h"

namespace brasko {

struct Project;
class CellClipper;

// Makes one grid point's layers consistent, in this order: an unused layer
// (ItemUsed not 1) takes the surface of the layer below it (layer 11 drops
// to -9999.0); an unused thickness (ItemUsed 0) becomes 0; with
// TreadSettlementMode 2 and tread settlement in use the ground is lowered by
// it and it becomes 0; no surface lies above the one over it (the ground
// for layer 2); negative thicknesses become 0; the topsoil is at most the
// ground less the first surface. Always 0.
int32_t NormalizeLayerSurfaces(const Project& p, GridPointRecord& point);

// A point as the formulas read it: every value rounded as a height, then
// normalised.
void PrepareGridPoint(const Project& p, GridPointRecord& point);

// The values a formula reads: items 0 to 17 (14 and 15 are 0).
constexpr int kPreparedSlots = kConsolidation + 1;

// PrepareGridPoint for many points of one project, limited to what the
// formulas read: each value is rounded once, and only where it is used (a
// value that the normalisation replaces, an unused layer or thickness, is
// not rounded first). The prepared values equal those of PrepareGridPoint
// in slots 0 to 13, 16 and 17.
//
// The conditions are read once, into the steps of the normalisation that
// apply (which layers copy the surface below them, whether the ground is
// lowered by the tread settlement), so a point costs its roundings and a
// few comparisons.
class PointPreparation {
 public:
  explicit PointPreparation(const Project& p);
  // values: the 24 values of a grid point; out: kPreparedSlots values.
  void Prepare(const double* values, double* out) const;

 private:
  KindRounding round_;
  int rounded_[kPreparedSlots] = {};  // the slots read and rounded
  int count_ = 0;
  // The slots that stay 0 (unused thicknesses, 14, 15); the unused layers
  // with no used layer under them start at -9999.0 (from firstSunk_ on);
  // every other slot is written over.
  int zeroed_[kPreparedSlots] = {};
  int zeroCount_ = 0;
  // An unused layer with a used layer under it takes that layer's surface.
  int copiedLayers_[10] = {}, copiedFrom_[10] = {};
  int firstSunk_ = 12;  // the layers from here to 11 start at -9999.0
  int thicknesses_[4] = {};  // the thicknesses in use (rounded)
  int thicknessCount_ = 0;
  int copiedCount_ = 0;
  bool lowerGround_ = false;  // the ground less the tread settlement
};

// The four-point average split of a cell of area A by four corner
// differences h (positive: the surface lies above, cut). With S the sum of
// |h|, Sp that of the positive h and Sn that of the others:
// cut = A/4 x Sp²/S and fill = A/4 x Sn²/S, each rounded as a volume. The
// centroid of each side is the h-weighted mean of the quarter centroids
// (qx, qy, z) of its corners; only corners whose quarter area qa exceeds
// 0.01 weigh in, and a side none of whose corners weighs keeps volume 0.
// Every output is 0 first. 1, or -1 when all four h are 0.
int32_t SplitCellCutFill(const Project& p, const double qx[4], const double qy[4], const double z[4],
                         const double h[4], double A, double& cutVolume, double& cutX, double& cutY,
                         double& cutZ, double& fillVolume, double& fillX, double& fillY, double& fillZ,
                         const double qa[4]);

// Every live grid point of a project, prepared once for a whole
// calculation, and found by (I, J).
class PreparedGrid {
 public:
  explicit PreparedGrid(const Project& p);
  // Only the live points with I in iLo..iHi and J in jLo..jHi (for a
  // calculation that reads no other point).
  PreparedGrid(const Project& p, int64_t iLo, int64_t iHi, int64_t jLo, int64_t jHi);

  // The prepared values of the live point (I, J) (kPreparedSlots of them),
  // or nullptr.
  const double* Find(int32_t I, int32_t J) const;
  // The corners (I, J), (I, J + 1), (I + 1, J), (I + 1, J + 1) of a cell as
  // Find gives them, in that order; returns how many are present.
  int FindCorners(int32_t I, int32_t J, const double* v[4]) const;
  bool Empty() const { return keys_.empty(); }
  // True when no prepared value is NaN (infinities may be there).
  bool NoNaN() const { return noNaN_; }
  int32_t Count() const { return int32_t(keys_.size()); }
  // The live points' keys in ascending (I, J) order.
  int32_t KeyI(int32_t k) const { return keys_[std::size_t(k)].first; }
  int32_t KeyJ(int32_t k) const { return keys_[std::size_t(k)].second; }
  // The extremes of I and J over the live points (meaningless when Empty).
  int32_t MinI() const { return minI_; }
  int32_t MaxI() const { return maxI_; }
  int32_t MinJ() const { return minJ_; }
  int32_t MaxJ() const { return maxJ_; }

  // Reads the plan heights (slot 0) of the prepared points again from the
  // table slots they came from, for a calculation repeated while only the
  // plan heights change. The keys, the other values and the lookup stay.
  void RefreshPlanHeights(const Project& p);

 private:
  std::vector<std::pair<int32_t, int32_t>> keys_;  // sorted
  std::vector<int32_t> sources_;  // the table slot of each key
  std::unique_ptr<double[]> values_;  // kPreparedSlots per key (plan heights refreshable)
  // A dense table of positions over the I, J range when the range is not
  // much larger than the number of points.
  bool dense_ = false;
  bool noNaN_ = true;
  int32_t minI_ = 0, maxI_ = 0, minJ_ = 0, maxJ_ = 0;
  int64_t spanJ_ = 0;
  std::vector<int32_t> slot_;

  // FindCorners by four lookups (a sparse grid, a cell on its edge).
  int FindCornersOneByOne(int32_t I, int32_t J, const double* v[4]) const;
};

// The four formulas over one project. Cells are clipped by the given
// clipper, to its polygon unless the section number is negative.
//
// Each formula fills the working record it is given (I, J, centroids, area
// rounded as an area, items 0 to 23 with the totals in [15] and [19]) and
// returns 1, or -1 when the cell gives no mesh (a corner missing that the
// formula needs, or no area inside the section). The record is reset first;
// its section (formula 1 writes the one it was given), head totals and the
// rounding of its centroids are the caller's.
class MeshCellCalculator {
 public:
  MeshCellCalculator(const Project& p, const PreparedGrid& grid, CellClipper& clipper);

  int32_t CalcMeshVolumeOnePoint(int32_t I, int32_t J, int32_t section, MeshRecord& out);
  int32_t CalcMeshVolumeFourColumns(int32_t I, int32_t J, int32_t I1, int32_t J1, int32_t section,
                                    MeshRecord& out);
  int32_t CalcMeshVolumeFourAverage(int32_t I, int32_t J, int32_t I1, int32_t J1, int32_t section,
                                    MeshRecord& out);
  int32_t CalcMeshVolumeFourElevation(int32_t I, int32_t J, int32_t I1, int32_t J1, int32_t section,
                                      MeshRecord& out);
  // The formula of VolumeFormula 1 to 4 for cell (I, J); -1 for any other.
  int32_t CalcCell(int32_t formula, int32_t I, int32_t J, int32_t section, MeshRecord& out);

  // With true, every record handed to the formulas from then on is blank
  // (as MeshRecord{} makes it, a fresh slot of a table): it is not reset.
  void SetRecordsBlank(bool blank) { recordsBlank_ = blank; }

 private:
  // The reset of a working record for the cell (I, J).
  void StartCell(MeshRecord& out, int32_t I, int32_t J) const;
  double R(double value, int kind) const { return round_.Round(value, kind); }
  void M(double i, double j, double& x, double& y) const;
  // M at the grid numbers twiceI / 2 and twiceJ / 2 (whole or half), from
  // the tables of the two axes where they reach, else computed.
  void M2(int64_t twiceI, int64_t twiceJ, double& x, double& y) const;
  double BasisHeight(double plan, double ground) const;
  // Adds one column of area A to the items; returns the cut and fill
  // weights of the column (the rounded terms that went to each side).
  void ColumnRule(const double* v, double A, double* items, double& wc, double& wf) const;

  const Project& p_;
  const PreparedGrid& grid_;
  CellClipper& clip_;
  KindRounding round_;
  int32_t minCorners_ = 0;
  int32_t basis_ = 0;
  // Whether the model X of a grid position follows its I (and Y its J) or
  // the other way round: each depends on one grid number only, so the
  // corners of a cell are pairs of the coordinates of two opposite corners.
  // Computed one by one when the conditions leave it unclear (a mesh width
  // of 0 or not a number).
  enum CornerRule { kCornersComputed, kXFollowsI, kXFollowsJ };
  static constexpr int kThicknesses[4] = {kTopsoil, kStructure, kTreadSettlement, kConsolidation};
  bool thicknessUsed_[4] = {};  // by kThicknesses
  CornerRule corners_ = kCornersComputed;
  // With either rule above: the coordinate that follows I (X or Y) at the
  // grid numbers baseI_ + t / 2, and the one that follows J likewise, over
  // the live range and two cells beyond it; empty when the range is large.
  std::vector<double> alongI_, alongJ_;
  int64_t baseI_ = 0, baseJ_ = 0;
  bool noNaN_ = true;  // no NaN among the grid's values
  bool recordsBlank_ = false;
};

[[gnu::always_inline]] inline int PreparedGrid::FindCorners(int32_t I, int32_t J, const double* v[4]) const {
  if (!dense_ || I < minI_ || I >= maxI_ || J < minJ_ || J >= maxJ_) return FindCornersOneByOne(I, J, v);
  const int32_t* at = &slot_[std::size_t((int64_t(I) - minI_) * spanJ_ + (int64_t(J) - minJ_))];
  const int32_t k[4] = {at[0], at[1], at[spanJ_], at[spanJ_ + 1]};
  int n = 0;
  for (int c = 0; c < 4; ++c) {
    v[c] = k[c] < 0 ? nullptr : &values_[std::size_t(k[c]) * kPreparedSlots];
    n += int(k[c] >= 0);
  }
  return n;
}

inline void MeshCellCalculator::M2(int64_t twiceI, int64_t twiceJ, double& x, double& y) const {
  const uint64_t ti = uint64_t(twiceI - 2 * baseI_), tj = uint64_t(twiceJ - 2 * baseJ_);
  if (ti < alongI_.size() && tj < alongJ_.size()) {
    const double u = alongI_[ti], v = alongJ_[tj];
    x = corners_ == kXFollowsI ? u : v;
    y = corners_ == kXFollowsI ? v : u;
    return;
  }
  M(double(twiceI) * 0.5, double(twiceJ) * 0.5, x, y);
}

// Sums the totals of a working record: [15] := items 1 to 14, [19] :=
// items 16 to 18.
void SumCellTotals(MeshRecord& r);

}  // namespace brasko
