/*
 * Lists, edits and removes the manual-haul records of a Project, and helps place new ones. Every
 * reader walks only the first RecordsInUse slots of ManualHaulTable. Each removal runs
 * UndoManualHaul before DeleteManualHaul, so the soil goes back before the slot goes. The bulk
 * removals share RemoveMatching, whose BlockResultsGuard decides whether the changed tables stand;
 * the single removal instead holds a HaulEnds to put the ends back. The group listing depends on
 * the (Section, Group, Order) order that MoveManualHaulIntoOrder restores.
 */
#include "brasko/calc/ManualHaulGroups.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "brasko/calc/BlockResultsGuard.h"
#include "brasko/calc/ManualHaul.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"

namespace brasko {

namespace {

int32_t RecordsInUse(const Project& p) {
  // A stored count outside the table is bounded: a count of 12 with 10 slots gives 10, and -3
  // gives 0.
  return std::clamp<int32_t>(p.ManualHaulCount, 0, int32_t(p.ManualHaulTable.size()));
}

void Refuse(const char* text) {
  platform::ShowMessage(text, platform::kCaptionError, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

// Gives back and removes, from the last record to the first, every record
// that `match` accepts. What is given back to ends near the file's limit can
// leave it: such a deletion is undone (-1).
template <class Match>
int32_t RemoveMatching(Project& p, Match match) {
  const BlockResultsGuard guard(p, kRemainingTables | kManualHaulTable);
  int32_t removed = 0;
  // Walking back from the last slot means a deletion can only disturb slots already visited, so
  // each lower index still names the record it did before.
  for (int32_t i = RecordsInUse(p) - 1; i >= 0; --i) {
    if (!match(p.ManualHaulTable[i])) continue;
    UndoManualHaul(p, i);  // -1 for a record that never took part: nothing to give back
    DeleteManualHaul(p, i);
    ++removed;
  }
  p.AutoHaulCount = 0;
  // On refusal the function returns before ModifiedFlag is set, and the guard's outcome decides
  // what the tables hold.
  if (!guard.AcceptOrRestore(p, kManualHaulDeletionStep, kEditBeyondTheFileFormat)) return -1;
  p.ModifiedFlag = 1;
  return removed;
}

// Tuples compare element by element, so Section decides first, then Group, then Order.
auto Key(const ManualHaulRecord& r) { return std::make_tuple(r.Section, r.Group, r.Order); }

}  // namespace

std::vector<int32_t> ManualHaulGroupList(const Project& p, int32_t section) {
  std::vector<int32_t> groups;
  int32_t last = 0;
  for (int32_t i = 0, n = RecordsInUse(p); i < n; ++i) {
    const ManualHaulRecord& r = p.ManualHaulTable[i];
    // Because the table is in key order, `last` filters out repeats: groups 1,1,2,2,5 give
    // [1,2,5]. A group of 0 or below is never listed, since `last` starts at 0.
    if (r.Section != section || r.Group <= last) continue;
    groups.push_back(r.Group);
    last = r.Group;
  }
  return groups;
}

void NormaliseHaulLayerSettings(Project& p) {
  if (p.HaulDistributionMethod != 0) p.HaulDistributionMethod = 1;
  for (int n = 1; n <= kHaulLayerCount; ++n) {
    int32_t& s = p.HaulLayerSwitches[n - 1];
    if (s != 0) s = 1;
    // Switch n-1 belongs to layer n, so only the first switch is kept regardless of ItemUsed.
    if (n >= 2 && p.SoilLayers.ItemUsed[n] != 1) s = 0;
  }
  if (p.HaulLayerSelect != 0) p.HaulLayerSelect = 1;
}

bool ParseHaulGroupText(std::string_view text, int32_t& group) {
  int32_t v = 0;
  if (!platform::ParseInt32(text, v) || v < 1) return false;
  group = v;
  return true;
}

int StoreHaulGroupSettings(Project& p, const HaulGroupSettings& s) {
  // The check is true only when every switch is 0.
  if (s.LayerSelect == 1 && std::none_of(std::begin(s.Switches), std::end(s.Switches), [](int32_t v) { return v != 0; })) {
    Refuse(kHaulLayerRequiredMessage);
    return -1;
  }
  if (s.Group < 1) {
    Refuse(kHaulGroupPositiveMessage);
    return -1;
  }
  bool viewChanged = false;
  p.HaulDistributionMethod = s.Method;
  // A new group sets ModifiedFlag, but a change of the selection or of a switch only asks for a
  // redraw. While the selection is off, the switches keep their old values.
  if (s.Group != p.ViewState.DisplayHaulGroup) {
    p.ViewState.DisplayHaulGroup = s.Group;
    p.ModifiedFlag = 1;
    viewChanged = true;
  }
  if (s.LayerSelect != p.HaulLayerSelect) {
    p.HaulLayerSelect = s.LayerSelect;
    viewChanged = true;
  }
  if (p.HaulLayerSelect == 1) {
    for (int k = 0; k < kHaulLayerCount; ++k) {
      const int32_t v = s.Switches[k] != 0 ? 1 : 0;
      if (v != p.HaulLayerSwitches[k]) viewChanged = true;
      p.HaulLayerSwitches[k] = v;
    }
  }
  return viewChanged ? 1 : 0;
}

int32_t DeleteAllManualHauls(Project& p) {
  const int32_t removed = RecordsInUse(p);
  for (int32_t i = 0; i < removed; ++i) p.ManualHaulTable[i] = ManualHaulRecord{};
  p.ManualHaulCount = 0;
  // The remaining tables are rebuilt whole rather than given back record by record, so this path
  // has no guard and cannot return -1.
  ResetRemainingTables(p);
  p.ModifiedFlag = 1;
  p.AutoHaulCount = 0;
  return removed;
}

int32_t DeleteManualHaulsOfSection(Project& p, int32_t section) {
  return RemoveMatching(p, [&](const ManualHaulRecord& r) { return r.Section == section; });
}

int32_t DeleteManualHaulGroup(Project& p, int32_t section, int32_t group) {
  return RemoveMatching(p, [&](const ManualHaulRecord& r) { return r.Section == section && r.Group == group; });
}

int32_t DeleteManualHaulAt(Project& p, int32_t index) {
  if (index < 0 || index >= RecordsInUse(p)) return 0;
  const int32_t section = p.ManualHaulTable[index].Section;
  const int32_t group = p.ManualHaulTable[index].Group;
  // What is given back to ends near the file's limit can leave it: then the
  // haul stays.
  const HaulEnds ends(p, p.ManualHaulTable[index]);
  UndoManualHaul(p, index);
  if (const std::string problem = ends.FindUnusable(p); !problem.empty()) {
    ends.PutBack(p);
    ShowResultBeyondTheFile(kEditBeyondTheFileFormat, kManualHaulDeletionStep, problem);
    return -1;
  }
  DeleteManualHaul(p, index);
  // The records that follow the deleted one are its group's later Orders, because the table is in
  // key order: Orders 1,2,3,4 with 2 deleted become 1,2,3.
  for (int32_t i = index, n = RecordsInUse(p); i < n; ++i) {
    ManualHaulRecord& r = p.ManualHaulTable[i];
    if (r.Section != section || r.Group != group) break;
    --r.Order;
  }
  p.AutoHaulCount = 0;
  p.ModifiedFlag = 1;
  return 1;
}

int32_t NextManualHaulOrder(const Project& p, int32_t section, int32_t group) {
  int32_t largest = 0;
  for (int32_t i = 0, n = RecordsInUse(p); i < n; ++i) {
    const ManualHaulRecord& r = p.ManualHaulTable[i];
    if (r.Section == section && r.Group == group) largest = std::max(largest, r.Order);
  }
  // For example, Orders 1 and 3 give 4.
  return largest + 1;
}

int32_t FindSameManualHaul(const Project& p, const ManualHaulRecord& record, int32_t except) {
  for (int32_t i = 0, n = RecordsInUse(p); i < n; ++i) {
    // Passing the slot being edited skips the record's own slot; passing -1 checks every slot.
    if (i == except) continue;
    const ManualHaulRecord& r = p.ManualHaulTable[i];
    if (r.Section == record.Section && r.Group == record.Group &&
        ManualHaulSourceKind(r) == ManualHaulSourceKind(record) && r.SourceIndex == record.SourceIndex &&
        ManualHaulSinkKind(r) == ManualHaulSinkKind(record) && r.SinkIndex == record.SinkIndex)
      return i;
  }
  return -1;
}

int32_t MoveManualHaulIntoOrder(Project& p, int32_t index) {
  if (index < 0 || index >= RecordsInUse(p)) return index;
  const ManualHaulRecord moving = p.ManualHaulTable[index];
  int32_t j = index;
  // The comparison is strictly greater-than, so a record with an equal key stays ahead of the
  // moved one. For example, keys (1,1,1),(1,1,3),(1,1,2) move the last record to slot 1.
  while (j > 0 && Key(p.ManualHaulTable[j - 1]) > Key(moving)) {
    p.ManualHaulTable[j] = p.ManualHaulTable[j - 1];
    --j;
  }
  p.ManualHaulTable[j] = moving;
  return j;
}

}  // namespace brasko
