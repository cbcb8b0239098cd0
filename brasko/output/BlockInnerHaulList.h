// The block-internal haul list (ブロック内運土一覧表, dialog TBT_Print): one
// row per block-internal haul record of a construction section, in table
// order, keyed by the block number (B.No, field 01, 4 bytes), optionally
// followed by the block's summary range (集計範囲, field 02, a group of its
// own 24 bytes wide whatever the width box says), then the value columns,
// class subtotals and totals of HaulList.h. One data file per output unit.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "brasko/output/HaulList.h"
#include "brasko/output/ReportRun.h"

namespace brasko {

struct Project;

inline constexpr const char* kBtPrintReportName = "ブロック内運土一覧表";  // UTF-8

struct BtPrintOptions : HaulListOptions {
  bool rangeOn = false;  // CheckBox19 集計範囲
};

std::vector<std::pair<std::string, kelvaro::PrintTemplate>> BtPrintTemplates(const Project& p, const BtPrintOptions& o,
                                                                             int glyphs);

// The rows, subtotals and totals of one unit's file.
void WriteBtPrintBody(const Project& p, const BtPrintOptions& o, int glyphs, int32_t section,
                      kelvaro::PrintDataFile& data);

// The report of one 印刷: the templates and one data file per output unit.
// 0, or -1 when a file could not be written.
int WriteBtPrint(const Project& p, const BtPrintOptions& o, int glyphs, PrintRunFiles& files,
                 kelvaro::PrintDataFile& data);

}  // namespace brasko
