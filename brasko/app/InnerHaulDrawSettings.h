// The options of the mesh-internal haul drawing's dialog (TMT_Draw): what its
// controls show when it opens, the layout it starts from, and what it stores
// in MtDrawSettings when it closes.
#pragma once

#include <cstdint>
#include <string>

#include "brasko/output/DrawingLayout.h"
#include "brasko/output/InnerHaulDrawing.h"

namespace brasko {

struct Project;

struct MtDrawControls {
  int32_t distanceOn = 1;  // CheckBox1 運搬距離
  int32_t volumeOn = 1;    // CheckBox2 運搬土量
  std::string digitsText;  // Edit1
  std::string charSizeText;  // Edit2
  int32_t basis = 1;         // RadioGroup2
  bool frame[3] = {false, false, false};
};

// On show: both boxes ticked; the numbers printed with "%d"; a basis outside
// 0..2 shown as 1; the 作図枠 boxes (ﾒｯｼｭ境界 by default).
MtDrawControls MtDrawPresets(const Project& p);
// Five slots (0 L=, 1 V=), the stored size and digits.
void MtDrawLayout(const Project& p, LayoutModel& m);
// Each field stored only when it differs; a change sets ModifiedFlag.
bool StoreMtDrawControls(Project& p, const MtDrawControls& c);
MeshHaulDrawChoice MtDrawChoiceOf(const MtDrawControls& c, bool sectionBoundaries);

}  // namespace brasko
