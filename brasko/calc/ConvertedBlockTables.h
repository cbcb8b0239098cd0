// The derived stages of the block tables.
//
// Every block lives in four tables at the same slot: BlockGroundTable
// (ground volumes before the block-internal haul), BlockConvertedTable
// (converted volumes before it), BlockAfterHaulTable (converted volumes after
// it) and BlockRemainingTable (what is left after the manual hauls). The two
// operations here rebuild the three derived stages from the ground stage and
// leave the after-haul and remaining stages equal to the converted one, as if
// neither the block-internal haul nor any manual haul had been applied.
#pragma once

#include <cstdint>

namespace brasko {

struct Project;

// For a BlockGroundTable of ground volumes (a block calculation on ground
// meshes, a CSV import of ground volumes): the derived stages are
// reallocated with BlockCapacity empty records, then every block 0 ..
// BlockCount - 1 is converted item by item (items 0 to 19: ground volume ×
// ChangeRateAfterHaul, rounded as a volume) and its totals re-summed. 0.
int32_t DeriveConvertedBlockVolumes(Project& p);

// For a BlockGroundTable that holds converted volumes (a block calculation
// on after-haul meshes, a CSV import of converted volumes): the derived
// stages take the records as they are (totals re-summed), and the ground
// stage is turned back into ground volumes (volume ÷ rate rounded as a
// volume; 0 for an item whose rate is 1e-9 or less) with its totals
// re-summed. 0.
int32_t DeriveGroundBlockVolumes(Project& p);

}  // namespace brasko
