/*
 * Picks the stored table that a stage and basis read, and derives an item's volume from that
 * item's change rates. ItemVolumeBasis does the same work with the rates taken once.
 */
#include "brasko/model/VolumeBasis.h"

#include "brasko/model/Rounding.h"

namespace brasko {
namespace {

bool After(int32_t stage) { return stage == kAfterInnerHaul; }

}  // namespace

bool IsDerivedVolumeBasis(int32_t stage, int32_t basis) {
  // Example: stage 1 with 換算 gives false, so the after-haul table is shown as stored.
  if (After(stage)) return basis != kConvertedBasis;
  return basis == kInTransitBasis;
}

const TableArray<MeshRecord>& MeshVolumeTable(const Project& p, int32_t stage, int32_t basis) {
  if (After(stage)) return p.MeshAfterHaulTable;
  return basis == kConvertedBasis ? p.MeshConvertedTable : p.MeshGroundTable;
}

const TableArray<BlockRecord>& BlockVolumeTable(const Project& p, int32_t stage, int32_t basis) {
  if (After(stage)) return p.BlockAfterHaulTable;
  return basis == kConvertedBasis ? p.BlockConvertedTable : p.BlockGroundTable;
}

double ItemVolumeOnBasis(const Project& p, double v, int item, int32_t stage, int32_t basis) {
  // An item outside the rate slots is returned unchanged, even on a derived basis.
  if (!IsDerivedVolumeBasis(stage, basis) || item < 0 || item >= kSoilItemSlots) return v;
  return volume_basis_detail::Derive(v, p.SoilLayers.ChangeRateAfterHaul[item], p.SoilLayers.ChangeRateInHaul[item],
                                     After(stage), basis == kInTransitBasis,
                                     [&p](double x) { return RoundValue(p, x, kVolume); });
}

ItemVolumeBasis::ItemVolumeBasis(const Project& p, int32_t stage, int32_t basis)
    : derived_(IsDerivedVolumeBasis(stage, basis)),
      afterStage_(After(stage)),
      inTransit_(basis == kInTransitBasis),
      rounding_(p) {
  for (int i = 0; i < kSoilItemSlots; ++i) {
    after_[i] = p.SoilLayers.ChangeRateAfterHaul[i];
    inHaul_[i] = p.SoilLayers.ChangeRateInHaul[i];
    zero_[i] = Derive(0.0, i);
    // Bits are compared because Derive(0) and Derive(-0) may differ in sign. operator() treats
    // both as 0, so a cached result must equal either one exactly.
    zeroKnown_[i] = std::bit_cast<uint64_t>(zero_[i]) == std::bit_cast<uint64_t>(Derive(-0.0, i));
  }
}

}  // namespace brasko
