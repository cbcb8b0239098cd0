// The summary volume table 総括土量: the screen cells of the summary dialog
// and the file soukatu.csv, both from one VolumeSummary.
//
// Screen rows follow the soil items: rows 0 to 12 are codes 1 to 13, row 13
// the cut total (15), rows 14 to 16 codes 16 to 18 and row 17 the fill total
// (19). Columns: meshes, mesh-internal haul, blocks, block-internal haul,
// carry and accumulation blocks, manual haul, automatic haul, remaining.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brasko/calc/VolumeSummary.h"

namespace brasko {

struct Project;

constexpr int kSummaryScreenRows = 18;
constexpr int kSummaryColumns = 8;

inline constexpr const char* kSummaryFileName = "soukatu.csv";
inline constexpr const char* kSummaryWriteFailedMessage = "ﾌｧｲﾙの書き込みに失敗しました。";
inline constexpr const char* kWholeSiteEntry = "全体";

// The soil item of a screen row (and of the k-th number of a file line).
int32_t ItemCodeOfRow(int32_t row);

// The text of a cell: blank when the item is not in use or the column's
// haul switch is off, otherwise the volume right-aligned ("%12s", the last
// column "%7s").
std::string SummaryCellText(const Project& p, const VolumeSummary& s, int32_t column, int32_t row);
// The cut-minus-fill cell of columns 0, 2 and 4 (empty for the others).
std::string SummaryDifferenceText(const Project& p, const VolumeSummary& s, int32_t column);

// The section list of the dialog: "全体", then each registered number above
// 0 once, in table order. `selected` is the entry of `section`, 0 when it is
// not listed.
struct SummarySectionList {
  std::vector<std::string> entries;
  std::vector<int32_t> numbers;
  int32_t selected = 0;
};
SummarySectionList SummarySections(const Project& p, int32_t section);

// The whole file in CP932 with CR LF line ends: ten lines of text fields in
// double quotes (a quote inside one doubled) and bare numbers.
std::string SummaryCsvBytes(const Project& p, const VolumeSummary& s);
// Writes it to folder/soukatu.csv through a temporary file. 0, or -1 after
// the write-failure message.
int WriteSummaryCsv(const Project& p, const VolumeSummary& s, const std::string& folder);

}  // namespace brasko
