// The options of the haul lists' dialogs (TMT_Print, TBT_Print): what the
// dialog shows when it opens and what it stores when it closes, in
// MtPrintSettings and BtPrintSettings (148 bytes each: the report head, then
// VolumeBasis, CentroidPrint, AverageDistanceMode, ClassMode).
//
//   ItemOn   mesh list: [0..17] CheckBox1..18, [18] CheckBox20 (運搬距離),
//            [19] CheckBox21 (運搬勾配), [20] CheckBox22 (仕事量)
//            block list: [0..17] CheckBox1..18, [18] CheckBox19 (集計範囲),
//            [19..21] CheckBox20..22
//            the other entries keep what they hold.
#pragma once

#include <string_view>

#include "brasko/output/BlockInnerHaulList.h"
#include "brasko/output/MeshInnerHaulList.h"

namespace brasko {

struct Project;

// The presets on show (HaulListPresets of the block; the range off). The
// stored ItemOn is not read.
MtPrintOptions MtPrintPresets(const Project& p);
BtPrintOptions BtPrintPresets(const Project& p);

// The dialog closes: every box, ColumnWidth (the width box's number) and the
// four radio groups, each stored only when it differs; a change sets
// ModifiedFlag. True when anything changed.
bool StoreMtPrintOptions(Project& p, const MtPrintOptions& o, std::string_view widthText);
bool StoreBtPrintOptions(Project& p, const BtPrintOptions& o, std::string_view widthText);

}  // namespace brasko
