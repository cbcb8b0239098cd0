// The editor's volume reports and shape check list: the templates' columns,
// the data files of three sections on the three bases, the check list's
// rows, and the hand-off of a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Cp932.h"
#include "platform/core/ProgramRunner.h"
#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"
#include "tindel/core/SectionConversion.h"
#include "tindel/core/SectionReports.h"

namespace tindel {
namespace {

namespace fs = std::filesystem;
using Line = std::vector<std::pair<double, double>>;

// Points get only L and H, and the other fields keep their SectionPoint defaults. RecomputeDeltas
// follows Assign so the line's derived values match the new points.
void SetLine(SectionWorkingCopy& ws, int j, const Line& l) {
  std::vector<SectionPoint> pts;
  for (auto [L, H] : l) {
    SectionPoint p;
    p.L = L;
    p.H = H;
    pts.push_back(p);
  }
  ws.Lines[j].Assign(pts);
  RecomputeDeltas(ws.Lines[j]);
}

// Plan line through (-10, e), (0, c), (10, e) over a flat ground at 10.0.
int AddVSection(SectionDocument& doc, const char* name, double chainage, double edge, double centre) {
  doc.ClearWorkingSection();
  doc.WorkingSection.Name = platform::ToCp932(name);
  doc.WorkingSection.Chainage = chainage;
  SetLine(doc.WorkingSection, 0, {{-10.0, edge}, {0.0, centre}, {10.0, edge}});
  SetLine(doc.WorkingSection, 1, {{-10.0, 10.0}, {10.0, 10.0}});
  const int slot = doc.FindFreeSectionSlot();
  doc.StoreWorkingSection(slot);
  return slot;
}

// Splits on newline, drops the trailing carriage return of CRLF files, and converts each line from
// CP932 so expectations can be written as UTF-8 literals.
std::vector<std::string> Lines(const std::string& cp932) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(cp932);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(platform::ToUtf8(line));
  }
  return out;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Three sections 20 m apart: cut 10, cut 20, fill 20 (m2); items 1 and 16 on.
struct ThreeSections {
  SectionDocument doc;
  ThreeSections() {
    // Only layer flags 0, 1 and 16 are on. The templates therefore carry the item-1 (土砂) and
    // item-16 (盛土) columns beside the two totals.
    doc.Conversion.LayerFlags.fill(0);
    doc.Conversion.LayerFlags[0] = doc.Conversion.LayerFlags[1] = 1;
    doc.Conversion.LayerFlags[16] = 1;
    doc.Conversion.SectionAreaDigits = 2;
    doc.Conversion.VolumeDigits = 2;
    doc.AverageAreaDigits = 2;
    // Rate index 0 applies to item 1 and index 15 to item 16. For example, a cut volume of 300
    // becomes 300 × 0.9 = 270 on the converted basis.
    doc.SoilLayers.RateAfterHaul[0] = 0.9;
    doc.SoilLayers.RateAfterHaul[15] = 1.1;
    doc.SoilLayers.RateInHaul[0] = 1.2;
    doc.SoilLayers.RateInHaul[15] = 0.95;
    const int a = AddVSection(doc, "No.0", 0.0, 12.0, 8.0);
    const int b = AddVSection(doc, "No.1", 20.0, 14.0, 6.0);
    const int c = AddVSection(doc, "No.2", 40.0, 6.0, 14.0);
    // Count and chosen list are set by hand to the three slots in chainage order, at 0, 20 and 40.
    doc.SectionList.CrossSectionCount = 3;
    doc.Conversion.ChosenCount = 3;
    for (int p = 0; p < 3; ++p) {
      doc.Conversion.ChosenSlots[p] = std::array<int, 3>{a, b, c}[p];
      doc.Conversion.ChosenChainages[p] = 20.0 * p;
    }
    // Section b is marked current and loaded as the working copy; the renumbering and repair tests
    // rely on this.
    doc.SectionList.CurrentSectionIndex = b;
    doc.LoadWorkingSection(b);
  }
};

// A run of the reports into a fresh folder.
struct ReportRun {
  brasko_test::TempFolder dir;
  fs::path folder{dir.path()};
  SectionReportFiles files{folder};
  // BeginRun takes the print time and site name that the second line of every data file prints as
  // fixed-width fields.
  ReportRun() { files.BeginRun(kelvaro::PrintTime{2026, 12, 14, 9, 5, 7}, "site"); }
  std::vector<std::string> File(const char* name) const { return Lines(ReadAll(folder / name)); }
  bool Has(const char* name) const { return fs::exists(folder / name); }
};

// Takes up to n lines starting at from. The end is clamped to v.size(), but from itself must not
// pass it.
std::vector<std::string> Slice(const std::vector<std::string>& v, std::size_t from, std::size_t n) {
  return {v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(std::min(v.size(), from + n))};
}

TEST(SectionReports, ColumnHalfWidthFromPrintWidth) {
  // The half width is half the print width rounded up, and at least 4. So 9 and 10 give 5, 13
  // gives 7, and 8 or less, including 0 and negatives, gives 4.
  const std::pair<int, int> cases[] = {{0, 4}, {7, 4}, {8, 4}, {9, 5}, {10, 5}, {13, 7}, {-3, 4}};
  for (auto [width, v] : cases) EXPECT_EQ(VolumeColumnHalfWidth(width), v) << width;
}

TEST(SectionReports, TemplatesAtHalfWidthFour) {
  ThreeSections t;
  // Basis 1 (地山) at half width 4 gives head, foot, body and sum templates numbered by the basis.
  // Each field is $ plus a two-digit code, padded with ^ to 2 × 4 = 8 characters.
  const auto tpl = VolumeTemplates(t.doc, 1, 4);
  ASSERT_EQ(tpl.size(), 4u);
  EXPECT_EQ(tpl[0].first, "vhead1.pfm");
  EXPECT_EQ(tpl[1].first, "vfoot1.pfm");
  EXPECT_EQ(tpl[2].first, "vbody1.pfm");
  EXPECT_EQ(tpl[3].first, "vsum1.pfm");
  std::vector<std::string> head, body, sum;
  for (const auto& l : tpl[0].second.lines) head.push_back(platform::ToUtf8(l));
  for (const auto& l : tpl[2].second.lines) body.push_back(platform::ToUtf8(l));
  for (const auto& l : tpl[3].second.lines) sum.push_back(platform::ToUtf8(l));
  EXPECT_EQ(platform::ToUtf8(tpl[0].second.reportName), "平均断面法土量計算書(地山)");
  const std::string blank = "┃　　　　　　　　　　│　　　┃        │        ┃        │        ┃";
  EXPECT_EQ(head, (std::vector<std::string>{
                      "", "$Y平均断面法土量計算書(地山)$Z", "",
                      "┏━━━━━━━━━━┯━━━┳━━━━┯━━━━┳━━━━┯━━━━┓", blank,
                      "┃　　測　　　点　　　│項　目┃土　　砂│切 土 計┃盛　　土│盛 土 計┃", blank}));
  // A field code is a row base plus the item number: 10 for section area, 30 for average, 50 for
  // volume and 0 in the sum. So 51 is the volume of item 1 (土砂) and 68 that of item 18 (cut
  // total). Codes 01 and 02 in the station column take the name and the distance row.
  EXPECT_EQ(body, (std::vector<std::string>{
                      "┣━━━━━━━━━━┿━━━╋━━━━┿━━━━╋━━━━┿━━━━┫",
                      "┃　　　　　　　　　　│断面積┃$11^^^^^│$28^^^^^┃$26^^^^^│$29^^^^^┃",
                      "┃$01^^^^^^^^^^^^^^^^^├───╂────┼────╂────┼────┨",
                      "┃　　　　　　　　　　│平　均┃$31^^^^^│$48^^^^^┃$46^^^^^│$49^^^^^┃",
                      "┃ $02^^^^^^^^^^^^^^^^├───╂────┼────╂────┼────┨",
                      "┃　　　　　　　　　　│立　積┃$51^^^^^│$68^^^^^┃$66^^^^^│$69^^^^^┃"}));
  EXPECT_EQ(sum, (std::vector<std::string>{
                     "┣━━━━━━━━━━┿━━━╋━━━━┿━━━━╋━━━━┿━━━━┫", blank,
                     "┃　　　合　　　計　　│立　積┃$01^^^^^│$18^^^^^┃$16^^^^^│$19^^^^^┃", blank,
                     "┗━━━━━━━━━━┷━━━┻━━━━┷━━━━┻━━━━┷━━━━┛"}));
  // The footer's first line is the same closing rule that ends the sum template.
  EXPECT_EQ(platform::ToUtf8(tpl[1].second.lines.at(0)), sum.back());
}

TEST(SectionReports, TemplatesAtHalfWidthFiveWithTheCutGroupOff) {
  // Every cut item off: the cut total stands alone and starts its group.
  ThreeSections t;
  // With item 1 off no cut item is left, so the 土砂 column disappears and the cut total opens its
  // group with a heavy ┳. Half width 5 makes every field 10 characters wide.
  t.doc.Conversion.LayerFlags[1] = 0;
  const auto tpl = VolumeTemplates(t.doc, 3, 5);
  EXPECT_EQ(tpl[0].first, "vhead3.pfm");
  EXPECT_EQ(platform::ToUtf8(tpl[0].second.lines[1]), "$Y平均断面法土量計算書(運搬中)$Z");
  EXPECT_EQ(platform::ToUtf8(tpl[0].second.lines[3]), "┏━━━━━━━━━━┯━━━┳━━━━━┳━━━━━┯━━━━━┓");
  EXPECT_EQ(platform::ToUtf8(tpl[0].second.lines[5]), "┃　　測　　　点　　　│項　目┃ 切 土 計 ┃ 盛　　土 │ 盛 土 計 ┃");
  EXPECT_EQ(platform::ToUtf8(tpl[2].second.lines[1]), "┃　　　　　　　　　　│断面積┃$28^^^^^^^┃$26^^^^^^^│$29^^^^^^^┃");
}

TEST(SectionReports, GroundReportOfThreeSections) {
  ReportRun run;
  ThreeSections t;
  // After the files come the print width and the ground, converted and in-transit switches. The
  // return is the number of data files written, and only basis 1's templates appear.
  ASSERT_EQ(WriteVolumeReports(t.doc, run.files, 8, 1, 0, 0), 1);
  EXPECT_FALSE(run.Has("OdanVol2.PDT"));
  EXPECT_FALSE(run.Has("vhead2.pfm"));
  EXPECT_TRUE(run.Has("vsum1.pfm"));
  // The first section has no pair before it. Its average and volume fields are therefore rules,
  // and it has no distance row.
  const std::vector<std::string> rule = {"31  ────", "51  ────", "46  ────", "66  ────", "68  ────", "69  ────"};
  std::vector<std::string> expected = {"平均断面法土量計算書(地山)", "26  12  14  9   5   7           site    ",
                                       "$H  vhead1.pfm", "$F  vfoot1.pfm", "$0  vbody1.pfm", "01  No.0",
                                       "11     10.00", "26      0.00"};
  expected.insert(expected.end(), rule.begin(), rule.end());
  // No.1 pairs with No.0 over 20 m: average cut (10 + 20) / 2 = 15 and volume 15 × 20 = 300. No.2
  // pairs with No.1: average cut (20 + 0) / 2 = 10 and average fill (0 + 20) / 2 = 10, so 200
  // each. The sums are 300 + 200 = 500 cut and 200 fill.
  for (const char* l : {"$0  vbody1.pfm", "01  No.1", "02   単距離 =    20.00", "11     20.00", "26      0.00",
                        "31     15.00", "46      0.00", "51    300.00", "66      0.00", "68    300.00", "69      0.00",
                        "$0  vbody1.pfm", "01  No.2", "02   単距離 =    20.00", "11      0.00", "26     20.00",
                        "31     10.00", "46     10.00", "51    200.00", "66    200.00", "68    200.00", "69    200.00",
                        "$R  06", "$F  ", "$0  vsum1.pfm", "01    500.00", "16    200.00", "18    500.00",
                        "19    200.00"}) {
    expected.push_back(l);
  }
  EXPECT_EQ(run.File("OdanVol1.PDT"), expected);
}

TEST(SectionReports, ConvertedAndInTransitBasesApplyTheRatesItemByItem) {
  ReportRun run;
  ThreeSections t;
  // Two switches on give two data files, OdanVol2 and OdanVol3, so the return is 2.
  ASSERT_EQ(WriteVolumeReports(t.doc, run.files, 8, 0, 1, 1), 2);
  EXPECT_FALSE(run.Has("OdanVol1.PDT"));
  const auto converted = run.File("OdanVol2.PDT");
  const auto transit = run.File("OdanVol3.PDT");
  // Pair 1: 300 cut; pair 2: 200 cut, 200 fill (ground), each times its rate.
  EXPECT_EQ(Slice(converted, 21, 4), (std::vector<std::string>{"51    270.00", "66      0.00", "68    270.00", "69      0.00"}));
  // On the converted basis: 200 × 0.9 = 180 cut and 200 × 1.1 = 220 fill, with a cut sum of 270 +
  // 180 = 450.
  EXPECT_EQ(Slice(converted, 32, 11), (std::vector<std::string>{"51    180.00", "66    220.00", "68    180.00",
                                                                  "69    220.00", "$R  06", "$F  ", "$0  vsum2.pfm",
                                                                  "01    450.00", "16    220.00", "18    450.00",
                                                                  "19    220.00"}));
  // In transit: 200 × 1.2 = 240 cut and 200 × 0.95 = 190 fill, with a cut sum of 300 × 1.2 + 240 =
  // 600.
  EXPECT_EQ(Slice(transit, 32, 11), (std::vector<std::string>{"51    240.00", "66    190.00", "68    240.00",
                                                                "69    190.00", "$R  06", "$F", "$0  vsum3.pfm",
                                                                "01    600.00", "16    190.00", "18    600.00",
                                                                "19    190.00"}));
}

TEST(SectionReports, OneSectionHasRulesAndAZeroSum) {
  ReportRun run;
  ThreeSections t;
  // One chosen section makes no pair. The block holds only rules, no distance row appears
  // anywhere, and every sum is 0.00.
  t.doc.Conversion.ChosenCount = 1;
  ASSERT_EQ(WriteVolumeReports(t.doc, run.files, 8, 1, 0, 0), 1);
  const auto data = run.File("OdanVol1.PDT");
  EXPECT_EQ(Slice(data, 14, 7), (std::vector<std::string>{"$R  06", "$F  ", "$0  vsum1.pfm", "01      0.00",
                                                           "16      0.00", "18      0.00", "19      0.00"}));
  for (const auto& l : data) EXPECT_EQ(l.rfind("02", 0), std::string::npos) << l;
}

TEST(SectionReports, OrderAgainstTheChainageGivesNegativeVolumes) {
  ReportRun run;
  ThreeSections t;
  // The chosen order is No.1 then No.0, at chainages 20 and 0. The distance is 0 - 20 = -20 and
  // the volume (20 + 10) / 2 × -20 = -300; the order is not sorted by chainage.
  std::swap(t.doc.Conversion.ChosenSlots[0], t.doc.Conversion.ChosenSlots[1]);
  t.doc.Conversion.ChosenChainages[0] = 20.0;
  t.doc.Conversion.ChosenChainages[1] = 0.0;
  t.doc.Conversion.ChosenCount = 2;
  ASSERT_EQ(WriteVolumeReports(t.doc, run.files, 8, 1, 0, 0), 1);
  const auto data = run.File("OdanVol1.PDT");
  EXPECT_EQ(data[16], "02   単距離 =   -20.00");
  EXPECT_EQ(data[21], "51   -300.00");
}

TEST(SectionReports, NothingChosenWritesNothing) {
  ReportRun run;
  ThreeSections t;
  t.doc.Conversion.ChosenCount = 0;
  // With a chosen count of 0, both writers return 0 and do not even write the template files.
  EXPECT_EQ(WriteVolumeReports(t.doc, run.files, 8, 1, 1, 1), 0);
  EXPECT_EQ(WriteShapeCheckList(t.doc, run.files), 0);
  EXPECT_TRUE(run.dir.Entries().empty());
}

TEST(SectionReports, RepairsNeverReachTheStoredSections) {
  // A plan line with a road thickness is lowered for the volumes only.
  ReportRun run;
  ThreeSections t;
  // Section a is a different slot from the current section b, so storing the working copy into b
  // leaves a alone.
  CrossSection& a = *t.doc.Section(t.doc.Conversion.ChosenSlots[0]);
  a.Lines[0][0].Road = 0.5;
  const CrossSection before = a;
  t.doc.WorkingSection.Name = "edited";
  t.doc.StoreWorkingSection(t.doc.SectionList.CurrentSectionIndex);
  ASSERT_EQ(WriteVolumeReports(t.doc, run.files, 8, 1, 0, 0), 1);
  // The stored section keeps its road thickness, and the edited working copy keeps its name, after
  // the run.
  EXPECT_EQ(*t.doc.Section(t.doc.Conversion.ChosenSlots[0]), before);
  EXPECT_EQ(t.doc.WorkingSection.Name, "edited");
}

TEST(SectionReports, ShapeCheckListRowsOfTheLinesInUse) {
  ReportRun run;
  ThreeSections t;
  // Line 2 in use and named, line 3 off: only 2 gets a block besides 0 and 1.
  CrossSection& a = *t.doc.Section(t.doc.Conversion.ChosenSlots[0]);
  for (int j : {2, 3}) {
    // The single point has number -1, which the check list prints as -1 with rules in fields 06
    // and 07.
    a.Lines[j].Assign({SectionPoint{-1, -10.0, 0.0, 9.0, 0.0, 0.0, 0.0}});
  }
  t.doc.Conversion.LayerFlags[2] = 1;
  t.doc.SoilLayers.LayerName[1] = platform::ToCp932("軟岩Ⅰ");
  t.doc.Conversion.ChosenCount = 1;
  ASSERT_EQ(WriteShapeCheckList(t.doc, run.files), 1);
  const auto data = run.File("OdanLH.PDT");
  // A point row has the number in 01, L in 02 and H in 04. Point 1 of the plan is (-10, 12), from
  // AddVSection with an edge of 12.
  EXPECT_EQ(Slice(data, 0, 14), (std::vector<std::string>{"横断形状チェックリスト",
                                                           "26  12  14  9   5   7           site    ",
                                                           "$H  odanhead.pfm", "01  No.0", "02  計 画 高",
                                                           "$F  odanfoot.pfm", "$1  odanbody.pfm", "01     1",
                                                           "02   -10.000", "03     0.000", "04    12.000",
                                                           "05     0.000", "06     0.000", "07     0.000"}));
  // The first row of a block is marked $1, and later rows $0.
  EXPECT_EQ(Slice(data, 14, 2), (std::vector<std::string>{"$0  odanbody.pfm", "01     2"}));
  // Plan 3 points, ground 2 points, line 2 one point: three blocks.
  int headers = 0;
  for (const auto& l : data) headers += l == "$H  odanhead.pfm";
  EXPECT_EQ(headers, 3);
  const std::vector<std::string> layerBlock = {"$H  odanhead.pfm", "01  No.0", "02  軟岩Ⅰ", "$F  odanfoot.pfm",
                                               "$1  odanbody.pfm", "01    -1", "02   -10.000", "03     0.000",
                                               "04     9.000", "05     0.000", "06  ────", "07  ────",
                                               "$H", "$F", "$0  odanfoot.pfm"};
  // The last block ends with empty $H and $F lines and a closing $0 odanfoot.pfm row.
  EXPECT_EQ(Slice(data, data.size() - layerBlock.size(), layerBlock.size()), layerBlock);
}

// Sections that need no repair: the report's volume of a pair equals the sum
// of that pair's mesh rows from the conversion, item by item (each mesh row
// rounded on its own).
TEST(SectionReports, PairVolumesMatchTheConversionsMeshRows) {
  const std::pair<int, int> pairs[] = {{0, 1}, {1, 2}};
  for (auto [first, second] : pairs) {
    ThreeSections t;
    const auto slots = t.doc.Conversion.ChosenSlots;
    t.doc.Conversion.ChosenCount = 2;
    t.doc.Conversion.ChosenSlots[0] = slots[first];
    t.doc.Conversion.ChosenSlots[1] = slots[second];
    t.doc.Conversion.ChosenChainages[0] = 20.0 * first;
    t.doc.Conversion.ChosenChainages[1] = 20.0 * second;
    // The same document feeds both the report and ConvertSections, so the grid settings here
    // decide the mesh rows that are summed below.
    t.doc.Conversion.GridInterval = 20.0;
    t.doc.Conversion.BaseL = 0.0;
    t.doc.Conversion.BaseI = 50;
    t.doc.Conversion.BaseJ = 10;

    ReportRun run;
    ASSERT_EQ(WriteVolumeReports(t.doc, run.files, 8, 1, 0, 0), 1);
    std::map<int, double> report;  // field -> value of the pair's block
    const auto data = run.File("OdanVol1.PDT");
    for (std::size_t i = 16; i < data.size() && data[i] != "$R  06"; ++i) {
      report[std::stoi(data[i].substr(0, 2))] = std::atof(data[i].c_str() + 4);
    }

    ConversionFiles f;
    f.GridPointPath = run.dir / "grid.csv";
    f.MeshVolumePath = run.dir / "mesh.csv";
    f.TracePath = run.dir / "MeshVol.Tmp";
    f.MeshOn = true;
    std::string error;
    ASSERT_TRUE(ConvertSections(t.doc, f, &error)) << error;
    std::array<double, 28> sums{};
    int rows = 0;
    std::istringstream mesh(ReadAll(f.MeshVolumePath));
    std::string line;
    // The two header lines of the mesh CSV are skipped before the data rows.
    std::getline(mesh, line);
    std::getline(mesh, line);
    while (std::getline(mesh, line)) {
      std::istringstream cells(line);
      std::string cell;
      for (int c = 0; c < 28 && std::getline(cells, cell, ','); ++c) sums[c] += std::atof(cell.c_str());
      ++rows;
    }
    ASSERT_GT(rows, 0) << ReadAll(f.MeshVolumePath) << ReadAll(f.TracePath);
    // Each mesh row is rounded to two decimals on its own, so the sum may drift by half a
    // hundredth per row; the 1e-9 covers floating error.
    const double tolerance = 0.005 * rows + 1e-9;
    EXPECT_NEAR(report.at(51), sums[7], tolerance) << first;    // 土砂
    EXPECT_NEAR(report.at(68), sums[20], tolerance) << first;   // cut total
    EXPECT_NEAR(report.at(66), sums[26], tolerance) << first;   // 盛土
    EXPECT_NEAR(report.at(69), sums[27], tolerance) << first;   // fill total
    // Keeps the comparison from passing with both sides zero: pair (0, 1) gives 300 + 0 and pair
    // (1, 2) gives 200 + 200.
    EXPECT_GT(report.at(51) + report.at(66), 100.0);
  }
}

// DirPath.inf by the reports a run wrote.
TEST(SectionReports, HandOffNamesTheOnlyReport) {
  struct Case {
    bool list;
    int g, c, t;
    std::vector<std::string> dirPath;  // after the folder line; empty: nothing handed off
    bool handedOff;
  };
  // DirPath.inf names the report only when exactly one data file was written. Two or more, such as
  // ground with in-transit or all four, leave the folder line alone, and none means no hand-off.
  const Case cases[] = {
      {false, 1, 0, 0, {"OdanVol1.PDT", "$$$$$$$$"}, true},
      {false, 0, 1, 0, {"OdanVol2.PDT", "$$$$$$$$"}, true},
      {false, 1, 0, 1, {}, true},
      {true, 0, 0, 0, {"OdanLH.PDT", "$$$$$$$$"}, true},
      {true, 1, 1, 1, {}, true},
      {false, 0, 0, 0, {}, false},
  };
  for (const Case& c : cases) {
    platform_test::PlatformDoubles doubles;
    doubles.messages.AnswerUnexpectedWith(platform::MsgResult::Ok);
    ReportRun run;
    ThreeSections t;
    std::vector<std::string> seen;
    // DirPath.inf is read inside the run callback, so the test sees it as it stands when the
    // viewer is started.
    doubles.runner.OnRun([&](const platform_test::RunRequest&) { seen = run.File("DirPath.inf"); });
    if (c.list) WriteShapeCheckList(t.doc, run.files);
    if (c.g + c.c + c.t > 0) WriteVolumeReports(t.doc, run.files, 8, c.g, c.c, c.t);
    kelvaro::PrintDataFile none;
    const kelvaro::RunEnd end = FinishSectionReportRun(run.files, none);
    EXPECT_EQ(end, c.handedOff ? kelvaro::RunEnd::kHandedOff : kelvaro::RunEnd::kNothingWritten);
    if (!c.handedOff) {
      EXPECT_TRUE(doubles.runner.runs().empty());
      continue;
    }
    ASSERT_EQ(doubles.runner.runs().size(), 1u);
    // The viewer is started once with /PDTOPEN, and the file's first line is the report folder.
    EXPECT_EQ(doubles.runner.runs()[0].commandLine, "ViewQuor.exe /PDTOPEN");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0], run.dir.path());
    EXPECT_EQ(std::vector<std::string>(seen.begin() + 1, seen.end()), c.dirPath);
  }
}

