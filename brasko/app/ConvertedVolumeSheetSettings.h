// The options of the ground-converted volume sheet's dialog (TVTBL_Print):
// what it shows when it opens and what it stores when it closes, in
// VtblPrintSettings (136 bytes: ItemOn[32], ColumnWidth, ClassMode).
//
//   ItemOn[0..13]  CheckBox1..CheckBox14; 運搬距離 (CheckBox15) is not stored.
#pragma once

#include <string_view>

#include "brasko/output/ConvertedVolumeSheet.h"

namespace brasko {

struct Project;

// The presets on show: 土砂 and 切土計 on, the other items on exactly when
// they are in use, 運搬距離 off; ClassMode from the block, 0 when out of
// range. The stored ItemOn is not read.
VtblPrintOptions VtblPrintPresets(const Project& p);

// The dialog closes: ItemOn[0..13], ClassMode and ColumnWidth (the width
// box's number), each stored only when it differs; a change sets
// ModifiedFlag. True when anything changed.
bool StoreVtblPrintOptions(Project& p, const VtblPrintOptions& o, std::string_view widthText);

}  // namespace brasko
