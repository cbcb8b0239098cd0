// The block volume list (ブロック土量一覧表, dialog TBV_Print): one row per
// block of a construction section in the order of the block tables, with the
// block number, optionally its totalling range and area, the chosen cut and
// fill volumes on one stage and basis and the centroids, and a totals row.
// One data file per output unit, also for a section without blocks.
//
// Columns: "B.No" (field 01, 4 bytes), the range (field 02, 24 bytes
// whatever the column width, a group of its own), then the value columns of
// VolumeList.h. Templates: head.pfm, foot.pfm, body.pfm (every row) and
// sum.pfm (the totals row).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "brasko/output/ReportRun.h"
#include "brasko/output/VolumeList.h"

namespace brasko {

struct Project;

inline constexpr const char* kBvPrintReportName = "ブロック土量一覧表";  // UTF-8
inline constexpr const char* kBvPrintSumName = "ブロック土量合計";

// The range column: 24 bytes, its rules 12 glyphs.
constexpr int kBlockRangeWidth = 24;

// CheckBox1 .. CheckBox18 are the volume boxes, CheckBox19 the range,
// CheckBox20 the area.
constexpr int kBvPrintItems = 20;
struct BvPrintOptions : VolumeListOptions {
  bool rangeOn = false;  // 集計範囲
};

std::vector<kelvaro::PrintColumn> BvPrintColumns(const Project& p, const BvPrintOptions& o, int glyphs);

// The four templates, by file name, in the order they are written.
std::vector<std::pair<std::string, kelvaro::PrintTemplate>> BvPrintTemplates(const Project& p, const BvPrintOptions& o,
                                                                             int glyphs);

// "(%4d,%4d)～(%4d,%4d)" of the block's Imin, Jmin, Imax, Jmax, CP932.
std::string BlockRangeText(const BlockRecord& b);
// The same text of a range written at `at`, which has room for
// kBlockRangeRoom bytes; returns its end.
inline constexpr std::size_t kBlockRangeRoom = 64;
char* BlockRangeTo(char* at, int32_t imin, int32_t jmin, int32_t imax, int32_t jmax);

// The rows and the totals of one unit's file: the lines between
// "$F  foot.pfm" and the closing "$H".
void WriteBvPrintBody(const Project& p, const BvPrintOptions& o, int glyphs, int32_t section,
                      kelvaro::PrintDataFile& data);

// The report of one 印刷: the templates and one data file per output unit.
// 0, or -1 when a file could not be written (the run has failed). The
// caller then calls FinishPrintRun.
int WriteBvPrint(const Project& p, const BvPrintOptions& o, int glyphs, PrintRunFiles& files,
                 kelvaro::PrintDataFile& data);

}  // namespace brasko
