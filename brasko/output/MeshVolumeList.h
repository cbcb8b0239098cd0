// The mesh volume list (メッシュ土量一覧表, dialog TMV_Print): one row per mesh
// of a construction section in (I, J) order, with the chosen cut and fill
// volumes on one stage and basis, optionally the area and the centroids, and
// a totals row. One data file per output unit that has meshes.
//
// Columns: Ｉ (field 01) and Ｊ (field 02), 4 bytes each, then the value
// columns of VolumeList.h. Templates: head.pfm, foot.pfm, foots.pfm (the
// bottom border under the totals, Ｉ and Ｊ run together), body1.pfm (a
// further row of the same I, without I), body2.pfm (the first row of an I)
// and sum.pfm (the totals row).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "brasko/output/ReportRun.h"
#include "brasko/output/VolumeList.h"

namespace brasko {

struct Project;

inline constexpr const char* kMvPrintReportName = "メッシュ土量一覧表";  // UTF-8
inline constexpr const char* kMvPrintSumName = "メッシュ土量合計";

// CheckBox1 .. CheckBox18 are the volume boxes, CheckBox19 the area.
constexpr int kMvPrintItems = 19;
using MvPrintOptions = VolumeListOptions;

std::vector<kelvaro::PrintColumn> MvPrintColumns(const Project& p, const MvPrintOptions& o, int glyphs);

// The six templates, by file name, in the order they are written.
std::vector<std::pair<std::string, kelvaro::PrintTemplate>> MvPrintTemplates(const Project& p, const MvPrintOptions& o,
                                                                             int glyphs);

// The table slots of the live meshes of `section` in (I, J) order.
std::vector<int32_t> MeshSlotsOfSection(const Project& p, int32_t section);

// The rows and the totals of one unit's file: the lines between
// "$F  foot.pfm" and the closing "$H".
void WriteMvPrintBody(const Project& p, const MvPrintOptions& o, int glyphs, int32_t section,
                      kelvaro::PrintDataFile& data);

// The report of one 印刷: the templates and one data file per output unit
// with meshes. 0, or -1 when a file could not be written (the run has
// failed). The caller then calls FinishPrintRun.
int WriteMvPrint(const Project& p, const MvPrintOptions& o, int glyphs, PrintRunFiles& files,
                 kelvaro::PrintDataFile& data);

}  // namespace brasko
