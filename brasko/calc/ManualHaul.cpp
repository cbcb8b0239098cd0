/*
 * Keeps the four remaining tables equal to their base tables minus the manual hauls that take
 * part, and runs the manual haul command that trims, applies and prunes those hauls. Every change
 * to a remaining record goes through AddEffect: +1 applies a record and -1 gives it back.
 * ResetRemainingTables first copies the base over the remaining tables, and
 * ManualHaulSectionPasses fixes the order in which records are applied. CalcManualHaul trims each
 * record to what its ends still offer before applying it, then removes stale or spent records and
 * renumbers Order. ReapplyManualHauls rebuilds without trimming, and HaulEnds keeps one haul's two
 * ends so a single step can be checked and put back.
 */
#include "brasko/calc/ManualHaul.h"

#include <algorithm>
#include <vector>

#include "brasko/calc/BlockResultsGuard.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/Tables.h"
#include "brasko/model/ValueLimits.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Progress.h"

namespace brasko {

namespace {

// What an accumulation block offers as a sink: it takes any volume.
constexpr double kAccumulationSinkCapacity = 99999999.0;

// Records in use of a table: its count, never beyond its array.
template <typename Record>
int32_t InUse(const TableArray<Record>& table, int32_t count) {
  // A negative count gives 0, and a count past the array gives the array size. The bound is taken
  // in 64 bits, so the size is compared without narrowing.
  return static_cast<int32_t>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(table.size())));
}

// Copies only as many records as the base has in use and the remaining array can hold. Remaining
// slots beyond that are left as they are.
template <typename Record>
void CopyOver(const TableArray<Record>& base, int32_t baseCount, TableArray<Record>& remaining) {
  const int32_t n = std::min(InUse(base, baseCount), static_cast<int32_t>(remaining.size()));
  std::copy(base.begin(), base.begin() + n, remaining.begin());
}

// Slots of a remaining table that a haul end may name.
int32_t BlockSlots(const Project& p) {
  // A haul end must be a slot in use in both the base and the remaining table, so an index that
  // fits one array but not the other is refused.
  return std::min(InUse(p.BlockAfterHaulTable, p.BlockCount), InUse(p.BlockRemainingTable, p.BlockCount));
}
int32_t CarryInSlots(const Project& p) {
  return std::min(InUse(p.CarryInTable, p.CarryInCount), InUse(p.CarryInRemainingTable, p.CarryInCount));
}
int32_t CarryOutSlots(const Project& p) {
  return std::min(InUse(p.CarryOutTable, p.CarryOutCount), InUse(p.CarryOutRemainingTable, p.CarryOutCount));
}
int32_t AccumulationSlots(const Project& p) {
  return std::min(InUse(p.AccumulationTable, p.AccumulationCount),
                  InUse(p.AccumulationRemainingTable, p.AccumulationCount));
}

// A negative index never exists. The default branch stands for the accumulation kind and for any
// other kind value, and a slot of a different section counts as gone.
bool EndExists(const Project& p, HaulNodeKind kind, int32_t index, int32_t section) {
  if (index < 0) return false;
  switch (kind) {
    case kBlockNode:
      return index < BlockSlots(p) && p.BlockRemainingTable[index].Section == section;
    case kCarryInNode:
      return index < CarryInSlots(p) && p.CarryInRemainingTable[index].Section == section;
    case kCarryOutNode:
      return index < CarryOutSlots(p) && p.CarryOutRemainingTable[index].Section == section;
    default:
      return index < AccumulationSlots(p) && p.AccumulationRemainingTable[index].Section == section;
  }
}

bool IsPass(const Project& p, int32_t section) {
  // The pass list is built again on each call.
  const std::vector<int32_t> passes = ManualHaulSectionPasses(p);
  return std::find(passes.begin(), passes.end(), section) != passes.end();
}

