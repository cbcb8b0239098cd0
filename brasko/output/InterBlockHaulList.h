// The inter-block haul list (ブロック間自動運土一覧表 / ブロック間手動運土一覧表,
// dialog TAT_Print): one row per haul of the automatic or the manual
// inter-block haul of a construction section, keyed by its source (切土,
// field 01) and sink (盛土, field 02) as HaulEnds.h names them, with the
// value columns, class subtotals and totals of HaulList.h and a remarks
// column (備考, field 30) of its own width.
//
// Column order: source key | source point (Ｘｃ Ｙｃ Ｚｃ) | sink key (a fixed
// text opening with the heavy separator) | sink point (Ｘｂ Ｙｂ Ｚｂ) | the cut
// items | the fill items | the haul columns | 備考.
//
// 自動運土: a data file for every output unit, the hauls of its section in
// table order; an unclassified list then shows the shortage (不足) and
// surplus (残土) hauls after 合計, outside every sum.
// 手動運土: a file only for a unit with a haul of group 1 or more (of the
// chosen group when the filter is not 0); in it one list per group, in the
// order of each group's first haul, each under its own head that carries the
// group number (field 00), a group after the first on a new page
// ("$R  9999"), each with its own 合計. The whole table is read for every
// section: the hauls need not be sorted by section.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "brasko/output/HaulList.h"
#include "brasko/output/ReportRun.h"

namespace brasko {

struct Project;

// Words of AtPrintSettings after the report head (160 bytes).
constexpr std::size_t kRemarkWidthWord = 33;
constexpr std::size_t kAtBasisWord = 34;
constexpr std::size_t kAtCentroidWord = 35;
constexpr std::size_t kAtAverageDistanceModeWord = 36;
constexpr std::size_t kAtClassModeWord = 37;
constexpr std::size_t kHaulKindWord = 38;
constexpr std::size_t kHaulGroupWord = 39;
inline constexpr HaulListWords kAtPrintWords{kAtBasisWord, kAtCentroidWord, kAtAverageDistanceModeWord,
                                             kAtClassModeWord};

constexpr int32_t kAutomaticHaulList = 0;  // 自動運土
constexpr int32_t kManualHaulList = 1;     // 手動運土

struct AtPrintOptions : HaulListOptions {
  bool remarksOn = false;  // CheckBox19 備考
  int32_t haulKind = kAutomaticHaulList;
  int32_t groupFilter = 0;  // the manual group listed, 0 all
};

std::vector<std::pair<std::string, kelvaro::PrintTemplate>> AtPrintTemplates(const Project& p, const AtPrintOptions& o,
                                                                             int glyphs, int remarkGlyphs);

// The groups of 1 or more of the manual hauls of `section`, in the order of
// their first haul; only `filter` when it is not 0.
std::vector<int32_t> ManualGroupsOfSection(const Project& p, int32_t section, int32_t filter);

// The report of one 印刷. 0, or -1 when a file could not be written.
int WriteAtPrint(const Project& p, const AtPrintOptions& o, int glyphs, int remarkGlyphs, PrintRunFiles& files,
                 kelvaro::PrintDataFile& data);

}  // namespace brasko
