/*
 * Builds the summary dialog's cell texts, its section list and the CSV file from one
 * VolumeSummary. Screen rows map to soil item codes through ItemCodeOfRow, and columns map to
 * summary rows through kColumnRow. Cells go blank for unused items or switched-off hauls, but the
 * CSV writes every value regardless of those switches.
 */
#include "brasko/app/VolumeSummaryTable.h"

#include <algorithm>

#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "common/AtomicFile.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"

namespace brasko {

namespace {

// The summary row each column shows, and the haul switch it depends on.
constexpr int32_t kColumnRow[kSummaryColumns] = {0, 1, 2, 3, 4, 5, 6, 8};

// Columns 1, 3, 5 and 6 follow the mesh-internal, block-internal, manual and automatic haul
// switches; the other columns always show.
bool ColumnShown(const Project& p, int32_t column) {
  switch (column) {
    case 1: return p.Calc.MeshHaulOn == 1;
    case 3: return p.Calc.BlockInnerHaulOn == 1;
    case 5: return p.Calc.ManualHaulOn == 1;
    case 6: return p.Calc.AutoHaulOn == 1;
    default: return true;
  }
}

// The fixed texts of the file, UTF-8.
constexpr const char* kLineCaptions[8] = {"ﾒｯｼｭ土量",           "ﾒｯｼｭ内運土量",    "ﾌﾞﾛｯｸ土量",
                                          "ﾌﾞﾛｯｸ内運土量",      "搬入・搬出・集積土量", "ﾌﾞﾛｯｸ間手動運土量",
                                          "ﾌﾞﾛｯｸ間自動運土量", "残土/不足土"};

// A CP932 text field in double quotes, a quote inside doubled.
std::string Quoted(std::string_view cp932) {
  // Each byte is copied and a quote is doubled, so a"b becomes "a""b".
  std::string out = "\"";
  for (char c : cp932) {
    out += c;
    if (c == '"') out += '"';
  }
  out += '"';
  return out;
}

// Drops leading spaces only. A text of nothing but spaces becomes empty, because npos is clamped
// to the size.
std::string Trimmed(std::string text) {
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
  return text;
}

}  // namespace

// Row 14 gives 16 and row 17 gives 19; rows outside 0..16 also give 19.
int32_t ItemCodeOfRow(int32_t row) {
  if (row >= 0 && row <= 12) return row + 1;
  if (row == 13) return 15;
  if (row >= 14 && row <= 16) return row + 2;
  return 19;
}

std::string SummaryCellText(const Project& p, const VolumeSummary& s, int32_t column, int32_t row) {
  if (column < 0 || column >= kSummaryColumns) return {};
  const int32_t code = ItemCodeOfRow(row);
  if (p.SoilLayers.ItemUsed[code] != 1 || !ColumnShown(p, column)) return {};
  // kColumnRow skips summary row 7, so column 7 reads row 8.
  const std::string value = FormatValue(p, s.VolumeSummaryRows[kColumnRow[column]][code], kVolume);
  return platform::Format(column == 7 ? "%7s" : "%12s", value.c_str());
}

std::string SummaryDifferenceText(const Project& p, const VolumeSummary& s, int32_t column) {
  // Cut total minus fill total, from slots 15 and 19 of the column's summary row: 120 and 80 give
  // 40.
  if (column != 0 && column != 2 && column != 4) return {};
  const double* row = s.VolumeSummaryRows[kColumnRow[column]];
  return platform::Format("%12s", FormatValue(p, row[15] - row[19], kVolume).c_str());
}

SummarySectionList SummarySections(const Project& p, int32_t section) {
  SummarySectionList list;
  list.entries.push_back(kWholeSiteEntry);
  list.numbers.push_back(0);
  // SectionCount is clamped to the table's slots. Numbers of 0 or below and repeats are skipped,
  // so a list index need not equal a table index.
  const int32_t count = std::clamp<int32_t>(p.SectionCount, 0, kSectionSlots);
  for (int32_t k = 0; k < count; ++k) {
    const int32_t n = p.SectionTable[k].SectionNumber;
    if (n <= 0 || std::find(list.numbers.begin(), list.numbers.end(), n) != list.numbers.end()) continue;
    list.entries.push_back(platform::Format("%d", n));
    list.numbers.push_back(n);
  }
  const auto it = std::find(list.numbers.begin(), list.numbers.end(), section);
  // A section that is not listed selects the whole-site entry.
  list.selected = it == list.numbers.end() ? 0 : static_cast<int32_t>(it - list.numbers.begin());
  return list;
}

std::string SummaryCsvBytes(const Project& p, const VolumeSummary& s) {
  // A title line, then a line of item names with an empty first field, then eight data lines.
  std::string out = Quoted(platform::ToCp932("総括土量")) + "\r\n";
  out += "\"\"";
  for (int32_t k = 0; k < kSummaryScreenRows; ++k) {
    const int32_t code = ItemCodeOfRow(k);
    std::string name;
    if (code == 15) name = platform::ToCp932("切 土 計");
    else if (code == 19) name = platform::ToCp932("盛 土 計");
    else name = platform::FieldText(p.SoilLayers.ItemName[code], sizeof p.SoilLayers.ItemName[code]);
    out += "," + Quoted(name);
  }
  out += "\r\n";
  for (int32_t line = 0; line < 8; ++line) {
    // The eighth line reads kRowBalance instead of row 7.
    const int32_t row = line < 7 ? line : kRowBalance;
    out += Quoted(platform::ToCp932(kLineCaptions[line]));
    for (int32_t k = 0; k < kSummaryScreenRows; ++k)
      out += "," + Trimmed(FormatValue(p, s.VolumeSummaryRows[row][ItemCodeOfRow(k)], kVolume));
    out += "\r\n";
  }
  return out;
}

int WriteSummaryCsv(const Project& p, const VolumeSummary& s, const std::string& folder) {
  std::string path = folder;
  // A slash is added only when missing, and an empty folder gives the bare file name.
  if (!path.empty() && path.back() != '/') path += '/';
  path += kSummaryFileName;
  if (kelvaro::WriteFileAtomically(path, SummaryCsvBytes(p, s))) return 0;
  platform::ShowMessage(kSummaryWriteFailedMessage, platform::kCaptionError, platform::MsgButtons::Ok,
                        platform::MsgIcon::Exclamation);
  return -1;
}

}  // namespace brasko
