// The block-internal haul list: the golden with the range column, and the
// range column alone.
#include <gtest/gtest.h>

#include <algorithm>

#include "brasko/calc/VolumeSummary.h"
#include "brasko/model/Project.h"
#include "brasko/model/VolumeBasis.h"
#include "brasko/output/BlockInnerHaulList.h"
#include "support/HaulListFixture.h"
#include "support/PlatformDoubles.h"
#include "support/ReportTestSupport.h"

namespace brasko {
namespace {

class BtPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    brasko_test::HaulListConditions(p_);
    brasko_test::PutBlockHaul(p_, 3, {1, 1, 10, 5}, 0, 42.5, 2.25, {{1, 120.0}, {2, 35.5}, {18, 90.0}});
    brasko_test::PutBlockHaul(p_, 1, {11, 1, 20, 5}, 0, 75.0, 1.0, {{1, 60.0}, {18, 48.0}});
    brasko_test::PutBlockHaul(p_, 2, {1, 6, 10, 12}, 0, 18.0, 0.5, {{1, 0.0}, {18, 10.0}});  // no cut: not listed
  }
  void Print(const BtPrintOptions& o, const char* width) {
    EXPECT_EQ(brasko_test::PrintReport(dir_.path(), p_,
                                       [&](PrintRunFiles& files, kelvaro::PrintDataFile& data) {
                                         EXPECT_EQ(WriteBtPrint(p_, o, ReportGlyphCount(width), files, data), 0);
                                       }),
              PrintRunResult::kShown);
  }
  Project p_;
  brasko_test::TempFolder dir_;
  platform_test::PlatformDoubles doubles_;
};

TEST_F(BtPrintTest, GoldenWithTheRangeColumnAndClasses) {
  brasko_test::SetClasses(p_.Classes.DistanceClasses, {{0, 50}, {50, 1000}});
  BtPrintOptions o;
  for (int k : {0, 1, 13, 16, 17}) o.itemOn[static_cast<std::size_t>(k)] = true;  // 土砂 軟岩Ⅰ 切土計 盛土 盛土計
  o.itemOn[kDistanceBox] = o.itemOn[kWorkBox] = true;
  o.volumeBasis = kConvertedBasis;
  o.classMode = kClassDistance;
  o.rangeOn = true;
  Print(o, "8");
  brasko_test::ExpectGoldenFiles(dir_.path(), brasko_test::GoldenFolder("btprint"),
                                 {"head.pfm", "foot.pfm", "body1.pfm", "body2.pfm", "sum1.pfm", "sum2.pfm",
                                  "length.pfm", "pdata000.pdt"});
}

// The range column alone: 24 bytes whatever the width, each number in 4
// places; the range does not start a group, so every row is body2.pfm; the
// 合計 row leaves the range empty.
TEST_F(BtPrintTest, RangeColumnAlone) {
  BtPrintOptions o;
  o.rangeOn = true;
  Print(o, "8");
  const auto placed = brasko_test::PlacedInstances(dir_ / "pdata000.pdt");
  ASSERT_EQ(placed.size(), 4u);
  EXPECT_EQ(placed[0].name, "body2.pfm");
  EXPECT_EQ(placed[1].name, "body2.pfm");
  const auto lines = brasko_test::Utf8Lines(dir_ / "pdata000.pdt");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "02  (   1,   1)～(  10,   5)"), lines.end());
  EXPECT_EQ(placed[2].name, "sum1.pfm");
  EXPECT_TRUE(placed[2].fields.empty());
  const auto head = brasko_test::Utf8Lines(dir_ / "head.pfm");
  EXPECT_EQ(head.back(), "┃B.No┃  集計範囲(I,J)～(I,J)  ┃");
}

}  // namespace
}  // namespace brasko
