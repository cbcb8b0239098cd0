/*
 * Writes the print templates and the data-file lines of the ground-converted volume sheet.
 * VtblPrintColumns builds one column list, and both the templates and the field lines are built
 * from it. VtblPrintTemplates turns that list into six named templates. WriteVtblPrintBody walks
 * one section's ConversionSheet and writes "$R" counts and "$0" template choices, each followed by
 * a label and value fields through BodyWriter. WriteVtblPrint writes the templates once, then
 * rebuilds the sheet for each output unit and writes it as one report unit, returning -1 at the
 * first write failure.
 */
#include "brasko/output/ConvertedVolumeSheet.h"

#include <algorithm>

#include "brasko/model/Project.h"
#include "brasko/output/ClassLabel.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

using S = ConversionSheet;

// One caption per dialog box, indexed 0..kVtblPrintItems-1; VtblPrintBoxCaption clamps its index
// into that range.
const char* const kBoxCaptions[kVtblPrintItems] = {
    "土　　砂", "軟 岩 Ⅰ", "軟 岩 Ⅱ", "中 硬 岩", "硬　　岩", "予 備 １", "予 備 ２", "予 備 ３",
    "予 備 ４", "予 備 ５", "予 備 ６", "表 土 厚", "構 造 物", "切 土 計", "運搬距離"};

// Boxes 13 and 14 of itemOn switch the cut total and the distance; fields 16 and 17 print them,
// after the item fields 3..15 (item + 2).
constexpr int kCutTotalBox = 13;
constexpr int kDistanceBox = 14;
constexpr int kCutTotalField = 16;
constexpr int kDistanceField = 17;
// A value or block prints only when it is at least 1e-7; negative, zero and NaN values fail the
// `>=` tests written as `!(x >= kPrinted)`.
constexpr double kPrinted = 1e-7;

// The haul rows' labels by sheet table 0..3, then those of tables 5..7.
const char* const kHaulLabels[4] = {"メッシュ内運土", "ブロック内運土", "ブロック間自動運土", "ブロック間手動運土"};
// Indexed by t - 5 in GroundLines, for sheet tables 5, 6 and 7.
const char* const kGroundLabels[3] = {"地山変換した土量", "補正土量－地山", "決定土量－地山"};

// Distance or gradient mode gives the class count clamped to 0..kClassRows, so a negative count
// writes no class block; any other mode gives the single column 0.
int ClassColumns(const Project& p, int32_t mode) {
  if (mode == kClassDistance) return std::clamp<int32_t>(p.Classes.DistanceClasses.Count, 0, kClassRows);
  if (mode == kClassGradient) return std::clamp<int32_t>(p.Classes.GradientClasses.Count, 0, kClassRows);
  return 1;
}

bool Classified(int32_t mode) { return mode == kClassDistance || mode == kClassGradient; }

// Writes one body's rows: a literal label in field 1, then value fields each 2 * glyphs wide.
// Holds references to the options, the sheet and the data file, which must outlive it.
class BodyWriter {
 public:
  BodyWriter(const Project& p, const VtblPrintOptions& o, int glyphs, const ConversionSheet& sheet,
             kelvaro::PrintDataFile& data)
      : o_(o), width_(2 * glyphs), sheet_(sheet), data_(data), format_(ProjectValueFormatter(p)) {}

  void Label(const char* utf8) { data_.Text(1, kelvaro::PrintLiteral(utf8)); }

  // The values of table t in column c: the items and the cut total that are
  // on, and the average haul distance when asked for and on.
  void Values(int t, int c, bool distance) {
    // Items 1..13 read itemOn[0..12] and write fields 3..15; for example, item 4 uses box 3 and
    // field 6.
    for (int item = 1; item <= 13; ++item)
      if (o_.itemOn[static_cast<std::size_t>(item - 1)])
        data_.Value(sheet_.At(t, item, c), width_, item + 2, kVolume, format_);
    if (o_.itemOn[kCutTotalBox]) data_.Value(sheet_.At(t, S::kCutTotalSlot, c), width_, kCutTotalField, kVolume, format_);
    // The caller decides on the distance: haul and subtotal rows pass true, ground lines and total
    // blocks pass false.
    if (distance && o_.itemOn[kDistanceBox])
      data_.Value(sheet_.At(t, S::kMeanDistanceSlot, c), width_, kDistanceField, kDistance, format_);
  }

