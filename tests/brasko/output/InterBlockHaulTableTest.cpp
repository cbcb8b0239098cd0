// The inter-block haul table: pagination (rows, columns, sheets, group
// columns, sections), the keys of the ends, the cell geometry, and the
// preparation of a record on its volume basis.
#include "brasko/output/InterBlockHaulTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "platform/core/Cp932.h"
#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"
#include "support/PlotRecords.h"
#include "support/VolumeListFixture.h"

namespace brasko {
namespace {

namespace fs = std::filesystem;
using brasko_test::PlotRecordsOf;

struct Haul {
  int32_t section = 0;
  int32_t group = 1;
};

// A project of 3 blocks, a carry-in, a carry-out and an accumulation block
// (numbers 7, 8, 9 / 21 / 31 / 41) and the hauls given.
std::unique_ptr<Project> TableProject(const std::vector<Haul>& hauls, bool manual) {
  auto p = std::make_unique<Project>();
  brasko_test::VolumeListConditions(*p);
  p->Calc.Decimals[kDistance] = 1;
  p->Calc.Decimals[kWork] = 0;
  p->Calc.Decimals[kGradient] = 2;
  for (int k = 0; k < 3; ++k) p->BlockGroundTable[static_cast<std::size_t>(k)].BlockNumber = 7 + k;
  p->BlockCount = 3;
  p->CarryInTable[0].BlockNumber = 21;
  p->CarryInCount = 1;
  p->CarryOutTable[0].BlockNumber = 31;
  p->CarryOutCount = 1;
  p->AccumulationTable[0].BlockNumber = 41;
  p->AccumulationCount = 1;
  for (const Haul& h : hauls) {
    if (manual) {
      ManualHaulRecord& r = p->ManualHaulTable[static_cast<std::size_t>(p->ManualHaulCount++)];
      r.Section = h.section;
      r.Group = h.group;
      r.SinkIndex = 1;
      r.ItemVolume[1] = r.ItemVolume[15] = 10;
      r.Distance = 20;
    } else {
      AutoHaulRecord& r = p->AutoHaulTable[static_cast<std::size_t>(p->AutoHaulCount++)];
      r.Section = h.section;
      r.SinkIndex = 1;
      r.ItemVolume[1] = r.ItemVolume[15] = 10;
      r.Distance = 20;
    }
  }
  return p;
}

std::vector<std::string> Sheets(const Project& p, const HaulTableOptions& o) {
  brasko_test::TempFolder dir;
  kelvaro::PlotRunFiles files(fs::path(dir.path()));
  files.BeginRun();
  kelvaro::PlotWriter plot;
  const int n = WriteHaulTableFiles(p, files, plot, o);
  std::vector<std::string> out;
  for (int k = 0; k < n; ++k) out.push_back(brasko_test::ReadWholeFile(dir.path() + kelvaro::PlotFileName(k)));
  EXPECT_FALSE(fs::exists(dir.path() + kelvaro::PlotFileName(n)));
  return out;
}

std::string Title(const std::string& sheet) { return platform::ToUtf8(sheet.substr(0, sheet.find('\r'))); }

int Headings(const std::string& sheet) {
  int n = 0;
  for (const auto& r : PlotRecordsOf(sheet, "VJ")) n += r.text == platform::ToCp932("切土") ? 1 : 0;
  return n;
}

HaulTableOptions Options(int32_t rows, int32_t columns, int32_t kind = kHaulTableAuto) {
  HaulTableOptions o;
  o.rows = rows;
  o.maxColumns = columns;
  o.haulKind = kind;
  return o;
}

struct PaginationCase {
  const char* name;
  std::vector<Haul> hauls;
  bool manual;
  HaulTableOptions options;
  std::vector<std::string> titles;  // one per sheet
  std::vector<int> columns;         // headings (table columns) per sheet
  std::vector<int32_t> sections;    // registered section numbers
};

std::vector<Haul> Many(int n, int32_t section = 0) { return std::vector<Haul>(static_cast<std::size_t>(n), {section, 1}); }

class Pagination : public ::testing::TestWithParam<PaginationCase> {};

TEST_P(Pagination, SheetsAndColumns) {
  const PaginationCase& c = GetParam();
  auto p = TableProject(c.hauls, c.manual);
  for (int32_t s : c.sections) p->SectionTable[static_cast<std::size_t>(p->SectionCount++)].SectionNumber = s;
  const std::vector<std::string> sheets = Sheets(*p, c.options);
  ASSERT_EQ(sheets.size(), c.titles.size());
  for (std::size_t k = 0; k < sheets.size(); ++k) {
    EXPECT_EQ(Title(sheets[k]), c.titles[k]) << k;
    EXPECT_EQ(Headings(sheets[k]), c.columns[k]) << k;
  }
  if (std::string(c.name) == "Thirteen")
    for (std::size_t k = 0; k < sheets.size(); ++k)
      brasko_test::ExpectPlotGolden(sheets[k], "attable_sheet" + std::to_string(k + 1) + ".PLT");
}

INSTANTIATE_TEST_SUITE_P(
    Table, Pagination,
    ::testing::Values(
        // 4 hauls per column, 12 per sheet: the 13th opens sheet 2.
        PaginationCase{"Thirteen", Many(13), false, Options(5, 3), {"Ｂ間自動運土一覧(1枚)", "Ｂ間自動運土一覧(2枚)"},
                       {3, 1}, {}},
        // A sheet filled exactly leaves no empty sheet behind.
        PaginationCase{"Twelve", Many(12), false, Options(5, 3), {"Ｂ間自動運土一覧(1枚)"}, {3}, {}},
        PaginationCase{"GroupColumns", {{0, 1}, {0, 1}, {0, 2}}, true, Options(10, 3, kHaulTableGroupColumns),
                       {"Ｂ間手動運土一覧(1枚)"}, {2}, {}},
        PaginationCase{"GroupsRunOn", {{0, 1}, {0, 1}, {0, 2}}, true, Options(10, 3, kHaulTableGroupsRunOn),
                       {"Ｂ間手動運土一覧(1枚)"}, {1}, {}},
        // A group change at the last column opens the next sheet.
        PaginationCase{"GroupChangeAtLastColumn", {{0, 1}, {0, 2}, {0, 3}}, true, Options(10, 2, kHaulTableGroupColumns),
                       {"Ｂ間手動運土一覧(1枚)", "Ｂ間手動運土一覧(2枚)"}, {2, 1}, {}},
        // Group 0 is never listed.
        PaginationCase{"GroupZero", {{0, 0}, {0, 4}}, true, Options(10, 2, kHaulTableGroupColumns),
                       {"Ｂ間手動運土一覧(1枚)"}, {1}, {}},
        // Sheet numbers restart in every section; file numbers run on.
        PaginationCase{"Sections", {{1, 1}, {1, 1}, {1, 1}, {2, 1}}, false, Options(2, 2),
                       {"Ｂ間自動運土一覧-  1工区(1枚)", "Ｂ間自動運土一覧-  1工区(2枚)", "Ｂ間自動運土一覧-  2工区(1枚)"},
                       {2, 1, 1}, {1, 2}},
        // A section without listable hauls still gets its sheet.
        PaginationCase{"EmptySection", {{1, 1}}, false, Options(5, 3),
                       {"Ｂ間自動運土一覧-  1工区(1枚)", "Ｂ間自動運土一覧-  3工区(1枚)"}, {1, 0}, {1, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HaulTable, VirtualEndsAreNotListed) {
  auto p = TableProject(Many(3), false);
  p->AutoHaulTable[1].SinkKind = kVirtualNode;
  p->AutoHaulTable[2].SourceKind = kVirtualNode;
  const auto sheets = Sheets(*p, Options(10, 1));
  ASSERT_EQ(sheets.size(), 1u);
  // The heading row and one haul: three rules across.
  EXPECT_EQ(PlotRecordsOf(sheets[0], "DL").size(), 3u + 6u);  // 3 across, 6 vertical (3 + 3 items)
}

TEST(HaulTable, KeysByKindAndOutOfRangeIndexes) {
  Project p;
  for (int k = 0; k < 2; ++k) p.BlockGroundTable[static_cast<std::size_t>(k)].BlockNumber = 7 + k;
  p.BlockCount = 2;
  p.CarryInTable[0].BlockNumber = 21;
  p.CarryInCount = 1;
  p.CarryOutTable[0].BlockNumber = 31;
  p.CarryOutCount = 1;
  p.AccumulationTable[0].BlockNumber = 41;
  p.AccumulationCount = 1;
  struct Case {
    bool source;
    int32_t kind, index;
    const char* key;
  };
  for (const Case& c : {Case{true, 0, 1, "   8"}, Case{true, 1, 0, "H 21"}, Case{true, 3, 0, "S 41"},
                        Case{false, 0, 0, "   7"}, Case{false, 2, 0, "H 31"}, Case{false, 3, 0, "S 41"},
                        Case{true, 0, 2, "****"}, Case{true, 0, -1, "****"}, Case{true, 1, 1, "****"},
                        Case{false, 2, 5, "****"}, Case{false, 3, 100000, "****"}}) {
    const std::string key = c.source ? HaulTableSourceKey(p, c.kind, c.index) : HaulTableSinkKey(p, c.kind, c.index);
    EXPECT_EQ(key, c.key) << c.source << " " << c.kind << " " << c.index;
  }
}

TEST(HaulTable, ColumnWidthAndHeight) {
  HaulTableOptions o;
  o.items[2] = 1;  // 運搬勾配 too: four items
  o.digits = 8;
  o.textSize = 2.5;
  o.spacing = 5;
  o.rows = 20;
  EXPECT_DOUBLE_EQ(o.ColumnWidth(), 70.0);
  EXPECT_DOUBLE_EQ(o.Height(), 100.0);
}

TEST(HaulTable, RowGeometryHeadingsKeysAndRightAlignedValues) {
  auto p = TableProject(Many(1), false);
  p->AutoHaulTable[0].Slope = -1.5;
  HaulTableOptions o = Options(4, 2);
  o.items[2] = 1;
  o.digits = 10;
  o.textSize = 2;
  const auto sheets = Sheets(*p, o);
  ASSERT_EQ(sheets.size(), 1u);
  const auto texts = PlotRecordsOf(sheets[0], "VJ");
  // 切土, 盛土, four headings, two keys, four values.
  ASSERT_EQ(texts.size(), 12u);
  const double t = 2, d = 10, cell = (d + 2) * t / 2;  // 12 mm cells from x = 12
  // Heading row bottom (R − 1) × 2t = 12, texts at 12 + t/2; the haul row at 8 + t/2.
  EXPECT_EQ(texts[0].f[1], 1300);
  EXPECT_EQ(texts[2].text, platform::ToCp932("運搬土量"));
  EXPECT_DOUBLE_EQ(texts[2].f[0], (6 * t + (d - 6) * t / 4) * 100);
  EXPECT_EQ(texts[6].text, "   7");
  EXPECT_EQ(texts[7].text, "   8");
  EXPECT_EQ(texts[6].f[1], 900);
  struct Value {
    std::size_t at;
    const char* text;
    int cellIndex;
  };
  for (const Value& v : {Value{8, "10.00", 0}, Value{9, "20.0", 1}, Value{10, "-1.50", 2}, Value{11, "200", 3}}) {
    EXPECT_EQ(texts[v.at].text, v.text);
    const double n = static_cast<double>(std::string(v.text).size());
    EXPECT_NEAR(texts[v.at].f[0] / 100, 6 * t + v.cellIndex * cell + (d - n + 1) * t / 2, 0.006) << v.text;
  }
  // The vertical rules alternate: up, down, up...
  const auto rules = PlotRecordsOf(sheets[0], "DL");
  std::vector<bool> up;
  for (const auto& r : rules)
    if (r.f[0] == r.f[2]) up.push_back(r.f[3] > r.f[1]);
  EXPECT_EQ(up, (std::vector<bool>{true, false, true, false, true, false, true}));
}

// Work values of 8 to 12 characters in cells of 8 digits (2.5 mm text): a
// value of 8 or fewer stands right-aligned in full-size characters as
// before; a wider one, which reached the left rule at 9 characters and
// crossed it beyond, is drawn with narrower characters that fill the room
// of 8, half a character inside each rule, its height unchanged.
TEST(HaulTable, ValuesWiderThanTheDigitsStayInsideTheCellRules) {
  const double works[] = {1234567, 12345678, 123456789, 1234567890, 123456789012};
  auto p = TableProject(Many(static_cast<int>(std::size(works))), false);
  for (std::size_t k = 0; k < std::size(works); ++k) {
    AutoHaulRecord& r = p->AutoHaulTable[k];
    r.Distance = 1000;
    r.ItemVolume[1] = r.ItemVolume[15] = works[k] / 1000;
  }
  HaulTableOptions o = Options(10, 1);
  for (int32_t& on : o.items) on = 0;
  o.items[3] = 1;  // 仕 事 量 alone
  o.digits = 8;
  o.textSize = 2.5;
  const auto sheets = Sheets(*p, o);
  ASSERT_EQ(sheets.size(), 1u);
  if (const char* shots = std::getenv("KELVARO_SCREENSHOT_DIR"))  // for drevik --render
    brasko_test::WriteWholeFile(std::string(shots) + "/haul-table-wide-values.PLT", sheets[0]);
  const double t = 2.5, d = 8, left = 6 * t, right = left + (d + 2) * t / 2;
  int listed = 0;
  for (const auto& text : PlotRecordsOf(sheets[0], "VJ")) {
    if (text.f[0] < left * 100) continue;  // headings and keys
    if (text.text == platform::ToCp932("仕 事 量")) continue;
    const double n = static_cast<double>(text.text.size());
    const double x = text.f[0] / 100, height = text.f[2] / 100, width = text.f[3] / 100;
    SCOPED_TRACE(text.text);
    ++listed;
    EXPECT_DOUBLE_EQ(height, t);
    // Its end half a character from the right rule (a narrowed width is
    // taken down to hundredths of a millimetre).
    EXPECT_LE(x + n * width / 2, right - t / 2 + 0.006);
    EXPECT_GE(x + n * width / 2, right - t / 2 - 0.006 - n * 0.005);
    if (n <= d) {
      EXPECT_DOUBLE_EQ(width, t);
      EXPECT_NEAR(x, left + (d - n + 1) * t / 2, 0.006);
    } else {
      EXPECT_NEAR(x, left + t / 2, 0.006);  // half a character from the left rule
      EXPECT_LT(width, t);
    }
  }
  EXPECT_EQ(listed, static_cast<int>(std::size(works)));
}

TEST(HaulTable, PreparationByBasisRecomputesWork) {
  Project p;
  brasko_test::VolumeListConditions(p);  // item 3's after-haul rate is 0
  p.Calc.Decimals[kWork] = 1;
  AutoHaulRecord h;
  h.ItemVolume[1] = 9;
  h.ItemVolume[2] = 11.5;
  h.ItemVolume[3] = 4;
  h.ItemVolume[15] = 24.5;
  h.Volume = 24.5;
  h.Work = 999;  // stale: never listed
  h.Distance = 10;
  struct Case {
    int32_t basis;
    double volume;
  };
  for (const Case& c : {Case{1, 24.5}, Case{0, 10 + 10}, Case{2, 12 + 13}}) {
    const AutoHaulRecord r = PrepareHaulForTable(p, h, c.basis);
    EXPECT_DOUBLE_EQ(r.Volume, c.volume) << c.basis;
    EXPECT_DOUBLE_EQ(r.Work, c.volume * 10) << c.basis;
  }
  EXPECT_EQ(PrepareHaulForTable(p, h, 0).ItemVolume[3], 0.0);
}

TEST(HaulTable, RefusalsAndNothingToList) {
  auto p = TableProject(Many(1), false);
  struct Case {
    int32_t rows, columns;
    double text;
    bool refused;
  };
  for (const Case& c : {Case{2, 1, 2.5, false}, Case{1, 1, 2.5, true}, Case{5, 0, 2.5, true}, Case{5, 1, 0, true},
                        Case{5, 1, -1, true}}) {
    HaulTableOptions o = Options(c.rows, c.columns);
    o.textSize = c.text;
    EXPECT_EQ(!HaulTableRefusal(*p, o).empty(), c.refused) << c.rows << " " << c.columns << " " << c.text;
  }
  EXPECT_FALSE(HaulTableRefusal(*p, Options(5, 1, kHaulTableGroupColumns)).empty());  // no manual hauls
  HaulTableOptions none = Options(5, 1);
  for (int32_t& i : none.items) i = 0;
  EXPECT_FALSE(HaulTableRefusal(*p, none).empty());
}

TEST(HaulTable, RunDeletesItsSheetsOnceThePlotterReturns) {
  auto p = TableProject(Many(13), false);
  brasko_test::TempFolder dir;
  platform_test::PlatformDoubles doubles;
  kelvaro::PlotRunFiles files(fs::path(dir.path()));
  EXPECT_EQ(RunHaulTable(*p, files, Options(5, 3)), kelvaro::PlotRunResult::kPlotted);
  EXPECT_FALSE(fs::exists(dir.path() + "pdata000.PLT"));
  EXPECT_FALSE(fs::exists(dir.path() + "pdata001.PLT"));
}

}  // namespace
}  // namespace brasko
