// The block volume list: golden templates and data with the range column,
// the rows in table order, sections, and the totals.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

#include "brasko/model/Project.h"
#include "brasko/output/BlockVolumeList.h"
#include "platform/core/Format.h"
#include "support/PlatformDoubles.h"
#include "support/ReportTestSupport.h"
#include "support/VolumeListFixture.h"

namespace brasko {
namespace {

using brasko_test::PrintReport;
using brasko_test::Utf8Lines;

// Clears every item first, so that only the five items switched on below print whatever the
// defaults are; the range and area columns are on and no centroid is printed, so the column layout
// is fixed by stage and basis alone.
BvPrintOptions Options(int32_t stage, int32_t basis) {
  BvPrintOptions o;
  o.itemOn.fill(false);
  for (int k : {0, 1, 13, 16, 17}) o.itemOn[static_cast<std::size_t>(k)] = true;  // 土砂 軟岩Ⅰ 切土計 盛土 盛土計
  o.rangeOn = true;
  o.areaOn = true;
  o.centroidPrint = kNoCentroid;
  o.haulStage = stage;
  o.volumeBasis = basis;
  return o;
}

class BvPrintTest : public ::testing::Test {
 protected:
  // Runs WriteBvPrint inside PrintReport in the temporary folder, expects it to return 0, and
  // hands back the run's result so that each test checks whether the report was shown.
  PrintRunResult Print(const Project& p, const BvPrintOptions& o, const char* width) {
    return PrintReport(dir_.path(), p, [&](PrintRunFiles& files, kelvaro::PrintDataFile& data) {
      EXPECT_EQ(WriteBvPrint(p, o, ReportGlyphCount(width), files, data), 0);
    });
  }
  brasko_test::TempFolder dir_;
  platform_test::PlatformDoubles doubles_;
};

// Compares every template file and the single data file against the golden copies in the bvprint
// folder.
TEST_F(BvPrintTest, GoldenTemplatesAndData) {
  Project p;
  brasko_test::VolumeListConditions(p);
  brasko_test::PutFixtureBlocks(p);
  // In transit after the haul: 土砂 of block 3 is 9 / 0.9 x 1.2 = 12.00.
  ASSERT_EQ(Print(p, Options(kAfterInnerHaul, kInTransitBasis), "8"), PrintRunResult::kShown);
  brasko_test::ExpectGoldenFiles(dir_.path(), brasko_test::GoldenFolder("bvprint"),
                                 {"head.pfm", "foot.pfm", "body.pfm", "sum.pfm", "pdata000.pdt"});
}

TEST_F(BvPrintTest, TheRangeColumnIs24BytesAtWidth8) {
  Project p;
  brasko_test::VolumeListConditions(p);
  const std::vector<kelvaro::PrintColumn> columns = BvPrintColumns(p, Options(0, 0), 4);
  ASSERT_FALSE(columns.empty());
  EXPECT_EQ(columns[0].width, 24);
  EXPECT_EQ(columns[1].width, 8);
  BlockRecord b;
  b.Imin = b.Jmin = 1;
  b.Imax = 10;
  b.Jmax = 5;
  const std::string range = BlockRangeText(b);
  EXPECT_EQ(range.size(), 24u);
  // The text before conversion is 24 bytes: each bracketed pair is 11 bytes and the wave dash
  // takes 2 bytes in the platform encoding (11 + 2 + 11).
  EXPECT_EQ(platform::ToUtf8(range), "(   1,   1)～(  10,   5)");
  const auto templates = BvPrintTemplates(p, Options(0, 0), 4);
  const std::string captions = platform::ToUtf8(templates[0].second.lines[5]);
  EXPECT_TRUE(captions.starts_with("┃B.No┃  集計範囲(I,J)～(I,J)  ┃")) << captions;
  const std::string fields = platform::ToUtf8(templates[2].second.lines[1]);
  // The range field is "$02" plus 21 carets, which is 24 places and matches the column width; the
  // next field is "$30" plus 5 carets, which is 8 places.
  EXPECT_TRUE(fields.starts_with("┃$01^┃$02" + std::string(21, '^') + "┃$30^^^^^┃")) << fields;
}

// The range text is printf's "%4d" of each index, signs and numbers too wide
// for the column included.
TEST_F(BvPrintTest, TheRangeTextIsThatOfPrintf) {
  // The list holds 13 values, and the offsets 3, 7 and 11 taken modulo 13 give each of the four
  // indices a different value in each round, so every value, INT32_MIN included, appears in every
  // position.
  const int32_t values[] = {0, 1, -1, 7, 99, 999, 9999, 10000, -999, -1000, 123456, INT32_MAX, INT32_MIN};
  const std::size_t n = std::size(values);
  for (std::size_t k = 0; k < n; ++k) {
    BlockRecord b;
    b.Imin = values[k];
    b.Jmin = values[(k + 3) % n];
    b.Imax = values[(k + 7) % n];
    b.Jmax = values[(k + 11) % n];
    const std::string want =
        kelvaro::PrintLiteral(platform::Format("(%4d,%4d)～(%4d,%4d)", b.Imin, b.Jmin, b.Imax, b.Jmax));
    EXPECT_EQ(BlockRangeText(b), want) << b.Imin << " " << b.Jmin << " " << b.Imax << " " << b.Jmax;
    // Even the widest text, with four INT32_MIN values of 11 characters each, must fit the room
    // reserved for the range.
    EXPECT_LE(want.size(), kBlockRangeRoom);
  }
}

// The section table lists section 2 before section 1, while block 9 belongs to section -1, which
// is not in the table.
TEST_F(BvPrintTest, SectionsBlocksOfNoSectionAndEmptySections) {
  Project p;
  brasko_test::VolumeListConditions(p);
  p.SectionCount = 2;
  p.SectionTable[0].SectionNumber = 2;
  p.SectionTable[1].SectionNumber = 1;
  brasko_test::PutFixtureBlocks(p, 2);
  brasko_test::PutListBlock(p, 9, -1, {1, 1, 1, 1}, {{1, 50.0}}, {{1, 45.0}}, {{1, 45.0}});
  ASSERT_EQ(Print(p, Options(0, 0), "8"), PrintRunResult::kShown);
  // Two files: DirPath.inf names none.
  EXPECT_EQ(brasko_test::ReadWholeFile(dir_ / "DirPath.inf"), dir_.path() + "\r\n");
  // Each data file is numbered by its section, as the headings of pdata001 and pdata002 show.
  const std::vector<std::string> two = Utf8Lines(dir_ / "pdata002.pdt");
  EXPECT_EQ(two[0], "ブロック土量(  2工区 )");
  // Blocks in table order 3, 1, 2; the block of section -1 nowhere.
  std::vector<std::string> numbers;
  for (const std::string& l : two)
    if (l.starts_with("01  ")) numbers.push_back(l);
  EXPECT_EQ(numbers, (std::vector<std::string>{"01     3", "01     1", "01     2"}));
  // Totals of section 2 on the ground basis: 10 + 7.78, the cut 24.15.
  const auto sum = std::find(two.begin(), two.end(), "$0  sum.pfm");
  ASSERT_NE(sum, two.end());
  EXPECT_EQ(std::vector<std::string>(sum + 1, sum + 7),
            (std::vector<std::string>{"30   7506.00", "03     17.78", "04      4.37", "16     24.15", "19     10.00",
                                      "20     10.00"}));
  // Section 1 has no block: its file holds the frame and zero totals.
  EXPECT_EQ(Utf8Lines(dir_ / "pdata001.pdt"),
            (std::vector<std::string>{"ブロック土量(  1工区 )", "25  6   1   14  3   9           site01  ",
                                      "$H  head.pfm", "$F  foot.pfm", "$0  sum.pfm", "30      0.00", "03      0.00",
                                      "04      0.00", "16      0.00", "19      0.00", "20      0.00", "$H", "$F",
                                      "$0  foot.pfm"}));
}

}  // namespace
}  // namespace brasko
