// The mesh-internal haul list (メッシュ内運土一覧表, dialog TMT_Print): one
// row per mesh-internal haul record of a construction section, in table
// order, keyed by Ｉ (field 01) and Ｊ (field 02), 4 bytes each, with the
// value columns, class subtotals and totals of HaulList.h. One data file per
// output unit, also when it lists nothing.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "brasko/output/HaulList.h"
#include "brasko/output/ReportRun.h"

namespace brasko {

struct Project;

inline constexpr const char* kMtPrintReportName = "メッシュ内運土一覧表";  // UTF-8
using MtPrintOptions = HaulListOptions;

std::vector<std::pair<std::string, kelvaro::PrintTemplate>> MtPrintTemplates(const Project& p, const MtPrintOptions& o,
                                                                             int glyphs);

// The rows, subtotals and totals of one unit's file.
void WriteMtPrintBody(const Project& p, const MtPrintOptions& o, int glyphs, int32_t section,
                      kelvaro::PrintDataFile& data);

// The report of one 印刷: the templates and one data file per output unit.
// 0, or -1 when a file could not be written.
int WriteMtPrint(const Project& p, const MtPrintOptions& o, int glyphs, PrintRunFiles& files,
                 kelvaro::PrintDataFile& data);

}  // namespace brasko