  // 地山変換した土量, 補正土量－地山 and 決定土量－地山 of column c.
  void GroundLines(int c) {
    for (int t = 5; t <= 7; ++t) {
      // Each ground line selects its own thin-rule template, so the three lines take two template
      // lines each.
      data_.Line("$0  body1.pfm");
      Label(kGroundLabels[t - 5]);
      Values(t, c, false);
    }
  }

 private:
  const VtblPrintOptions& o_;
  int width_;
  const ConversionSheet& sheet_;
  kelvaro::PrintDataFile& data_;
  kelvaro::PrintValueFormatter format_;
};

}  // namespace

// Out-of-range indices clamp, e.g. k 20 gives box 14's caption.
const char* VtblPrintBoxCaption(int k) { return kBoxCaptions[std::clamp(k, 0, kVtblPrintItems - 1)]; }

// All 15 columns are listed whether on or not, with `on` taken from the options. Item columns are
// group 0 with the layer's item name as heading; the cut total is group 1 and the distance group
// 2. The field numbers match those BodyWriter writes.
std::vector<kelvaro::PrintColumn> VtblPrintColumns(const Project& p, const VtblPrintOptions& o, int glyphs) {
  std::vector<kelvaro::PrintColumn> columns;
  for (int item = 1; item <= 13; ++item)
    columns.push_back({0, o.itemOn[static_cast<std::size_t>(item - 1)], 2 * glyphs,
                       platform::FieldText(p.SoilLayers.ItemName[item], sizeof p.SoilLayers.ItemName[0]), item + 2});
  columns.push_back({1, o.itemOn[kCutTotalBox], 2 * glyphs, kelvaro::PrintLiteral("切 土 計"), kCutTotalField});
  columns.push_back({2, o.itemOn[kDistanceBox], 2 * glyphs, kelvaro::PrintLiteral("運搬距離"), kDistanceField});
  return columns;
}

std::vector<std::pair<std::string, kelvaro::PrintTemplate>> VtblPrintTemplates(const Project& p,
                                                                               const VtblPrintOptions& o, int glyphs) {
  using kelvaro::PrintRule;
  const std::vector<kelvaro::PrintColumn> columns = VtblPrintColumns(p, o, glyphs);
  const std::string name = kelvaro::PrintLiteral(kVtblPrintReportName);
  const char* labelField = "┃$01^^^^^^^^^^^^^^^";
  const std::string thickRule = ReportRuleLine("┣━━━━━━━━━", columns, PrintRule::kThick, "┫");
  const std::string fields = ReportFieldLine(labelField, columns, "┃");
  // The class label runs over the label column and every visible column.
  std::string spanning = kelvaro::PrintLiteral(labelField);
  for (const kelvaro::PrintColumn& c : columns)
    if (c.on) kelvaro::TemplatePad(c.width + 2, spanning);
  spanning += kelvaro::PrintLiteral("┃");
  // This order is the order WriteReportTemplates writes the files in.
  return {
      {"head.pfm", ReportHeadTemplate(p, kVtblPrintReportName, kVtblPrintReportName, "┏━━━━━━━━━",
                                      "┃　　項　　　目　　", columns)},
      {"foot.pfm", {name, {ReportRuleLine("┗━━━━━━━━━", columns, PrintRule::kBottom, "┛")}}},
      {"body1.pfm", {name, {ReportRuleLine("┠─────────", columns, PrintRule::kThin, "┨"), fields}}},
      {"body2.pfm", {name, {thickRule, fields}}},
      {"sum1.pfm", {name, {thickRule, fields}}},
      {"sum2.pfm",
       {name,
        {ReportRuleLine("┠─────────", columns, PrintRule::kSubBottom, "┨"), spanning,
         ReportRuleLine("┠─────────", columns, PrintRule::kSubTop, "┨"),
         ReportFieldLine("┃換算土量－小計　　", columns, "┃")}}},
  };
}