// Adds sign x the record's effect to the remaining tables: sign +1 applies
// the record, -1 gives it back. The ends must exist.
void AddEffect(Project& p, const ManualHaulRecord& rec, double sign) {
  // Each remaining value is rounded before the record's rounded value is added or taken away.
  // Carry blocks change by the record's Volume, while the other kinds change by its items. For
  // example, a remaining sand of 120 with a record item of 30 becomes 90 when applied and 120
  // again when undone.
  auto R = [&](double v) { return RoundValue(p, v, kVolume); };
  const int32_t si = rec.SourceIndex, ti = rec.SinkIndex;

  switch (ManualHaulSourceKind(rec)) {
    case kBlockNode: {
      BlockRecord& b = p.BlockRemainingTable[si];
      double sum = 0;
      for (int k = kSand; k <= kStructure; ++k) {
        b.Volume[k] = R(b.Volume[k]) - sign * R(rec.ItemVolume[k]);
        sum += b.Volume[k];
      }
      // The block's total slot and CutTotal are both re-summed from the changed items, so they
      // stay equal.
      b.Volume[kCutTotal] = sum;
      b.CutTotal = sum;
      break;
    }
    case kCarryInNode: {
      CarryBlockRecord& c = p.CarryInRemainingTable[si];
      c.Volume = R(c.Volume) - sign * R(rec.Volume);
      break;
    }
    default: {
      AccumulationBlockRecord& a = p.AccumulationRemainingTable[si];
      double sum = 0;
      for (int k = kSand; k <= kStructure; ++k) {
        a.ItemVolume[k] = R(a.ItemVolume[k]) - sign * R(rec.ItemVolume[k]);
        sum += a.ItemVolume[k];
      }
      a.ItemVolume[kCutTotal] = sum;
      a.InitialTotal = sum;
      break;
    }
  }

  switch (ManualHaulSinkKind(rec)) {
    case kBlockNode: {
      BlockRecord& b = p.BlockRemainingTable[ti];
      double sum = 0;
      for (int k = kTreadSettlement; k <= kFill; ++k) {
        b.Volume[k] = R(b.Volume[k]) - sign * R(rec.ItemVolume[k]);
        sum += b.Volume[k];
      }
      b.Volume[kFillTotal] = sum;
      b.FillTotal = sum;
      break;
    }
    case kCarryOutNode: {
      CarryBlockRecord& c = p.CarryOutRemainingTable[ti];
      c.Volume = R(c.Volume) - sign * R(rec.Volume);
      break;
    }
    default: {
      // The accumulation block receives the haul's cut items.
      AccumulationBlockRecord& a = p.AccumulationRemainingTable[ti];
      double sum = 0;
      for (int k = kSand; k <= kStructure; ++k) {
        // Only here does the sign add: an accumulation sink gains the cut items, where every other
        // end loses volume.
        a.ItemVolume[k] = R(a.ItemVolume[k]) + sign * R(rec.ItemVolume[k]);
        sum += a.ItemVolume[k];
      }
      a.ItemVolume[kCutTotal] = sum;
      a.InitialTotal = sum;
      break;
    }
  }
}

