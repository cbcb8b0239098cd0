// The mesh-internal haul list and the class engine of the haul lists: golden
// templates and data, then one table over classes, bases and averages.
#include <gtest/gtest.h>

#include <sstream>

#include "brasko/model/Project.h"
#include "brasko/calc/VolumeSummary.h"
#include "brasko/model/VolumeBasis.h"
#include "brasko/output/MeshInnerHaulList.h"
#include "brasko/output/VolumeList.h"
#include "support/HaulListFixture.h"
#include "support/PlatformDoubles.h"
#include "support/ReportTestSupport.h"

namespace brasko {
namespace {

using brasko_test::PlacedInstance;
using brasko_test::PrintReport;

// Turns on items 0, 1, 2 and 13 plus the distance and work boxes, and takes the basis, class mode
// and average mode from the caller, so each test varies only those three.
MtPrintOptions Options(int32_t basis, int32_t classMode, int32_t averageMode) {
  MtPrintOptions o;
  for (int k : {0, 1, 2, 13}) o.itemOn[static_cast<std::size_t>(k)] = true;  // 土砂 軟岩Ⅰ 軟岩Ⅱ 切土計
  o.itemOn[kDistanceBox] = o.itemOn[kWorkBox] = true;
  o.volumeBasis = basis;
  o.classMode = classMode;
  o.averageDistanceMode = averageMode;
  return o;
}

// Each test starts from the haul list conditions written into p_ by SetUp; Print writes the report
// into dir_ and reads back what was placed in pdata000.pdt.
class MtPrintTest : public ::testing::Test {
 protected:
  void SetUp() override { brasko_test::HaulListConditions(p_); }
  // The width string goes through ReportGlyphCount; both the print run's result (kShown) and
  // WriteMtPrint's return (0) are checked before anything is read.
  std::vector<PlacedInstance> Print(const MtPrintOptions& o, const char* width = "8") {
    EXPECT_EQ(PrintReport(dir_.path(), p_,
                          [&](PrintRunFiles& files, kelvaro::PrintDataFile& data) {
                            EXPECT_EQ(WriteMtPrint(p_, o, ReportGlyphCount(width), files, data), 0);
                          }),
              PrintRunResult::kShown);
    // With numbered sections the data goes to another file such as pdata002.pdt, so an empty list
    // is returned and the caller reads that file itself.
    if (!std::filesystem::exists(dir_ / "pdata000.pdt")) return {};
    return brasko_test::PlacedInstances(dir_ / "pdata000.pdt");
  }
  Project p_;
  brasko_test::TempFolder dir_;
  platform_test::PlatformDoubles doubles_;
};

// The instances' names before the closing foot, with "R:" for an instance
// after "$R  04".
std::string Shape(const std::vector<PlacedInstance>& placed) {
  std::ostringstream out;
  for (const PlacedInstance& i : placed) {
    if (i.name == "foot.pfm") continue;
    if (i.keep == 4) out << "R:";
    // The name is cut at its first dot, so "body2.pfm" gives "body2"; a name without a dot is kept
    // whole because find returns npos.
    out << i.name.substr(0, i.name.find('.')) << ' ';
  }
  return out.str();
}

// nth counts down only on instances with a matching name. The result is "-" when that instance
// lacks the field and "?" when fewer than nth + 1 such instances exist, which is how a case with
// no sum2 expects "?".
std::string Field(const std::vector<PlacedInstance>& placed, const char* name, int nth, int field) {
  for (const PlacedInstance& i : placed)
    if (i.name == name && nth-- == 0) return i.fields.count(field) ? i.fields.at(field) : "-";
  return "?";
}

// Two distance classes, three hauls, per-item averages, X,Y centroids and the gradient box at
// width "10"; the eight written files must match the "mtprint" golden folder byte for byte.
TEST_F(MtPrintTest, GoldenClassifiedWithItemAverages) {
  brasko_test::SetClasses(p_.Classes.DistanceClasses, {{0, 50}, {50, 100}});
  brasko_test::PutMeshHaul(p_, 1, 1, 0, 12.5, 3.25, {{1, 9.0}, {2, 5.03}, {18, 7.6}});
  brasko_test::PutMeshHaul(p_, 1, 2, 0, 50.0, 1.5, {{1, 4.5}, {18, 4.0}});
  brasko_test::PutMeshHaul(p_, 2, 1, 0, 30.0, 0.5, {{1, 2.0}, {3, 2.0}, {18, 3.0}});
  MtPrintOptions o = Options(kConvertedBasis, kClassDistance, kAveragePerItem);
  o.centroidPrint = kCentroidXY;
  o.itemOn[kGradientBox] = true;
  Print(o, "10");
  brasko_test::ExpectGoldenFiles(dir_.path(), brasko_test::GoldenFolder("mtprint"),
                                 {"head.pfm", "foot.pfm", "body1.pfm", "body2.pfm", "sum1.pfm", "sum2.pfm",
                                  "length.pfm", "pdata000.pdt"});
}

// One table over the class engine. Rows (土砂 only, fill 1): distance, 土砂.
TEST_F(MtPrintTest, ClassEngine) {
  struct Row {
    double distance, sand;
  };
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> classes;
    std::vector<Row> rows;
    int32_t basis, averageMode;
    const char* shape;
    const char* firstLabel;  // field 01 of the first sum2, "?" when none
    const char* sumSand;     // 合計 土砂
    const char* sumAverage;  // 合計 距離 (field 27)
  };
  // Trace of the first case: 20 is in [0, 50), 50 is in [50, 100) and 100 is in no class. That
  // gives a 土砂 total of 4 + 1 = 5.00 and an average of (20·4 + 50·1) / 5 = 26.0. In the last case
  // only 25, 5 and 22 are classed: (25·1 + 5·2 + 22·4) / 7 = 123 / 7 ≈ 17.6.
  const Case cases[] = {
      {"a row at the bound lands in the upper class; one at 100 nowhere",
       {{0, 50}, {50, 100}}, {{50.0, 1}, {100.0, 2}, {20.0, 4}}, 1, 0,
       "body2 sum2 body2 sum2 sum1 ", "50.0 ｍ 未満の合計", "5.00", "26.0"},
      {"an empty class writes nothing; the last class says 以上 with its lower bound",
       {{0, 10}, {10, 20}, {20, 40}}, {{25.0, 1}, {5.0, 3}}, 1, 0,
       "body2 sum2 body2 sum2 sum1 ", "10.0 ｍ 未満の合計", "4.00", "10.0"},
      {"one class row: unclassified", {{0, 50}}, {{80.0, 1}, {20.0, 1}}, 1, 0, "body2 body1 sum1 ", "?", "2.00",
       "50.0"},
      {"per-item averages: $R 04 and length.pfm after each subtotal and the totals",
       {{0, 50}, {50, 100}}, {{10.0, 2}, {60.0, 2}}, 1, 1,
       "body2 R:sum2 length body2 R:sum2 length R:sum1 length ", "50.0 ｍ 未満の合計", "4.00", "35.0"},
      {"overlapping classes list a row twice", {{0, 50}, {0, 100}}, {{10.0, 1}}, 1, 0,
       "body2 sum2 body2 sum2 sum1 ", "50.0 ｍ 未満の合計", "2.00", "10.0"},
      {"nothing listed still closes with the totals", {}, {}, 1, 0, "sum1 ", "?", "0.00", "0.0"},
      {"rows in no class are in no sum, and the rows after them keep their own values",
       {{0, 10}, {20, 30}}, {{15.0, 8}, {25.0, 1}, {5.0, 2}, {35.0, 16}, {22.0, 4}}, 1, 0,
       "body2 sum2 body2 body1 sum2 sum1 ", "10.0 ｍ 未満の合計", "7.00", "17.6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Hauls and classes are cleared per case, because the fixture project is shared across the
    // loop. Classes are then appended straight into From/To, which lets a case give overlapping
    // ranges.
    p_.MeshInnerHaulCount = 0;
    brasko_test::SetClasses(p_.Classes.DistanceClasses, {});
    for (auto [from, to] : c.classes) {
      ClassTable& t = p_.Classes.DistanceClasses;
      t.From[t.Count] = from;
      t.To[t.Count++] = to;
    }
    // Every row uses the same leading arguments, so only the distances and the class table decide
    // the grouping.
    for (const Row& r : c.rows) brasko_test::PutMeshHaul(p_, 1, 1, 0, r.distance, 0, {{1, r.sand}, {18, 1}});
    const auto placed = Print(Options(c.basis, kClassDistance, c.averageMode));
    EXPECT_EQ(Shape(placed), c.shape);
    EXPECT_EQ(Field(placed, "sum2.pfm", 0, 1), c.firstLabel);
    EXPECT_EQ(Field(placed, "sum1.pfm", 0, 3), c.sumSand);
    EXPECT_EQ(Field(placed, "sum1.pfm", 0, 27), c.sumAverage);
  }
}

// Labels by gradient follow the GradientUnit of the moment of printing, as
// does the gradient caption.
TEST_F(MtPrintTest, GradientLabelsFollowTheUnit) {
  // The fifth arguments 2.0 and 7.0 fall one into each gradient class, giving exactly two sum2
  // labels to check.
  brasko_test::SetClasses(p_.Classes.GradientClasses, {{0, 5}, {5, 90}});
  brasko_test::PutMeshHaul(p_, 1, 1, 0, 10, 2.0, {{1, 1}, {18, 1}});
  brasko_test::PutMeshHaul(p_, 1, 2, 0, 10, 7.0, {{1, 1}, {18, 1}});
  MtPrintOptions o = Options(kConvertedBasis, kClassGradient, 0);
  o.itemOn[kGradientBox] = true;
  // The same options are printed twice, and only GradientUnit changes between runs. Because
  // head.pfm is re-read each time, the caption is checked against the unit of that run.
  for (int32_t unit : {1, 0}) {
    p_.Calc.GradientUnit = unit;
    const auto placed = Print(o);
    EXPECT_EQ(Field(placed, "sum2.pfm", 0, 1), unit == 1 ? "5.0 度 未満の合計" : "5.0 ％ 未満の合計");
    EXPECT_EQ(Field(placed, "sum2.pfm", 1, 1), unit == 1 ? "5.0 度 以上の合計" : "5.0 ％ 以上の合計");
    const std::string head = brasko_test::ReadWholeFile(dir_ / "head.pfm");
    EXPECT_NE(platform::ToUtf8(head).find(unit == 1 ? "勾配(度)" : "勾配(％)"), std::string::npos);
  }
}

// On 地山 an item whose after-haul rate is 0 prints 0 and adds nothing to
// the work or the averages; work is rounded per row before it is summed.
TEST_F(MtPrintTest, GroundBasisAndWork) {
  // Worked numbers: 9 / 0.9 = 10.00 and 4.5 / 0.9 = 5.00, so the 土砂 total is 15.00. Work is 10 ×
  // 10.0 = 100.0 and 20 × 5.00 = 100.0, giving 200.0 in total and an average distance of 200 / 15
  // ≈ 13.3.
  brasko_test::PutMeshHaul(p_, 1, 1, 0, 10.0, 0, {{1, 9.0}, {3, 2.0}, {18, 1}});
  brasko_test::PutMeshHaul(p_, 2, 1, 0, 20.0, 0, {{1, 4.5}, {18, 1}});
  brasko_test::PutMeshHaul(p_, 3, 1, 0, 20.0, 0, {{1, 0.0}, {18, 1}});  // no cut: never listed
  const auto placed = Print(Options(kGroundBasis, 0, kAveragePerItem));
  EXPECT_EQ(Shape(placed), "body2 body1 R:sum1 length ");
  EXPECT_EQ(Field(placed, "body2.pfm", 0, 3), "10.00");  // 9 / 0.9
  EXPECT_EQ(Field(placed, "body2.pfm", 0, 5), "0.00");   // 軟岩Ⅱ: rate 0
  EXPECT_EQ(Field(placed, "body2.pfm", 0, 16), "10.00");
  EXPECT_EQ(Field(placed, "body2.pfm", 0, 29), "100.0");
  EXPECT_EQ(Field(placed, "sum1.pfm", 0, 3), "15.00");
  EXPECT_EQ(Field(placed, "sum1.pfm", 0, 29), "200.0");
  EXPECT_EQ(Field(placed, "sum1.pfm", 0, 27), "13.3");
  EXPECT_EQ(Field(placed, "length.pfm", 0, 5), "0.0");
  EXPECT_EQ(Field(placed, "length.pfm", 0, 16), "-");  // totals stay empty
}

// A file per registered section, with that section's rows only.
TEST_F(MtPrintTest, OneFilePerSection) {
  // Only section 2 is registered, so the haul in section 3 gets no file. Print finds no
  // pdata000.pdt here, and the test reads pdata002.pdt directly.
  p_.SectionCount = 1;
  p_.SectionTable[0].SectionNumber = 2;
  brasko_test::PutMeshHaul(p_, 1, 1, 2, 10.0, 0, {{1, 1}, {18, 1}});
  brasko_test::PutMeshHaul(p_, 1, 2, 3, 10.0, 0, {{1, 1}, {18, 1}});
  Print(Options(kConvertedBasis, 0, 0));
  const auto placed = brasko_test::PlacedInstances(dir_ / "pdata002.pdt");
  EXPECT_EQ(Shape(placed), "body2 sum1 ");
  EXPECT_EQ(Field(placed, "body2.pfm", 0, 2), "1");
  // The data file opens with a title line that carries the section number.
  EXPECT_EQ(brasko_test::Utf8Lines(dir_ / "pdata002.pdt").front(), "メッシュ内運土(  2工区 )");
}

}  // namespace
}  // namespace brasko
