// The options of the mesh and block volume lists' dialogs (TMV_Print,
// TBV_Print): what the dialog shows when it opens and what it stores when it
// closes, in MvPrintSettings and BvPrintSettings (144 bytes each: the report
// head, then VolumeBasis, CentroidPrint, HaulStage).
//
//   ItemOn   mesh list: [0..17] CheckBox1..18, [18] CheckBox19 (面積)
//            block list: [0..17] CheckBox1..18, [18] CheckBox19 (集計範囲),
//            [19] CheckBox20 (面積); the other entries keep what they hold.
#pragma once

#include <string_view>

#include "brasko/output/BlockVolumeList.h"
#include "brasko/output/MeshVolumeList.h"

namespace brasko {

struct Project;

// The presets on show: the volume boxes as VolumeListPresets, the area (and
// the range) off, the radio groups from the block (0 when out of range). The
// stored ItemOn is not read.
MvPrintOptions MvPrintPresets(const Project& p);
BvPrintOptions BvPrintPresets(const Project& p);

// The dialog closes: every box, ColumnWidth (the width box's number) and the
// three radio groups, each stored only when it differs; a change sets
// ModifiedFlag. True when anything changed.
bool StoreMvPrintOptions(Project& p, const MvPrintOptions& o, std::string_view widthText);
bool StoreBvPrintOptions(Project& p, const BvPrintOptions& o, std::string_view widthText);

}  // namespace brasko
