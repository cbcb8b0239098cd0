/*
 * Builds the block volume list: a leading range column ahead of the volume-list columns, four
 * templates that share that one column list, the fixed-width range text, and the body of one
 * construction section. WriteBvPrint writes the templates first and then one file per output unit.
 * Each file's body comes from WriteBvPrintBody, called back by WriteReportUnit. The body walks the
 * ground, converted and after-haul block tables side by side by slot index and adds each printed
 * row into the totals.
 */
#include "brasko/output/BlockVolumeList.h"

#include <algorithm>
#include <string_view>

#include "brasko/model/Project.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

constexpr int kKeyWidth = 4;  // B.No
constexpr int kRangeField = 2;

}  // namespace

std::vector<kelvaro::PrintColumn> BvPrintColumns(const Project& p, const BvPrintOptions& o, int glyphs) {
  std::vector<kelvaro::PrintColumn> columns{
      {0, o.rangeOn, kBlockRangeWidth, kelvaro::PrintLiteral("集計範囲(I,J)～(I,J)"), kRangeField}};
  for (kelvaro::PrintColumn& c : VolumeListColumns(p, o, glyphs, 1)) columns.push_back(std::move(c));
  return columns;
}

std::vector<std::pair<std::string, kelvaro::PrintTemplate>> BvPrintTemplates(const Project& p, const BvPrintOptions& o,
                                                                             int glyphs) {
  using kelvaro::PrintRule;
  // The columns are built once and passed to every template, so the rule lines and field lines all
  // agree on widths.
  const std::vector<kelvaro::PrintColumn> columns = BvPrintColumns(p, o, glyphs);
  const std::string name = kelvaro::PrintLiteral(kBvPrintReportName);
  const std::string title = VolumeListTitle(kBvPrintReportName, o.volumeBasis);
  return {
      {"head.pfm", ReportHeadTemplate(p, kBvPrintReportName, title.c_str(), "┏━━", "┃B.No", columns)},
      {"foot.pfm", {name, {ReportRuleLine("┗━━", columns, PrintRule::kBottom, "┛")}}},
      {"body.pfm",
       {name, {ReportRuleLine("┠──", columns, PrintRule::kThin, "┨"), ReportFieldLine("┃$01^", columns, "┃")}}},
      {"sum.pfm",
       {kelvaro::PrintLiteral(kBvPrintSumName),
        {ReportRuleLine("┣━━", columns, PrintRule::kThick, "┫"), ReportFieldLine("┃合計", columns, "┃")}}},
  };
}

// Writes four 4-wide integers around fixed punctuation, e.g. 3, 12, 10, 20 give "(   3,  12)～(
// 10,  20)". With the tilde's two CP932 bytes this is 24 bytes, which is kBlockRangeWidth. Nothing
// is terminated; callers use the returned end.
char* BlockRangeTo(char* at, int32_t imin, int32_t jmin, int32_t imax, int32_t jmax) {
  // The tilde literal is converted once, on first use, and then reused by every call.
  static const std::string tilde = kelvaro::PrintLiteral("～");
  *at++ = '(';
  at = platform::PaddedIntTo(at, imin, 4);
  *at++ = ',';
  at = platform::PaddedIntTo(at, jmin, 4);
  *at++ = ')';
  at = std::copy(tilde.begin(), tilde.end(), at);
  *at++ = '(';
  at = platform::PaddedIntTo(at, imax, 4);
  *at++ = ',';
  at = platform::PaddedIntTo(at, jmax, 4);
  *at++ = ')';
  return at;
}

std::string BlockRangeText(const BlockRecord& b) {
  char text[kBlockRangeRoom];
  // The std::string copies the bytes up to the returned end before the stack buffer goes away.
  return std::string(text, BlockRangeTo(text, b.Imin, b.Jmin, b.Imax, b.Jmax));
}

void WriteBvPrintBody(const Project& p, const BvPrintOptions& o, int glyphs, int32_t section,
                      kelvaro::PrintDataFile& data) {
  const kelvaro::PrintValueFormatter format = ProjectValueFormatter(p);
  // The loop runs over the smallest of the block count (a negative count counts as 0) and the
  // three table sizes, so slot s is valid in all of them. Example: count 10 with a converted table
  // of 8 gives 8 slots.
  const int32_t slots =
      static_cast<int32_t>(std::min({static_cast<std::size_t>(std::max(p.BlockCount, 0)), p.BlockGroundTable.size(),
                                     p.BlockConvertedTable.size(), p.BlockAfterHaulTable.size()}));
  VolumeListTotals totals;
  const ItemVolumeBasis basis(p, o.haulStage, o.volumeBasis);
  for (int32_t s = 0; s < slots; ++s) {
    const BlockRecord& key = p.BlockGroundTable[static_cast<std::size_t>(s)];
    // The section and number come from the ground table. Blocks with a negative section are never
    // printed.
    if (key.Section < 0 || key.Section != section) continue;
    // The printed values, the range among them, come from the block on the chosen stage and basis,
    // not from the key record.
    const BlockRecord r = BlockOnListBasis(p, s, o, basis);
    data.Line("$0  body.pfm");
    data.Value(key.BlockNumber, kKeyWidth, 1, kWholeNumber, format);
    if (o.rangeOn) {
      char text[kBlockRangeRoom];
      data.Text(kRangeField, std::string_view(text, std::size_t(BlockRangeTo(text, r.Imin, r.Jmin, r.Imax, r.Jmax) - text)));
    }
    WriteVolumeListValues(r, o, glyphs, data, format);
    // Only the rows written for this section go into the totals.
    totals.Add(r);
  }
  // The totals line is written even when the section has no blocks, so every unit's file still
  // gets its sum.
  data.Line("$0  sum.pfm");
  WriteVolumeListTotals(totals, o, glyphs, data, format);
}

int WriteBvPrint(const Project& p, const BvPrintOptions& o, int glyphs, PrintRunFiles& files,
                 kelvaro::PrintDataFile& data) {
  // If the templates fail, the run returns -1 before any unit file is started.
  if (WriteReportTemplates(files, BvPrintTemplates(p, o, glyphs), BvPrintColumns(p, o, glyphs)) != 0) return -1;
  for (int unit : ReportOutputUnits(p)) {
    if (WriteReportUnit(files, data, unit, kBvPrintReportName, "ブロック土量(%3d工区 )", "foot.pfm",
                        [&] { WriteBvPrintBody(p, o, glyphs, unit, data); }) != 0)
      return -1;
  }
  return 0;
}

}  // namespace brasko