// The per-item volumes (0..19) the two ends of a record still offer.
void AvailableVolumes(const Project& p, const ManualHaulRecord& rec, double avail[20]) {
  auto R = [&](double v) { return RoundValue(p, v, kVolume); };
  // Slots that neither end fills stay 0, such as slot 14 and, for a carry-in source, the cut items
  // other than sand. Any positive record item in such a slot is trimmed to 0.
  std::fill(avail, avail + 20, 0.0);
  const int32_t si = rec.SourceIndex, ti = rec.SinkIndex;
  switch (ManualHaulSourceKind(rec)) {
    case kBlockNode: {
      const BlockRecord& b = p.BlockRemainingTable[si];
      for (int k = kSand; k <= kStructure; ++k) {
        avail[k] = R(b.Volume[k]);
        avail[kCutTotal] += avail[k];
      }
      break;
    }
    case kCarryInNode:
      // Carry-in soil counts as 土砂.
      avail[kSand] = avail[kCutTotal] = R(p.CarryInRemainingTable[si].Volume);
      break;
    default: {
      const AccumulationBlockRecord& a = p.AccumulationRemainingTable[si];
      for (int k = kSand; k <= kStructure; ++k) {
        avail[k] = R(a.ItemVolume[k]);
        avail[kCutTotal] += avail[k];
      }
      break;
    }
  }
  switch (ManualHaulSinkKind(rec)) {
    case kBlockNode: {
      const BlockRecord& b = p.BlockRemainingTable[ti];
      for (int k = kTreadSettlement; k <= kFill; ++k) {
        avail[k] = R(b.Volume[k]);
        avail[kFillTotal] += avail[k];
      }
      break;
    }
    case kCarryOutNode:
      // All carry-out capacity counts as 盛土.
      avail[kFill] = avail[kFillTotal] = R(p.CarryOutRemainingTable[ti].Volume);
      break;
    default:
      // An accumulation sink always offers this fixed capacity, whatever it already holds.
      avail[kFill] = avail[kFillTotal] = kAccumulationSinkCapacity;
      break;
  }
}

// Brings the larger side of a trimmed record down to its Volume, item by
// item with a running remainder, so the rounded items add up to Volume.
void SplitLargerSide(const Project& p, ManualHaulRecord& rec) {
  auto R = [&](double v) { return RoundValue(p, v, kVolume); };
  // Running remainder: each share is the item's part of what is still to split. For items 20, 20
  // and 40 (total 80) and a Volume of 40, the shares are 10 (rest 30, total 60), then 10 (rest 20,
  // total 40), then 20, adding up to 40. When the total slot equals the sum of the items, the last
  // share is the rounded rest. A total of 0 or less gives shares of 0 and avoids a division by
  // zero.
  auto split = [&](int from, int to, int totalSlot) {
    double rest = rec.Volume;
    double total = rec.ItemVolume[totalSlot];
    double shares[kSoilItemSlots] = {};
    double sum = 0;
    for (int k = from; k <= to; ++k) {
      shares[k] = total > 0 ? R(rec.ItemVolume[k] * rest / total) : 0.0;
      rest -= shares[k];
      total -= rec.ItemVolume[k];
    }
    for (int k = from; k <= to; ++k) {
      rec.ItemVolume[k] = shares[k];
      sum += shares[k];
    }
    rec.ItemVolume[totalSlot] = sum;
  };
  const double cut = rec.ItemVolume[kCutTotal], fill = rec.ItemVolume[kFillTotal];
  if (cut > fill) {
    split(kSand, kStructure, kCutTotal);
    // Slot 14 is cleared only when the cut side was the one scaled down.
    rec.ItemVolume[14] = 0;
  } else if (fill > cut) {
    // When cut and fill are equal, nothing is split.
    split(kTreadSettlement, kFill, kFillTotal);
  }
}

void ItemWorks(const Project& p, ManualHaulRecord& rec) {
  // Works of every slot, totals included, come from volume times the stored Distance. The two
  // total works are then replaced by the sums of the item works.
  for (int k = 0; k <= kFillTotal; ++k) rec.ItemWork[k] = RoundValue(p, rec.ItemVolume[k] * rec.Distance, kWork);
  double cut = 0, fill = 0;
  for (int k = kSand; k <= kStructure; ++k) cut += rec.ItemWork[k];
  for (int k = kTreadSettlement; k <= kFill; ++k) fill += rec.ItemWork[k];
  rec.ItemWork[kCutTotal] = cut;
  rec.ItemWork[kFillTotal] = fill;
}

// Stale means an end is gone from the section. Spent means the volume fell below 1e-7. Both mark
// the record for removal.
enum class Visit { Applied, Stale, Spent };

