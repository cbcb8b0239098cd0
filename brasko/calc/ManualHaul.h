// The manual inter-block hauls (ブロック間手動運土) and the remaining tables.
//
// BlockRemainingTable, CarryInRemainingTable, CarryOutRemainingTable and
// AccumulationRemainingTable mirror BlockAfterHaulTable, CarryInTable,
// CarryOutTable and AccumulationTable slot for slot and hold what is left
// once the manual hauls have taken and placed their soil; the automatic haul
// works on them. A block calculation, a block-internal haul or a forced
// volume change rebuilds the block rows without the manual hauls, so a
// caller that is about to use the remaining tables brings them up to date
// first with RecomputeManualHaul.
#pragma once

#include <cstdint>

namespace brasko {

struct Project;

// Rebuilds the four remaining tables: every record in use of the base
// tables is copied whole over its remaining twin, then the manual hauls are
// taken out again, section pass by section pass (one pass with section 0
// when no section is registered, else one per distinct registered number
// >= 1, in table order), each record of the pass's section in table order:
// - its source gives up the record's rounded items: a block its cut items
//   1..13 (totals Volume[15] and CutTotal re-summed), a carry-in block its
//   Volume by the record's Volume, an accumulation block its items 1..13
//   (ItemVolume[15] and InitialTotal re-summed);
// - its sink takes them: a block loses the free fill items 16..18 (Volume[19]
//   and FillTotal re-summed), a carry-out block its Volume by the record's
//   Volume, an accumulation block gains the record's cut items 1..13.
// Every value is rounded as a volume before it is added or subtracted. A
// record whose source or sink slot is not in its table, or whose end lies in
// another section, is left out (neither applied nor changed). The records
// themselves are not changed: a record that asks more than is left takes it
// all the same, and the remaining volume goes below zero.
//
// Clears the automatic haul results, which were worked out from the old
// remaining tables. Shows nothing (no progress window, no message).
//
// Returns -1 and changes nothing when ManualHaulOn is not 1 or there is no
// manual haul record; otherwise 0.
int RecomputeManualHaul(Project& p);

}  // namespace brasko
