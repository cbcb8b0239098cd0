// Mesh and block volumes on a chosen stage and basis, as the volume lists and
// the volume CSV files show them.
//
// The three mesh tables (and the three block tables) share their slots:
// the ground table holds ground volumes before the internal haul, the
// converted table converted volumes before it, the after-haul table
// converted volumes after it. A stage (0 before, 1 after the internal haul)
// and a basis (地山, 換算, 運搬中) name one table and a way to read it:
//
//   stage  basis   table        item volume v of item i
//   0      地山    ground       as stored
//   0      換算    converted    as stored
//   0      運搬中  ground       R(v x in-haul rate)
//   1      地山    after haul   R(v / after-haul rate)
//   1      換算    after haul   as stored
//   1      運搬中  after haul   R(v / after-haul rate x in-haul rate)
//
// R rounds as a volume; a derived item whose after-haul rate is below 1e-7
// is 0. Area, range and centroids are never touched, and nor are the
// record's totals: how a caller totals the items is its own rule.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/SectionPasses.h"  // the bases kGroundBasis, kConvertedBasis, kInTransitBasis

namespace brasko {

// Stages of the volume lists (HaulStage).
constexpr int32_t kBeforeInnerHaul = 0;
constexpr int32_t kAfterInnerHaul = 1;

// Below this after-haul rate an item has no ground or in-transit volume.
constexpr double kMinAfterHaulRate = 1e-7;

// True when the stage and basis derive the items from the stored ones
// (before: 運搬中; after: 地山 and 運搬中), false when they are shown as stored.
bool IsDerivedVolumeBasis(int32_t stage, int32_t basis);

// The mesh or block table a stage and basis read. A stage other than 1 is
// "before"; a basis other than 1 or 2 is 地山.
const TableArray<MeshRecord>& MeshVolumeTable(const Project& p, int32_t stage, int32_t basis);
const TableArray<BlockRecord>& BlockVolumeTable(const Project& p, int32_t stage, int32_t basis);

// Item `item`'s volume v, as that table stores it, on the stage and basis.
double ItemVolumeOnBasis(const Project& p, double v, int item, int32_t stage, int32_t basis);

namespace volume_basis_detail {

// A derived item's volume from the stored v and the item's rates; `round`
// rounds as a volume.
template <class Round>
double Derive(double v, double after, double inHaul, bool afterStage, bool inTransit, const Round& round) {
  if (!afterStage) return round(v * inHaul);
  if (!(after >= kMinAfterHaulRate)) return 0.0;
  if (inTransit) return round(v / after * inHaul);
  return round(v / after);
}

}  // namespace volume_basis_detail

// ItemVolumeOnBasis on one stage and basis with the rates, the volume
// decimals and the rule taken once, for a loop over many records:
// basis(v, item) is ItemVolumeOnBasis(p, v, item, stage, basis).
class ItemVolumeBasis {
 public:
  ItemVolumeBasis(const Project& p, int32_t stage, int32_t basis);
  bool Derived() const { return derived_; }
  double operator()(double v, int item) const {
    if (!derived_ || item < 0 || item >= kSoilItemSlots) return v;
    // Most items of a record hold nothing: their result was worked out once.
    if (v == 0 && zeroKnown_[item]) return zero_[item];
    return Derive(v, item);
  }

 private:
  double Derive(double v, int item) const {
    return volume_basis_detail::Derive(v, after_[item], inHaul_[item], afterStage_, inTransit_,
                                       [this](double x) { return rounding_.Round(x, kVolume); });
  }

  bool derived_ = false, afterStage_ = false, inTransit_ = false;
  double after_[kSoilItemSlots] = {}, inHaul_[kSoilItemSlots] = {};
  // The result for 0 and for -0, when the two are the same bit for bit
  // (zeroKnown_); otherwise each zero is derived as it comes.
  double zero_[kSoilItemSlots] = {};
  bool zeroKnown_[kSoilItemSlots] = {};
  KindRounding rounding_;
};

// A copy of a record of that table with Volume[0..19] on the stage and basis
// (every slot, the totals 15 and 19 included, converted like an item).
template <class Rec>
Rec VolumesOnBasis(const Project& p, const Rec& stored, int32_t stage, int32_t basis) {
  Rec r = stored;
  if (!IsDerivedVolumeBasis(stage, basis)) return r;
  for (int i = 0; i <= 19; ++i) r.Volume[i] = ItemVolumeOnBasis(p, stored.Volume[i], i, stage, basis);
  return r;
}

}  // namespace brasko
