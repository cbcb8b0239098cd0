// The converted (換算) stages of the mesh tables.
//
// Every mesh lives in three tables at the same slot: MeshGroundTable holds
// its ground (地山) volumes, MeshConvertedTable the converted volumes before
// the mesh-internal haul, MeshAfterHaulTable the converted volumes after it.
// A converted volume is the ground volume times the item's
// ChangeRateAfterHaul, rounded as a volume. Both operations here leave the
// after-haul stage equal to the converted one, as if no mesh-internal haul
// had been run; that haul changes it afterwards.
#pragma once

#include <cstdint>

namespace brasko {

struct Project;

// Rebuilds MeshConvertedTable and MeshAfterHaulTable from MeshGroundTable:
// both are reallocated with MeshCapacity empty records, then every slot
// listed in MeshIndex (entries 0 .. MeshCount - 1) is converted item by item
// (items 0 to 19) and its totals re-summed (cut: items 1 to 13, fill: items
// 16 to 18, head fields included). Called after every mesh-volume
// calculation and after a CSV import of ground volumes. 0.
int32_t BuildConvertedMeshTables(Project& p);

// The other way, after a CSV import of converted volumes into
// MeshGroundTable: the converted and after-haul stages take the records as
// read, and the ground stage is turned back into ground volumes (volume ÷
// rate, rounded as a volume; 0 for an item whose rate is 1e-9 or less) with
// its totals re-summed. The converted stage keeps the totals it was read
// with. 0.
int32_t DeriveGroundMeshVolumes(Project& p);

// The totals of a volume array: [15] := sum of items 1 to 13, [19] := sum of
// items 16 to 18, and the record's head fields follow. Item 14 carries no
// soil and is not added.
template <class Rec>
void RecomputeMeshTotals(Rec& r) {
  double cut = 0;
  for (int k = 1; k <= 13; ++k) cut += r.Volume[k];
  double fill = 0;
  for (int k = 16; k <= 18; ++k) fill += r.Volume[k];
  r.Volume[15] = cut;
  r.Volume[19] = fill;
  r.CutTotal = cut;
  r.FillTotal = fill;
}

}  // namespace brasko
