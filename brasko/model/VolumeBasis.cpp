#include "brasko/model/VolumeBasis.h"

#include "brasko/model/Rounding.h"

namespace brasko {
namespace {

bool After(int32_t stage) { return stage == kAfterInnerHaul; }

}  // namespace

bool IsDerivedVolumeBasis(int32_t stage, int32_t basis) {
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
  if (!IsDerivedVolumeBasis(stage, basis) || item < 0 || item >= kSoilItemSlots) return v;
  const double after = p.SoilLayers.ChangeRateAfterHaul[item];
  const double inHaul = p.SoilLayers.ChangeRateInHaul[item];
  if (!After(stage)) return RoundValue(p, v * inHaul, kVolume);
  if (!(after >= kMinAfterHaulRate)) return 0.0;
  if (basis == kInTransitBasis) return RoundValue(p, v / after * inHaul, kVolume);
  return RoundValue(p, v / after, kVolume);
}

}  // namespace brasko
