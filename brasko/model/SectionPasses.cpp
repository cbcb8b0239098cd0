/*
 * Gives the section numbers that lists and CSV files are written for, and tests a number against
 * the registered sections. Also stages haul records so an import can move or drop their ends
 * before the project sees them. StagedHauls copies each haul table up to its count, and Follow
 * rewrites ends through the caller's slot map, compacting away hauls with a gone end. CommitTo
 * then writes the copies and counts back.
 */
#include "brasko/model/SectionPasses.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "brasko/model/Tables.h"

namespace brasko {

namespace {

// A negative count reads as no sections, and a count past the fixed table reads as its size.
int32_t SectionSlotsInUse(const Project& p) { return std::clamp(p.SectionCount, int32_t{0}, kSectionSlots); }

// Moves one end; false when its block is gone.
bool FollowEnd(int32_t& slot, bool refersToTable, const std::function<int32_t(int32_t)>& newSlot) {
  // An end that refers to another table is left as it is and never drops the haul.
  if (!refersToTable) return true;
  const int32_t moved = newSlot(slot);
  if (moved < 0) return false;
  slot = moved;
  return true;
}

// Keeps the records for which keep(record) is true, in order; the slots
// freed at the end are cleared. Returns how many were removed.
template <class Records, class Keep>
int32_t KeepRecords(Records& table, int32_t& count, Keep keep) {
  // The count is clamped to the vector, whose size RecordsInUse already set to the clamped count.
  const int32_t n = std::clamp<int32_t>(count, 0, int32_t(table.size()));
  int32_t kept = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (!keep(table[std::size_t(i)])) continue;
    // Compacts in place and keeps the order. For example, with A, B, C and B dropped, C moves to
    // slot 1, slot 2 is cleared, the count becomes 2 and 1 is returned.
    if (kept != i) table[std::size_t(kept)] = table[std::size_t(i)];
    ++kept;
  }
  for (int32_t i = kept; i < n; ++i) table[std::size_t(i)] = typename Records::value_type{};
  count = kept;
  return n - kept;
}

}  // namespace

std::vector<int32_t> CsvSectionPasses(const Project& p) {
  const int32_t n = SectionSlotsInUse(p);
  // The single pass 0 stands for the whole project when no section is registered.
  if (n == 0) return {0};
  std::vector<int32_t> passes;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t s = p.SectionTable[k].SectionNumber;
    if (s < 1) continue;
    if (std::find(passes.begin(), passes.end(), s) != passes.end()) continue;
    passes.push_back(s);
  }
  return passes;
}

bool IsRegisteredSection(const Project& p, int32_t section) {
  const int32_t n = SectionSlotsInUse(p);
  // Once any section is registered, 0 is accepted only if some slot carries it.
  if (n == 0) return section == 0;
  for (int32_t k = 0; k < n; ++k)
    if (p.SectionTable[k].SectionNumber == section) return true;
  return false;
}

namespace {

// The first `count` records of a table (never more than it holds).
template <class Table>
std::vector<typename Table::value_type> RecordsInUse(const Table& table, int32_t count) {
  const std::size_t n = std::size_t(std::clamp<int32_t>(count, 0, int32_t(table.size())));
  return std::vector<typename Table::value_type>(table.begin(), table.begin() + std::ptrdiff_t(n));
}

// Writes the staged records over the first slots of the table.
template <class Rec, class Table>
void WriteBack(const std::vector<Rec>& staged, Table& table) {
  // Follow keeps each vector's size and zeroes the slots it frees, so writing back also clears the
  // project's slots past the new count.
  std::copy_n(staged.begin(), std::min(staged.size(), table.size()), table.begin());
}

}  // namespace

StagedHauls::StagedHauls(const Project& p)
    : Manual(RecordsInUse(p.ManualHaulTable, p.ManualHaulCount)),
      ManualCount(p.ManualHaulCount),
      Auto(RecordsInUse(p.AutoHaulTable, p.AutoHaulCount)),
      AutoCount(p.AutoHaulCount) {}

int32_t StagedHauls::Follow(HaulNodeKind kind, const std::function<int32_t(int32_t)>& newSlot) {
  int32_t removed = KeepRecords(Manual, ManualCount, [&](ManualHaulRecord& h) {
    // Both FollowEnd calls run before their results are combined, so each end that refers to the
    // table is moved.
    const bool source = FollowEnd(h.SourceIndex, ManualHaulSourceKind(h) == kind, newSlot);
    const bool sink = FollowEnd(h.SinkIndex, ManualHaulSinkKind(h) == kind, newSlot);
    return source && sink;
  });
  removed += KeepRecords(Auto, AutoCount, [&](AutoHaulRecord& h) {
    const bool source = FollowEnd(h.SourceIndex, h.SourceKind == kind, newSlot);
    const bool sink = FollowEnd(h.SinkIndex, h.SinkKind == kind, newSlot);
    return source && sink;
  });
  // The total covers both tables.
  return removed;
}

void StagedHauls::CommitTo(Project& p) const {
  WriteBack(Manual, p.ManualHaulTable);
  p.ManualHaulCount = ManualCount;
  // The capacity is reset to the slots the table holds.
  p.ManualHaulCapacity = int32_t(p.ManualHaulTable.size());
  WriteBack(Auto, p.AutoHaulTable);
  p.AutoHaulCount = AutoCount;
  p.AutoHaulCapacity = int32_t(p.AutoHaulTable.size());
}

}  // namespace brasko
