// The manual inter-block hauls (ブロック間手動運土) and the remaining tables.
//
// A manual haul takes soil from a source (a block with cut, a carry-in block
// 搬入 or an accumulation block 集積) to a sink (a block with fill, a
// carry-out block 搬出 or an accumulation block) inside one construction
// section. BlockRemainingTable, CarryInRemainingTable, CarryOutRemainingTable
// and AccumulationRemainingTable mirror BlockAfterHaulTable, CarryInTable,
// CarryOutTable and AccumulationTable slot for slot and hold what is left
// once the manual hauls have taken and placed their soil; the automatic haul
// works on them.
//
// The rule every operation here keeps: each remaining record equals its base
// record minus the effect of every manual haul record that takes part
// (ManualHaulTakesPart). A block calculation, a block-internal haul or a
// forced volume change rebuilds the block rows without the manual hauls, so a
// caller that is about to use the remaining tables brings them up to date
// first with RecomputeManualHaul.
//
// The effect of one record (R is RoundValue with the volume kind; every
// remaining value is rounded before the record's rounded value is added or
// taken away, and the totals are re-summed from the items):
// - a block source gives its cut items 1..13 (Volume[15] and CutTotal
//   re-summed), a carry-in source its Volume by the record's Volume, an
//   accumulation source its items 1..13 (ItemVolume[15] and InitialTotal
//   re-summed);
// - a block sink loses free fill items 16..18 (Volume[19] and FillTotal
//   re-summed), a carry-out sink its Volume by the record's Volume, an
//   accumulation sink gains the record's cut items 1..13 with their soil
//   classes.
// Nothing is clamped: a record that asks more than is left takes it all the
// same and the remaining volume goes below zero until CalcManualHaul trims
// the record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brasko/model/Records.h"

namespace brasko {

struct Project;
struct ManualHaulRecord;

// The progress text of the manual haul calculation.
inline constexpr const char* kManualHaulProgressText = "手動運土の計算中です";
// Shown (caption ﾒｯｾｰｼﾞ) by CalcManualHaul when it removed records whose
// source or sink no longer exists in their section; %d is how many.
inline constexpr const char* kManualHaulStaleRemovedFormat =
    "運土元または運土先が見つからない手動運土を%d件削除しました。";

// The section numbers the manual haul runs over, in order: {0} when no
// section is registered, else each distinct registered number >= 1 in
// SectionTable slot order.
std::vector<int32_t> ManualHaulSectionPasses(const Project& p);

// Whether the record's ends are slots in use of their remaining tables
// (0 <= index < count) whose Section equals the record's Section.
bool ManualHaulEndsExist(const Project& p, const ManualHaulRecord& record);

// Whether the record takes part in the manual haul: its Section is one of
// ManualHaulSectionPasses and its ends exist. A record of an unregistered
// section (or of section 0 while sections are registered) stays in the
// table without taking part; one whose end is gone is stale and is removed
// by the next CalcManualHaul.
bool ManualHaulTakesPart(const Project& p, const ManualHaulRecord& record);

// Takes the record at `index` of ManualHaulTable out of its source and puts
// it into its sink in the remaining tables. 0; -1 with nothing changed when
// index is not a record in use or the record does not take part.
int ApplyManualHaul(Project& p, int32_t index);

// Exactly the reverse of ApplyManualHaul (the record's items are given back
// to the source and taken back from the sink, totals re-summed). 0; -1 with
// nothing changed when index is not a record in use or the record does not
// take part (it never was applied).
int UndoManualHaul(Project& p, int32_t index);

// The two remaining records one manual haul changes, its source's and its
// sink's, kept whole: a step over that one haul (entered, corrected, given
// back) is checked against what the project file can hold and undone by
// them, without a copy of the tables. An end the haul does not take part
// with (gone, or of another section) is not kept: applying or giving back
// the haul does not touch it.
class HaulEnds {
 public:
  HaulEnds(const Project& p, const ManualHaulRecord& haul);

  // The line naming the first of the two records, as they stand now, or of
  // manual haul `slot` when it is 0 or more, that holds a value the file
  // cannot hold (FindUnusableRemainingBlock ...), or "".
  std::string FindUnusable(const Project& p, int32_t slot = -1) const;
  // Puts both records back as they were kept.
  void PutBack(Project& p) const;

 private:
  struct End {
    HaulNodeKind kind = kBlockNode;
    int32_t slot = -1;  // -1: not kept
    BlockRecord block;
    CarryBlockRecord carry;
    AccumulationBlockRecord accumulation;
  };
  static End Keep(const Project& p, HaulNodeKind kind, int32_t slot, int32_t section);
  static std::string FindUnusable(const Project& p, const End& end);
  static void PutBack(Project& p, const End& end);
  End source_, sink_;
};

// The calculation command 手動運土計算. Returns -1 at once, with no message
// and no change, when ManualHaulOn is not 1. With ManualHaulTable empty it
// returns -1 with no message after copying every base record over its
// remaining twin (nothing is moved by hand, so nothing is taken out; this
// also gives back the soil of hauls removed with their carry block).
// Otherwise, with kManualHaulProgressText in the progress window:
// 1. the automatic haul results are cleared and every base record is copied
//    whole over its remaining twin;
// 2. section pass by section pass, each record of the pass's section in
//    table order is checked: a record whose source or sink no longer exists
//    in the section is marked; otherwise its items are trimmed to what its
//    ends still offer (a block source its rounded cut items, a carry-in
//    source its rounded Volume as item 1, an accumulation source its
//    rounded items; a block sink its rounded fill items, a carry-out sink
//    its rounded Volume as item 18, an accumulation sink 99999999.0 as item
//    18). A trimmed record gets new totals, Volume (the smaller of cut and
//    fill total) and Work; with Volume below 1e-7 it is marked; otherwise
//    its larger side is scaled down to Volume with a running remainder, and
//    its item works are recomputed from the stored Distance. Then it is
//    applied, so a later record gets what the earlier ones left;
// 3. when any record was marked, the marked ones are removed (the others
//    keep their order) and the Order of every kept record is renumbered:
//    1 at the first record and wherever Section or Group changes from the
//    kept record before, else one more than that record's.
// Records of sections outside the passes are neither applied nor removed.
// After the progress window is hidden, when records were removed because
// an end no longer exists, kManualHaulStaleRemovedFormat tells how many.
// Returns 0. Every index into ManualHaulTable held by a caller is void
// afterwards.
// A run whose results the project file could not hold is undone whole, with
// its box, and returns kRunUndone (BlockResultsGuard.h).
int CalcManualHaul(Project& p);

// Rebuilds the four remaining tables without touching the records: every
// base record in use is copied over its remaining twin, then every record
// that takes part is applied, pass by pass in table order. A record that
// asks more than is left takes it all the same. Clears the automatic haul
// results, which were worked out from the old remaining tables. Shows
// nothing. Used by the calculations that rebuild the base tables and by the
// automatic haul before it starts.
//
// Returns -1 and changes nothing when ManualHaulOn is not 1. With no manual
// haul record it resets the remaining tables to their base (nothing is
// applied) and returns -1. Otherwise 0.
int RecomputeManualHaul(Project& p);

// The remaining-table half of RecomputeManualHaul, for callers that keep
// the automatic haul results (a CSV import remaps their references to the
// same blocks instead): the same results, the automatic haul untouched.
int ReapplyManualHauls(Project& p);

// Every base record in use copied whole over its remaining twin (the
// remaining tables as they are with no manual haul).
void ResetRemainingTables(Project& p);

}  // namespace brasko