void WriteVtblPrintBody(const Project& p, const VtblPrintOptions& o, int glyphs, const ConversionSheet& sheet,
                        kelvaro::PrintDataFile& data) {
  BodyWriter w(p, o, glyphs, sheet, data);
  const bool classified = Classified(o.classMode);
  const int classes = ClassColumns(p, o.classMode);
  // Whether the table-4 carry-in and surplus cut totals together reach the print threshold; an
  // unclassified sheet writes its subtotal block only when they do.
  const bool carryOrSurplus = sheet.At(4, S::kCutTotalSlot, S::kCarryColumn) +
                                  sheet.At(4, S::kCutTotalSlot, S::kBalanceColumn) >=
                              kPrinted;
  for (int j = 0; j < classes; ++j) {
    // A class column whose table-4 cut total does not reach the threshold writes nothing, not even
    // its haul rows.
    if (!(sheet.At(4, S::kCutTotalSlot, j) >= kPrinted)) continue;
    int rows = 0;
    for (int t = 0; t < 4; ++t)
      if (sheet.At(t, S::kCutTotalSlot, j) >= kPrinted) ++rows;
    // Each haul row is one two-line template, so the count is twice the printed rows; e.g. three
    // rows give "$R  06".
    data.Line(platform::Format("$R  %02d", 2 * rows));
    bool first = true;
    for (int t = 0; t < 4; ++t) {
      if (!(sheet.At(t, S::kCutTotalSlot, j) >= kPrinted)) continue;
      // The first haul row takes the thick-rule template to set the block off from the one above;
      // later rows take the thin rule.
      data.Line(first ? "$0  body2.pfm" : "$0  body1.pfm");
      first = false;
      w.Label(kHaulLabels[t]);
      w.Values(t, j, true);
    }
    if (!classified && !carryOrSurplus) continue;
    // The counts match the template lines that follow: sum2's four lines plus three two-line
    // ground lines make 10; body1's two plus six make 8.
    data.Line(classified ? "$R  10" : "$R  08");
    if (classified) {
      data.Line("$0  sum2.pfm");
      data.Text(1, HaulClassLabel(p, o.classMode, j));
    } else {
      data.Line("$0  body1.pfm");
      w.Label("換算土量－小計");
    }
    w.Values(4, j, true);
    w.GroundLines(j);
  }
  // The carry-in, surplus and total columns of table 4, each written as an 8-line block only when
  // its own cut total reaches the threshold.
  const struct {
    int column;
    const char* label;
  } totals[] = {{S::kCarryColumn, "換算土量－搬入土"},
                {S::kBalanceColumn, "換算土量－残土　"},
                {S::kTotalColumn, "換算土量－合計　"}};
  for (const auto& t : totals) {
    if (!(sheet.At(4, S::kCutTotalSlot, t.column) >= kPrinted)) continue;
    data.Line("$R  08");
    data.Line("$0  sum1.pfm");
    w.Label(t.label);
    w.Values(4, t.column, false);
    w.GroundLines(t.column);
  }
}

// A template write failure returns before any unit is written. One sheet and one summary are
// passed to every unit's build.
int WriteVtblPrint(const Project& p, const VtblPrintOptions& o, int glyphs, PrintRunFiles& files,
                   kelvaro::PrintDataFile& data) {
  if (WriteReportTemplates(files, VtblPrintTemplates(p, o, glyphs), VtblPrintColumns(p, o, glyphs)) != 0) return -1;
  ConversionSheet sheet;
  VolumeSummary summary;
  for (int unit : ReportOutputUnits(p)) {
    BuildConversionSheet(p, summary, unit, o.classMode, sheet);
    // The lambda captures the sheet by reference, so the body sees the sheet just built for this
    // unit.
    if (WriteReportUnit(files, data, unit, "土質別地山換算土量計算表", "土質別地山換算土量計算(%3d工区 )", "foot.pfm",
                        [&] { WriteVtblPrintBody(p, o, glyphs, sheet, data); }) != 0)
      return -1;
  }
  return 0;
}

}  // namespace brasko
