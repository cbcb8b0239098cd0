// The options of the inter-block haul drawing's dialog (TAT_Draw): what its
// controls show when it opens, the layout it starts from, and what it stores
// in AtDrawSettings when it closes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brasko/output/DrawingLayout.h"
#include "brasko/output/InterBlockHaulDrawing.h"

namespace brasko {

struct Project;

struct AtDrawControls {
  int32_t itemOn[4] = {1, 1, 1, 1};  // Block No, 迂回点No, 工区境界, 障 害 線
  std::string charSizeText;          // Edit2
  int32_t haulKind = 0;              // RadioGroup2: 0 自動運土, 1 手動運土
  std::vector<std::string> groups;   // ComboBox1 items
  int groupIndex = -1;               // the selected item, -1 none
  bool frame[3] = {false, false, false};
};

// On show: a stored haul kind other than 0 or 1 becomes 0 in the block; the
// four item boxes ticked; the group list with the stored group selected
// ("0" when no record has it); the 作図枠 boxes (ﾌﾞﾛｯｸ境界 by default).
AtDrawControls AtDrawPresets(Project& p);

// The layout on show: five slots, the stored character size, digits 0.
void AtDrawLayout(const Project& p, LayoutModel& m);

// The five slot flags of the four item boxes (Block No drives slots 0 and 1).
std::vector<int32_t> AtDrawSlotStates(const int32_t itemOn[4]);

// The group a combo text names: its whole number, 0 when empty or not one.
int32_t HaulGroupOfText(const std::string& text);

// On close: the item boxes, haul kind, 作図枠 boxes, character size (when it
// holds a whole number) and haul group, each stored only when it differs;
// every change sets ModifiedFlag. True when anything changed.
bool StoreAtDrawControls(Project& p, const AtDrawControls& c);

InterBlockDrawChoice AtDrawChoiceOf(const AtDrawControls& c);

}  // namespace brasko