TEST(SectionReports, AnUnwritableFolderIsShownAndTheViewerNotStarted) {
  platform_test::PlatformDoubles doubles;
  doubles.messages.Expect(platform::MsgResult::Ok, "OdanLH.PDT", "ｴﾗｰ");
  brasko_test::TempFolder dir;
  const fs::path folder = fs::path(dir.path()) / "missing";
  SectionReportFiles files(folder);
  files.BeginRun(kelvaro::PrintTime{}, "site");
  ThreeSections t;
  // The folder does not exist and is not created. Both writers return -1, the run ends kFailed
  // with no viewer, and the parent folder stays empty.
  EXPECT_EQ(WriteShapeCheckList(t.doc, files), -1);
  EXPECT_EQ(WriteVolumeReports(t.doc, files, 8, 1, 0, 0), -1);
  kelvaro::PrintDataFile none;
  EXPECT_EQ(FinishSectionReportRun(files, none), kelvaro::RunEnd::kFailed);
  EXPECT_TRUE(doubles.runner.runs().empty());
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(SectionReports, ClosingDeletesTheReportsAndKeepsTheTemplates) {
  platform_test::PlatformDoubles doubles;
  ReportRun run;
  ThreeSections t;
  // A stale OdanVol3.PDT that this run never wrote is removed too, while the .pfm templates stay.
  brasko_test::WriteWholeFile(run.dir / "OdanVol3.PDT", "old");
  WriteVolumeReports(t.doc, run.files, 8, 1, 0, 0);
  WriteShapeCheckList(t.doc, run.files);
  run.files.DeleteReports();
  for (const char* n : {"OdanVol1.PDT", "OdanVol3.PDT", "OdanLH.PDT"}) EXPECT_FALSE(run.Has(n)) << n;
  EXPECT_TRUE(run.Has("vbody1.pfm"));
}

}  // namespace
}  // namespace tindel

