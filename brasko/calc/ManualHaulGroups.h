// Manual-haul groups (運土ｸﾞﾙｰﾌﾟ), the haul layer settings, and the ways
// manual hauls are removed: all at once, by section, by group, or one by one
// from the plan view. Every removal gives the hauls' soil back to the
// remaining tables, so those always equal the base tables minus the hauls
// that are left.
//
// ManualHaulTable is kept in ascending order of (Section, Group, Order); the
// group list relies on it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace brasko {

struct Project;
struct ManualHaulRecord;

inline constexpr const char* kHaulGroupPositiveMessage = "ｸﾞﾙｰﾌﾟ番号は正数を指定して下さい。";
inline constexpr const char* kHaulLayerRequiredMessage = "運搬土層を指定して下さい。";

// The groups of a section, walking the table in order and listing a
// record's group when it is larger than the last one listed: on a table in
// (section, group, order) order every group of the section once, ascending.
std::vector<int32_t> ManualHaulGroupList(const Project& p, int32_t section);

// What the group dialog (TFrm_CalSC) stores on show, even when it is then
// cancelled: HaulDistributionMethod and HaulLayerSelect become 1 unless
// they are 0, every switch not 0 becomes 1, and the switch of every layer
// 2..13 that is not in use (ItemUsed not 1) becomes 0.
void NormaliseHaulLayerSettings(Project& p);

// Reads a group number typed into the group box: blanks around it are
// dropped; it must be a whole number of 1 or more. False for anything else.
bool ParseHaulGroupText(std::string_view text, int32_t& group);

// What the group dialog's OK stores.
struct HaulGroupSettings {
  int32_t Group = 1;
  int32_t LayerSelect = 0;   // 土層指定: 0 しない, 1 する
  int32_t Switches[13] = {};  // the check boxes Chk_H1 .. Chk_H13
  int32_t Method = 0;        // 運搬土量の割当て方法: 0 top layer first, 1 proportional
};

// The group dialog's OK. Refuses, with its message under ｴﾗｰ and -1, a
// group below 1 (kHaulGroupPositiveMessage) or the layer selection on with
// no layer checked (kHaulLayerRequiredMessage); nothing is stored then.
// Otherwise stores the method, the group (a new group sets ModifiedFlag),
// the layer selection and, when the selection is on, the switches (0 or 1).
// Returns 1 when the plan view must be redrawn (the group, the selection or
// a switch changed), else 0.
int StoreHaulGroupSettings(Project& p, const HaulGroupSettings& s);

// ---- Removal -------------------------------------------------------------
// Each sets ModifiedFlag and clears the automatic haul results (also when
// nothing matched) and returns the number of records removed. A record that
// does not take part in the manual haul (its ends gone, or its section not
// registered) had nothing applied and is removed without giving anything
// back. A removal whose giving back leaves a value the project file cannot
// hold (ends near its limit) is undone whole, with one box naming
// kManualHaulDeletionStep and the record, and returns -1.

// The step such a refusal names (kEditBeyondTheFileFormat, BlockResultsGuard.h).
inline constexpr const char* kManualHaulDeletionStep = "手動運土の削除";

// 全工区: every manual haul of every section; the remaining tables become
// the base tables.
int32_t DeleteAllManualHauls(Project& p);
// 全ｸﾞﾙｰﾌﾟ: every record of the section, from the last to the first, each
// given back and removed.
int32_t DeleteManualHaulsOfSection(Project& p, int32_t section);
// One group of the section, the same way. The Order of other groups is
// untouched, since whole groups go.
int32_t DeleteManualHaulGroup(Project& p, int32_t section, int32_t group);
// One record picked on the plan view: given back and removed; every
// following record of the same section and group has its Order lowered by
// 1 (up to the first record of another section or group). Returns 1, or 0
// with nothing changed when index is not a record in use, or -1 when the
// removal was undone as above.
int32_t DeleteManualHaulAt(Project& p, int32_t index);

// ---- Placing a new haul --------------------------------------------------

// The Order a new haul of the section and group gets: one more than the
// largest among their records, 1 when there is none.
int32_t NextManualHaulOrder(const Project& p, int32_t section, int32_t group);
// Another record than `except` with the same section, group, source and
// sink; its slot, or -1.
int32_t FindSameManualHaul(const Project& p, const ManualHaulRecord& record, int32_t except);
// Moves the record at index back into (Section, Group, Order) place: each
// record before it with a larger (Section, Group, Order) moves up one slot,
// walking back until one is not larger. Returns the record's new slot
// (index itself when it is in place or not a record in use).
int32_t MoveManualHaulIntoOrder(Project& p, int32_t index);

}  // namespace brasko
