// The options of the block and mesh volume drawings' dialogs (TBV_Draw,
// TMV_Draw): what their controls show when they open, the label layout they
// start from, and what they store in BvDrawSettings / MvDrawSettings when
// they close.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brasko/output/DrawingLayout.h"
#include "brasko/output/VolumeDrawing.h"

namespace brasko {

struct Project;

struct VolumeDrawControls {
  std::vector<int32_t> itemOn;  // per slot: 1 ticked
  std::string digitsText;       // Edit1
  std::string charSizeText;     // Edit2
  int32_t displayForm = 0;      // RadioGroup1
  int32_t basis = 0;            // RadioGroup2 土量の種別
  int32_t stage = 0;            // RadioGroup3 運土前/後
  bool frame[3] = {false, false, false};  // 作図枠: 格子点, ﾒｯｼｭ境界, ﾌﾞﾛｯｸ境界
};

// On show: the soil-item boxes follow ItemUsed, the cut and fill totals (and
// the block number) ticked, difference and area cleared; the numbers
// printed with "%d"; the radio groups from the block (0 when out of range);
// the 作図枠 boxes from the block, or the member's default box.
VolumeDrawControls BvDrawPresets(const Project& p);
VolumeDrawControls MvDrawPresets(const Project& p);

// The layout on show: slot count, character size and digits from the
// block, nothing selected, 見出し, positions from the block, the slots'
// texts. The on flags and widths follow from the controls (OnCheck).
void BvDrawLayout(const Project& p, LayoutModel& m);
void MvDrawLayout(const Project& p, LayoutModel& m);

// On close: every item box, the digits and size boxes (only when they hold a
// whole number), both radio groups, every slot's x and y and the 作図枠
// boxes, each stored only when it differs; a change sets ModifiedFlag.
// True when anything changed.
bool StoreBvDrawControls(Project& p, const VolumeDrawControls& c, const LayoutModel& m);
bool StoreMvDrawControls(Project& p, const VolumeDrawControls& c, const LayoutModel& m);

VolumeDrawChoice VolumeDrawChoiceOf(const VolumeDrawControls& c, bool sectionBoundaries);

}  // namespace brasko