namespace tindel {
namespace {

TEST(SectionReportOrder, FieldsReformatWhenLeft) {
  // The print width is rounded to a whole number, raised to at least 8 and limited to 100; empty
  // or non-numeric text gives 8.
  const std::pair<const char*, const char*> widths[] = {{"5", "8"}, {"12.6", "13"}, {"", "8"}, {"abc", "8"}, {"8", "8"}, {"5000", "100"}};
  for (auto [in, out] : widths) EXPECT_EQ(ReformatPrintWidth(in), out) << in;
  // Chainage text becomes one decimal place, with 0.0 for empty or non-numeric input; -12.25 comes
  // out as -12.2.
  const std::pair<const char*, const char*> chainages[] = {{"3", "3.0"}, {"x", "0.0"}, {"-12.25", "-12.2"}, {"", "0.0"}};
  for (auto [in, out] : chainages) EXPECT_EQ(ReformatChainageField(in), out) << in;
}

TEST(SectionReportOrder, RenumberingFollowsTheChosenOrder) {
  ThreeSections t;
  ReportOrder order;
  // Names are matched to sections. With renumbering on, the chosen order gets chainages 0, 20 and
  // 40, written both to ChosenChainages and to each section's record, and the document is marked
  // modified.
  order.Chosen = {platform::ToCp932("No.2"), platform::ToCp932("No.0"), platform::ToCp932("No.1")};
  order.Renumber = true;
  order.Start = "0.0";
  order.Interval = "20.0";
  t.doc.DocumentModified = 0;
  ASSERT_TRUE(StoreReportOrder(t.doc, order, nullptr));
  EXPECT_EQ(t.doc.Conversion.ChosenCount, 3);
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(t.doc.Conversion.ChosenChainages[p], 20.0 * p);
    EXPECT_EQ(t.doc.Section(t.doc.Conversion.ChosenSlots[p])->Chainage, 20.0 * p);
  }
  EXPECT_EQ(platform::ToUtf8(t.doc.Section(t.doc.Conversion.ChosenSlots[0])->Name), "No.2");
  // No.1, the loaded working copy, is third in the chosen order and so moves to 40.
  EXPECT_EQ(t.doc.DocumentModified, 1);
  // The working copy follows its renumbered record.
  EXPECT_EQ(t.doc.WorkingSection.Chainage, 40.0);
}

TEST(SectionReportOrder, KeepingChainagesLeavesTheDocumentUnmodified) {
  ThreeSections t;
  ReportOrder order;
  // A repeated name is kept as a second entry. Without renumbering, each chainage is read from its
  // section (No.1 at 20, No.0 at 0), and the document is not marked modified.
  order.Chosen = {platform::ToCp932("No.1"), platform::ToCp932("No.1"), platform::ToCp932("No.0")};
  t.doc.DocumentModified = 0;
  ASSERT_TRUE(StoreReportOrder(t.doc, order, nullptr));
  EXPECT_EQ(t.doc.Conversion.ChosenCount, 3);
  EXPECT_EQ(t.doc.Conversion.ChosenChainages[0], 20.0);
  EXPECT_EQ(t.doc.Conversion.ChosenChainages[2], 0.0);
  EXPECT_EQ(t.doc.DocumentModified, 0);
}

TEST(SectionReportOrder, AnUnknownNameStoresNothingAndWritesNothing) {
  platform_test::PlatformDoubles doubles;
  // An unknown name shows the stale-print message. The conversion settings stay as they were, no
  // viewer starts, and an old OdanVol1.PDT from an earlier run is gone afterwards.
  doubles.messages.Expect(platform::MsgResult::Ok, "印刷する断面に不正な断面が含まれています。", "エラー");
  ReportRun run;
  ThreeSections t;
  brasko_test::WriteWholeFile(run.dir / "OdanVol1.PDT", "old");
  const auto before = t.doc.Conversion;
  ReportOrder order;
  order.Chosen = {platform::ToCp932("No.1"), platform::ToCp932("gone")};
  order.Ground = true;
  EXPECT_EQ(PrintSectionReports(t.doc, order, run.files, kelvaro::PrintTime{}), kelvaro::RunEnd::kFailed);
  EXPECT_EQ(t.doc.Conversion, before);
  EXPECT_TRUE(doubles.runner.runs().empty());
  EXPECT_FALSE(run.Has("OdanVol1.PDT"));
}

TEST(SectionReportOrder, PrintWritesTheChosenReportsAndStartsTheViewer) {
  platform_test::PlatformDoubles doubles;
  ReportRun run;
  ThreeSections t;
  ReportOrder order;
  order.Chosen = {platform::ToCp932("No.0"), platform::ToCp932("No.1")};
  order.Ground = true;
  order.ShapeList = true;
  // Width text 9 gives half width 5, so value fields are 10 bytes. Two reports mean DirPath.inf
  // holds only the folder line.
  order.PrintWidth = "9";
  std::vector<std::string> seen;
  doubles.runner.OnRun([&](const platform_test::RunRequest&) { seen = run.File("DirPath.inf"); });
  EXPECT_EQ(PrintSectionReports(t.doc, order, run.files, kelvaro::PrintTime{}), kelvaro::RunEnd::kHandedOff);
  ASSERT_EQ(doubles.runner.runs().size(), 1u);
  EXPECT_EQ(seen.size(), 1u);  // two reports: the folder alone
  EXPECT_TRUE(run.Has("OdanLH.PDT"));
  // Width 9 gives 10-byte fields.
  EXPECT_EQ(run.File("OdanVol1.PDT").at(6), "11       10.00");
}

}  // namespace
}  // namespace tindel
