// Construction-section passes and the registered-section test that the
// lists, calculations and CSV files share, the volume bases, and the haul
// records that follow blocks when a calculation or an import moves or
// removes them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "brasko/model/Project.h"

namespace brasko {

// The section numbers a list is written for, in order: {0} when no section
// is registered, else the numbers of SectionTable in slot order, leaving out
// numbers below 1 and numbers an earlier slot already has.
std::vector<int32_t> CsvSectionPasses(const Project& p);

// A section number a volume line may carry: 0 when no section is
// registered, else the number of some SectionTable slot.
bool IsRegisteredSection(const Project& p, int32_t section);

// The message of the volume readers when lines of unregistered sections were
// passed over (caption ﾒｯｾｰｼﾞ, exclamation icon).
inline constexpr const char* kUnregisteredSectionMessage = "登録されていない工区番号のﾃﾞｰﾀは読み込んでいません。";

// Volume bases of the lists (VolumeBasis).
constexpr int32_t kGroundBasis = 0;      // 地山
constexpr int32_t kConvertedBasis = 1;   // 換算
constexpr int32_t kInTransitBasis = 2;   // 運搬中

// Copies of the manual and automatic hauls in use (the records below each
// table's count), edited beside an import's staged tables and committed with
// them. The slots past the counts are never edited, so they are not copied.
struct StagedHauls {
  explicit StagedHauls(const Project& p);

  // Moves the haul ends that refer to the table of `kind`: newSlot(old)
  // gives the slot the block at `old` has now, or -1 when it is gone (also
  // for an old slot that named no block). Hauls with a gone end are removed,
  // later ones moving down; returns how many were removed.
  int32_t Follow(HaulNodeKind kind, const std::function<int32_t(int32_t)>& newSlot);

  // Writes the edited records over the project's own and sets its counts.
  // The project's haul tables must not have been resized since the copy.
  void CommitTo(Project& p) const;

  std::vector<ManualHaulRecord> Manual;
  int32_t ManualCount = 0;
  std::vector<AutoHaulRecord> Auto;
  int32_t AutoCount = 0;
};

}  // namespace brasko