// One record of CalcManualHaul's pass: check, trim, apply.
Visit TrimAndApply(Project& p, ManualHaulRecord& rec, int32_t section) {
  auto R = [&](double v) { return RoundValue(p, v, kVolume); };
  if (!EndExists(p, ManualHaulSourceKind(rec), rec.SourceIndex, section) ||
      !EndExists(p, ManualHaulSinkKind(rec), rec.SinkIndex, section))
    return Visit::Stale;

  double avail[20];
  AvailableVolumes(p, rec, avail);
  bool trimmed = false;
  // The two total slots are compared too, so a record's cut or fill total is capped by what the
  // ends offer in total.
  for (int k = 0; k < 20; ++k) {
    if (R(rec.ItemVolume[k]) > avail[k]) {
      rec.ItemVolume[k] = avail[k];
      trimmed = true;
    }
  }
  if (trimmed) {
    double cut = 0, fill = 0;
    for (int k = kSand; k <= kStructure; ++k) cut += R(rec.ItemVolume[k]);
    for (int k = kTreadSettlement; k <= kFill; ++k) fill += R(rec.ItemVolume[k]);
    rec.ItemVolume[kCutTotal] = cut;
    rec.ItemVolume[kFillTotal] = fill;
    // Example: a record asks 50 sand, and its fill item 18 is 50, but the source block offers only
    // 30 sand. Sand and the cut total become 30, fill stays 50, and Volume becomes 30.
    // SplitLargerSide then brings fill item 18 down to 30.
    rec.Volume = cut < fill ? cut : fill;
    rec.Work = RoundValue(p, rec.Volume * rec.Distance, kWork);
  }
  // This also removes an untrimmed record whose stored Volume is below 1e-7.
  if (rec.Volume < 1e-7) return Visit::Spent;
  if (trimmed) {
    SplitLargerSide(p, rec);
    ItemWorks(p, rec);
  }
  // Applied at once, so later records in the pass are trimmed against what this one left.
  AddEffect(p, rec, +1.0);
  return Visit::Applied;
}

}  // namespace

std::vector<int32_t> ManualHaulSectionPasses(const Project& p) {
  // Numbers below 1 and repeated numbers are skipped. If every registered number is below 1, the
  // list is empty and no record takes part.
  const int32_t count = std::clamp<int32_t>(p.SectionCount, 0, kSectionSlots);
  if (count == 0) return {0};
  std::vector<int32_t> passes;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t s = p.SectionTable[k].SectionNumber;
    if (s < 1 || std::find(passes.begin(), passes.end(), s) != passes.end()) continue;
    passes.push_back(s);
  }
  return passes;
}

bool ManualHaulEndsExist(const Project& p, const ManualHaulRecord& record) {
  return EndExists(p, ManualHaulSourceKind(record), record.SourceIndex, record.Section) &&
         EndExists(p, ManualHaulSinkKind(record), record.SinkIndex, record.Section);
}

bool ManualHaulTakesPart(const Project& p, const ManualHaulRecord& record) {
  return IsPass(p, record.Section) && ManualHaulEndsExist(p, record);
}

int ApplyManualHaul(Project& p, int32_t index) {
  // Both the index check and the take-part check come before any change, so -1 always leaves the
  // tables untouched.
  if (index < 0 || index >= InUse(p.ManualHaulTable, p.ManualHaulCount)) return -1;
  const ManualHaulRecord& rec = p.ManualHaulTable[index];
  if (!ManualHaulTakesPart(p, rec)) return -1;
  AddEffect(p, rec, +1.0);
  return 0;
}

int UndoManualHaul(Project& p, int32_t index) {
  if (index < 0 || index >= InUse(p.ManualHaulTable, p.ManualHaulCount)) return -1;
  const ManualHaulRecord& rec = p.ManualHaulTable[index];
  if (!ManualHaulTakesPart(p, rec)) return -1;
  // Giving back is allowed only for a record that takes part now, because only such a record was
  // applied by a rebuild.
  AddEffect(p, rec, -1.0);
  return 0;
}

