/*
 * Builds the grid-point height list from one fixed table of sixteen check-box items. The presets,
 * the stored options, the columns and the data rows all index that table by the same box number k,
 * so box k, its column and its value stay lined up. KhPrintTemplates takes its columns from
 * KhPrintColumns. WriteKhPrint writes those templates first, then opens the data file and writes
 * the rows between the head and foot declarations. Rows are read straight from GridPointTable and
 * put into I, J order.
 */
#include "brasko/output/GridPointList.h"

#include <algorithm>
#include <tuple>

#include "brasko/model/Project.h"
#include "platform/core/Cp932.h"

namespace brasko {
namespace {

// Each entry holds the box caption, a fixed column caption or nullptr (the caption then comes from
// ItemName[soilItem]), the soil item indexing Value and ItemUsed, the field number, and the column
// group. Fields run 3..18 in box order, after I (01) and J (02).
const KhPrintItem kItems[kKhPrintItems] = {
    {"計 画 高", "計 画 高", kPlanHeight, 3, 0},
    {"現 況 高", "現 況 高", 1, 4, 1},
    {"軟 岩 Ⅰ", nullptr, kSoftRock1, 5, 1},
    {"軟 岩 Ⅱ", nullptr, kSoftRock2, 6, 1},
    {"中 硬 岩", nullptr, kMediumRock, 7, 1},
    {"硬　　岩", nullptr, kHardRock, 8, 1},
    {"予 備 １", nullptr, 6, 9, 1},
    {"予 備 ２", nullptr, 7, 10, 1},
    {"予 備 ３", nullptr, 8, 11, 1},
    {"予 備 ４", nullptr, 9, 12, 1},
    {"予 備 ５", nullptr, 10, 13, 1},
    {"予 備 ６", nullptr, 11, 14, 1},
    {"表 土 厚", nullptr, kTopsoil, 15, 1},
    {"構 造 物", nullptr, kStructure, 16, 1},
    {"踏込沈下", nullptr, kTreadSettlement, 17, 2},
    {"圧密沈下", nullptr, kConsolidation, 18, 2},
};

}  // namespace

// k is clamped to 0..15 before indexing, so KhPrintItemAt(-1) returns box 0 and KhPrintItemAt(99)
// returns box 15.
const KhPrintItem& KhPrintItemAt(int k) { return kItems[std::clamp(k, 0, kKhPrintItems - 1)]; }

KhPrintOptions KhPrintPresets(const Project& p) {
  KhPrintOptions o;
  for (int k = 0; k < kKhPrintItems; ++k) {
    const KhPrintItem& item = kItems[k];
    // Only an ItemUsed value of exactly 1 turns a layer box on; any other value leaves it off.
    o.itemOn[k] = k < 2 ? true : p.SoilLayers.ItemUsed[item.soilItem] == 1;
  }
  return o;
}

bool StoreKhPrintOptions(Project& p, const KhPrintOptions& options, std::string_view widthText) {
  auto& block = p.DialogSettings.KhPrintSettings;
  bool changed = false;
  // changed is built with |=, so every word is still stored after the first change is found.
  for (int k = 0; k < kKhPrintItems; ++k)
    changed |= StoreReportWord(p, block, static_cast<std::size_t>(k), options.itemOn[k] ? 1 : 0);
  changed |= StoreReportWord(p, block, kColumnWidthWord, ReportWidthNumber(widthText));
  return changed;
}

std::vector<kelvaro::PrintColumn> KhPrintColumns(const Project& p, const KhPrintOptions& options, int glyphs) {
  std::vector<kelvaro::PrintColumn> columns;
  for (int k = 0; k < kKhPrintItems; ++k) {
    const KhPrintItem& item = kItems[k];
    kelvaro::PrintColumn c;
    c.group = item.group;
    c.on = options.itemOn[k];
    // For example, glyphs 6 gives a 12-byte value column.
    c.width = 2 * glyphs;
    // A fixed caption wins; otherwise the soil item's name is read as a fixed-size field of the
    // project.
    c.caption = item.fixedCaption
                    ? kelvaro::PrintLiteral(item.fixedCaption)
                    : platform::FieldText(p.SoilLayers.ItemName[item.soilItem], sizeof p.SoilLayers.ItemName[0]);
    c.field = item.field;
    columns.push_back(std::move(c));
  }
  return columns;
}

std::vector<std::pair<std::string, kelvaro::PrintTemplate>> KhPrintTemplates(const Project& p, const KhPrintOptions& options,
                                                                    int glyphs) {
  using kelvaro::PrintRule;
  const std::vector<kelvaro::PrintColumn> columns = KhPrintColumns(p, options, glyphs);
  const std::string name = kelvaro::PrintLiteral(kKhPrintReportName);
  kelvaro::PrintTemplate head =
      ReportHeadTemplate(p, kKhPrintReportName, kKhPrintTitle, "┏━━┯━━", "┃ Ｉ │ Ｊ ", columns);
  kelvaro::PrintTemplate foot{name, {ReportRuleLine("┗━━┷━━", columns, PrintRule::kBottom, "┛")}};
  kelvaro::PrintTemplate body1{
      name, {ReportRuleLine("┠──┼──", columns, PrintRule::kThin, "┨"), ReportFieldLine("┃$01^│$02^", columns, "┃")}};
  kelvaro::PrintTemplate body2{
      name, {ReportRuleLine("┣━━┿━━", columns, PrintRule::kThick, "┫"), ReportFieldLine("┃$01^│$02^", columns, "┃")}};
  return {{"head.pfm", std::move(head)},
          {"foot.pfm", std::move(foot)},
          {"body1.pfm", std::move(body1)},
          {"body2.pfm", std::move(body2)}};
}

void WriteKhPrintRows(const Project& p, const KhPrintOptions& options, int glyphs, kelvaro::PrintDataFile& data) {
  // The live points in (I, J) order: what a walk over the whole I and J range
  // with a look-up per cell finds, without visiting the empty cells.
  struct Point {
    int32_t I, J, slot;
  };
  std::vector<Point> points;
  // GridPointCount is clamped to 0..table size, so a negative count lists nothing and an oversized
  // one cannot read past the table.
  const int32_t count = std::clamp<int32_t>(p.GridPointCount, 0, static_cast<int32_t>(p.GridPointTable.size()));
  for (int32_t s = 0; s < count; ++s) {
    const GridPointRecord& r = p.GridPointTable[s];
    // Points with a negative Status are not live and are dropped here.
    if (r.Status >= 0) points.push_back({r.I, r.J, s});
  }
  // stable_sort keeps table order among equal (I, J), so unique then keeps the first slot of a
  // duplicated point. For example, slots 4 and 9 both at (3, 7) list only slot 4.
  std::stable_sort(points.begin(), points.end(),
                   [](const Point& a, const Point& b) { return std::tie(a.I, a.J) < std::tie(b.I, b.J); });
  points.erase(std::unique(points.begin(), points.end(),
                           [](const Point& a, const Point& b) { return a.I == b.I && a.J == b.J; }),
               points.end());

  const kelvaro::PrintValueFormatter format = ProjectValueFormatter(p);
  IJRows rows;
  for (const Point& pt : points) {
    const GridPointRecord& r = p.GridPointTable[pt.slot];
    // Every point passes through Begin, even when no box is on; Started follows each value that is
    // written.
    rows.Begin(r.I, r.J, data, format);
    for (int k = 0; k < kKhPrintItems; ++k) {
      if (!options.itemOn[k]) continue;
      // Every value, settlements included, is written with the height kind in a 2 * glyphs field.
      data.Value(r.Value[kItems[k].soilItem], 2 * glyphs, kItems[k].field, kHeight, format);
      rows.Started();
    }
  }
}

int WriteKhPrint(const Project& p, const KhPrintOptions& options, int glyphs, PrintRunFiles& files,
                 kelvaro::PrintDataFile& data) {
  // Heights, no totals: no column is checked, a longer height is handed on
  // as it is written.
  if (WriteReportTemplates(files, KhPrintTemplates(p, options, glyphs), {}) != 0) return -1;
  if (files.OpenData(data, 0, kelvaro::PrintLiteral(kKhPrintReportName)) != 0) return -1;
  data.Line("$H  head.pfm");
  data.Line("$F  foot.pfm");
  WriteKhPrintRows(p, options, glyphs, data);
  data.Line("$H");
  data.Line("$F");
  data.Line("$0  foot.pfm");
  // CloseData's result becomes the function's result, so a failure while closing is reported as
  // well.
  return files.CloseData(data);
}

}  // namespace brasko
