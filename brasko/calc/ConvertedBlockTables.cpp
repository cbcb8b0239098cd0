#include "brasko/calc/ConvertedBlockTables.h"

#include <algorithm>
#include <cstddef>

#include "brasko/calc/ConvertedTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"

namespace brasko {
namespace {

// `slots` empty records: the stage's own storage cleared when it has that
// many already (a run after the first), else fresh storage, zero already,
// of which only the slots written after cost.
void EmptyStage(TableArray<BlockRecord>& stage, std::size_t slots) {
  if (stage.size() == slots) {
    std::fill(stage.begin(), stage.end(), BlockRecord{});
  } else {
    stage = TableArray<BlockRecord>(slots);
  }
}

// Converted, after-haul and remaining stages of BlockCapacity empty records
// each; returns the blocks that every stage can hold.
std::size_t ReallocateDerivedStages(Project& p) {
  const std::size_t slots = p.BlockCapacity > 0 ? std::size_t(p.BlockCapacity) : 0;
  EmptyStage(p.BlockConvertedTable, slots);
  EmptyStage(p.BlockAfterHaulTable, slots);
  EmptyStage(p.BlockRemainingTable, slots);
  const std::size_t count = p.BlockCount > 0 ? std::size_t(p.BlockCount) : 0;
  return std::min({count, slots, p.BlockGroundTable.size()});
}

void SetDerivedStages(Project& p, std::size_t s, const BlockRecord& converted) {
  p.BlockConvertedTable[s] = converted;
  p.BlockAfterHaulTable[s] = converted;
  p.BlockRemainingTable[s] = converted;
}

}  // namespace

int32_t DeriveConvertedBlockVolumes(Project& p) {
  const std::size_t n = ReallocateDerivedStages(p);
  const double* rate = p.SoilLayers.ChangeRateAfterHaul;
  for (std::size_t s = 0; s < n; ++s) {
    BlockRecord& g = p.BlockGroundTable[s];
    BlockRecord c = g;
    for (int item = 0; item <= 19; ++item) c.Volume[item] = RoundValue(p, g.Volume[item] * rate[item], kVolume);
    RecomputeMeshTotals(g);
    RecomputeMeshTotals(c);
    SetDerivedStages(p, s, c);
  }
  return 0;
}

int32_t DeriveGroundBlockVolumes(Project& p) {
  const std::size_t n = ReallocateDerivedStages(p);
  const double* rate = p.SoilLayers.ChangeRateAfterHaul;
  for (std::size_t s = 0; s < n; ++s) {
    BlockRecord& g = p.BlockGroundTable[s];
    BlockRecord c = g;
    for (int item = 0; item <= 19; ++item)
      g.Volume[item] = rate[item] > 1e-9 ? RoundValue(p, c.Volume[item] / rate[item], kVolume) : 0.0;
    RecomputeMeshTotals(g);
    RecomputeMeshTotals(c);
    SetDerivedStages(p, s, c);
  }
  return 0;
}

}  // namespace brasko