HaulEnds::End HaulEnds::Keep(const Project& p, HaulNodeKind kind, int32_t slot, int32_t section) {
  End end;
  // An end that is gone keeps slot -1, and PutBack and FindUnusable skip it.
  if (!EndExists(p, kind, slot, section)) return end;
  end.kind = kind;
  end.slot = slot;
  switch (kind) {
    case kBlockNode: end.block = p.BlockRemainingTable[slot]; break;
    case kCarryInNode: end.carry = p.CarryInRemainingTable[slot]; break;
    case kCarryOutNode: end.carry = p.CarryOutRemainingTable[slot]; break;
    default: end.accumulation = p.AccumulationRemainingTable[slot]; break;
  }
  return end;
}

// Both ends are copied from the same state before any change, so a haul whose source and sink are
// one slot puts back the same record twice.
HaulEnds::HaulEnds(const Project& p, const ManualHaulRecord& haul)
    : source_(Keep(p, ManualHaulSourceKind(haul), haul.SourceIndex, haul.Section)),
      sink_(Keep(p, ManualHaulSinkKind(haul), haul.SinkIndex, haul.Section)) {}

// The record checked is the one now in the table at the kept slot, not the kept copy.
std::string HaulEnds::FindUnusable(const Project& p, const End& end) {
  if (end.slot < 0) return std::string();
  switch (end.kind) {
    case kBlockNode: return FindUnusableRemainingBlock(p.BlockRemainingTable[end.slot]);
    case kCarryInNode: return FindUnusableRemainingCarry(p.CarryInRemainingTable[end.slot], end.slot, true);
    case kCarryOutNode: return FindUnusableRemainingCarry(p.CarryOutRemainingTable[end.slot], end.slot, false);
    default: return FindUnusableRemainingAccumulation(p.AccumulationRemainingTable[end.slot], end.slot);
  }
}

std::string HaulEnds::FindUnusable(const Project& p, int32_t slot) const {
  if (slot >= 0 && slot < InUse(p.ManualHaulTable, p.ManualHaulCount))
    if (std::string line = FindUnusableManualHaul(p.ManualHaulTable[slot], slot); !line.empty()) return line;
  if (std::string line = FindUnusable(p, source_); !line.empty()) return line;
  return FindUnusable(p, sink_);
}

void HaulEnds::PutBack(Project& p, const End& end) {
  if (end.slot < 0) return;
  switch (end.kind) {
    case kBlockNode: p.BlockRemainingTable[end.slot] = end.block; break;
    case kCarryInNode: p.CarryInRemainingTable[end.slot] = end.carry; break;
    case kCarryOutNode: p.CarryOutRemainingTable[end.slot] = end.carry; break;
    default: p.AccumulationRemainingTable[end.slot] = end.accumulation; break;
  }
}

void HaulEnds::PutBack(Project& p) const {
  PutBack(p, source_);
  PutBack(p, sink_);
}

void ResetRemainingTables(Project& p) {
  CopyOver(p.BlockAfterHaulTable, p.BlockCount, p.BlockRemainingTable);
  CopyOver(p.CarryInTable, p.CarryInCount, p.CarryInRemainingTable);
  CopyOver(p.CarryOutTable, p.CarryOutCount, p.CarryOutRemainingTable);
  CopyOver(p.AccumulationTable, p.AccumulationCount, p.AccumulationRemainingTable);
}

