// The options of the haul lists' dialogs (TMT_Print, TBT_Print): what the
// dialog shows when it opens and what it stores when it closes, in
// MtPrintSettings and BtPrintSettings (148 bytes each: the report head, then
// VolumeBasis, CentroidPrint, AverageDistanceMode, ClassMode).
//
//   ItemOn   mesh list: [0..17] CheckBox1..18, [18] CheckBox20 (運搬距離),
//            [19] CheckBox21 (運搬勾配), [20] CheckBox22 (仕事量)
//            block list: [0..17] CheckBox1..18, [18] CheckBox19 (集計範囲),
//            [19..21] CheckBox20..22
//            inter-block list (AtPrintSettings, 160 bytes: the head,
//            RemarkWidth, the four radio groups, HaulKind, HaulGroup):
//            [0..17] CheckBox1..18, [18] CheckBox19 (備考), [19..21] 20..22
//            the other entries keep what they hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "brasko/output/BlockInnerHaulList.h"
#include "brasko/output/InterBlockHaulList.h"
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

// The inter-block list's presets: as above, the remarks off, 運土種別 from
// the block, which is set to 自動運土 first when it holds neither kind; the
// group filter the stored HaulGroup.
AtPrintOptions AtPrintPresets(Project& p);

// The items of the group box: empty without manual hauls, else "0" and every
// group of 1 or more of the manual hauls, sorted as text ("0", "1", "10",
// "2").
std::vector<std::string> ManualGroupList(const Project& p);

// As above, with RemarkWidth (Edit2's number) and 運土種別; HaulGroup (the
// number of the group box's text, 0 when empty) is stored without setting
// ModifiedFlag.
bool StoreAtPrintOptions(Project& p, const AtPrintOptions& o, std::string_view widthText,
                         std::string_view remarkWidthText, std::string_view groupText);

}  // namespace brasko
