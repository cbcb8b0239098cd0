/*
 * Writes the block-internal haul list by reusing the shared haul-list code and adding only the
 * block number and, when chosen, the summary range of each record. Templates, column layout and
 * data all come from Columns with the same options, so the field lines in the templates match the
 * fields written per row. WriteBtPrint gives WriteHaulListRun a callback per output unit, and that
 * callback writes one body into the shared data file.
 */
#include "brasko/output/BlockInnerHaulList.h"

#include <algorithm>
#include <string_view>

#include "brasko/model/Project.h"
#include "brasko/output/BlockVolumeList.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

// Field 02 is named both by the range column here and by the Text call in the row callback, so the
// two must stay the same number.
constexpr int kRangeField = 2;
// The range text is always 24 bytes, so this width is fixed and does not follow the width box.
constexpr int kRangeWidth = 24;

// The strings are read by position as a HaulListFrame, so the order of the entries must follow
// that struct's fields.
const HaulListFrame kFrame = {
    kBtPrintReportName, "ブロック土量合計", "ブロック内運土(%3d工区 )", "┏━━", "┃B.No", "┗━━", "┠──", "┣━━",
    "┃$01^",             "┃合計",           "┠──",                     "┃$01^", "┠──",   "┃小計", "┃距離",
};

// The range column is always in the list and is only turned on by o.rangeOn, so later columns keep
// their place; after it come the haul-list columns, moved in one by one.
std::vector<kelvaro::PrintColumn> Columns(const Project& p, const BtPrintOptions& o, int glyphs) {
  std::vector<kelvaro::PrintColumn> columns{
      {-1, o.rangeOn, kRangeWidth, kelvaro::PrintLiteral("集計範囲(I,J)～(I,J)"), kRangeField}};
  for (kelvaro::PrintColumn& c : HaulListColumns(p, o, glyphs, 0)) columns.push_back(std::move(c));
  return columns;
}

}  // namespace

std::vector<std::pair<std::string, kelvaro::PrintTemplate>> BtPrintTemplates(const Project& p, const BtPrintOptions& o,
                                                                             int glyphs) {
  return HaulListTemplates(p, kFrame, o.volumeBasis, Columns(p, o, glyphs));
}

void WriteBtPrintBody(const Project& p, const BtPrintOptions& o, int glyphs, int32_t section,
                      kelvaro::PrintDataFile& data) {
  std::vector<HaulListRow> rows;
  // HaulRecordsOfSection fills rows and returns the matching records in the same order, so
  // records[row] in the callback belongs to row number row.
  const std::vector<const BlockInnerHaulRecord*> records = HaulRecordsOfSection(p.BlockInnerHaulTable, p.BlockInnerHaulCount, section, rows);
  const kelvaro::PrintValueFormatter format = ProjectValueFormatter(p);
  WriteHaulListBody(p, o, glyphs, rows,
                    [&](std::size_t row, HaulRowPart part, kelvaro::PrintDataFile& out) {
                      // The key fields are written only in the part before the cut values, so each
                      // row gets its number and range exactly once.
                      if (part != HaulRowPart::kBeforeCut) return;
                      const BlockInnerHaulRecord& r = *records[row];
                      out.Value(r.BlockNumber, 4, 1, kWholeNumber, format);
                      if (o.rangeOn) {
                        // The stack buffer takes the range unterminated; its length comes from the
                        // end pointer BlockRangeTo returns.
                        char text[kBlockRangeRoom];
                        char* const end = BlockRangeTo(text, r.Imin, r.Jmin, r.Imax, r.Jmax);
                        out.Text(kRangeField, std::string_view(text, std::size_t(end - text)));
                      }
                    },
                    data);
}

int WriteBtPrint(const Project& p, const BtPrintOptions& o, int glyphs, PrintRunFiles& files,
                 kelvaro::PrintDataFile& data) {
  return WriteHaulListRun(kFrame, BtPrintTemplates(p, o, glyphs), Columns(p, o, glyphs), ReportOutputUnits(p), files,
                          data, [&](int unit) { WriteBtPrintBody(p, o, glyphs, unit, data); });
}

}  // namespace brasko