int CalcManualHaul(Project& p) {
  // Taken before the ManualHaulOn test but used only after it.
  const int32_t records = InUse(p.ManualHaulTable, p.ManualHaulCount);
  if (p.Calc.ManualHaulOn != 1) return -1;
  if (records == 0) {
    // Nothing is moved by hand: what is left is the whole base. This also
    // gives back the soil of hauls that were removed with their carry or
    // accumulation block.
    ResetRemainingTables(p);
    return -1;
  }

  // A record's work is its volume times its stored distance, and what it
  // takes out may leave a remaining block beyond the file's limit when the
  // file held values near it: such a run is undone.
  BlockResultsGuard guard(p, kRemainingTables | kManualHaulTable);
  int32_t staleRemoved = 0;
  {
    // The scope ends before AcceptOrRestore, so the progress window is gone before any box is
    // shown.
    platform::ProgressScope progress(kManualHaulProgressText);
    p.AutoHaulCount = 0;
    ResetRemainingTables(p);

    std::vector<char> marked(static_cast<std::size_t>(records), 0);
    for (const int32_t s : ManualHaulSectionPasses(p)) {
      for (int32_t r = 0; r < records; ++r) {
        ManualHaulRecord& rec = p.ManualHaulTable[r];
        // Section numbers in the passes are distinct, so each record is visited at most once. A
        // record of a section outside the passes is never marked.
        if (rec.Section != s) continue;
        const Visit v = TrimAndApply(p, rec, s);
        if (v == Visit::Applied) continue;
        marked[r] = 1;
        if (v == Visit::Stale) ++staleRemoved;
      }
    }

    if (std::find(marked.begin(), marked.end(), 1) != marked.end()) {
      int32_t kept = 0;
      for (int32_t r = 0; r < records; ++r) {
        if (marked[r]) continue;
        // The record is copied before it is written, and kept never passes r, so no unread record
        // is overwritten.
        ManualHaulRecord rec = p.ManualHaulTable[r];
        if (kept == 0) {
          rec.Order = 1;
        } else {
          const ManualHaulRecord& before = p.ManualHaulTable[kept - 1];
          // `before` is the kept record already renumbered. For kept records with (section, group)
          // of (1,A), (1,A), (1,B) and (2,B), the orders are 1, 2, 1, 1.
          rec.Order = (before.Section != rec.Section || before.Group != rec.Group) ? 1 : before.Order + 1;
        }
        p.ManualHaulTable[kept++] = rec;
      }
      // Slots freed by removal are reset to default records.
      for (int32_t r = kept; r < records; ++r) p.ManualHaulTable[r] = ManualHaulRecord{};
      p.ManualHaulCount = kept;
    }
  }
  // A run that was undone returns before the stale-removal message, so that box is never shown for
  // it.
  if (!guard.AcceptOrRestore(p, "手動運土計算")) return kRunUndone;
  if (staleRemoved > 0) {
    platform::ShowMessage(platform::Format(kManualHaulStaleRemovedFormat, staleRemoved), platform::kCaptionNotice,
                          platform::MsgButtons::Ok, platform::MsgIcon::Information);
  }
  return 0;
}

int ReapplyManualHauls(Project& p) {
  const int32_t records = InUse(p.ManualHaulTable, p.ManualHaulCount);
  // The ManualHaulOn test comes before the reset, so -1 here changes nothing.
  if (p.Calc.ManualHaulOn != 1) return -1;
  // With no record this leaves the whole base: it also gives back the soil
  // of hauls that were removed with their carry or accumulation block.
  ResetRemainingTables(p);
  if (records == 0) return -1;
  for (const int32_t s : ManualHaulSectionPasses(p)) {
    for (int32_t r = 0; r < records; ++r) {
      const ManualHaulRecord& rec = p.ManualHaulTable[r];
      // Matching the pass section and checking that both ends exist is the same test as
      // ManualHaulTakesPart. Records are not trimmed here, so a remaining volume may go below
      // zero.
      if (rec.Section != s || !ManualHaulEndsExist(p, rec)) continue;
      AddEffect(p, rec, +1.0);
    }
  }
  return 0;
}

int RecomputeManualHaul(Project& p) {
  const int result = ReapplyManualHauls(p);
  // The automatic haul count is cleared only when the hauls were applied. With ManualHaulOn not 1,
  // or with no record, it is left as it is.
  if (result == 0) p.AutoHaulCount = 0;
  return result;
}

}  // namespace brasko
