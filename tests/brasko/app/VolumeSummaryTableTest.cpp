// The summary volume table: soukatu.csv against a golden file, the cells
// left blank for unused items and switched-off hauls, the section list and
// a write that fails.
#include "brasko/app/VolumeSummaryTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "brasko/model/Project.h"
#include "platform/core/Cp932.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

// Reads the whole file in binary mode, so the golden comparison is byte for byte, with no
// line-ending or code-page translation.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test a project with volumes at two decimals, CP932 item names and every item in use
// except item 3, plus a summary whose figures encode their row and item.
class VolumeSummaryTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p = std::make_unique<Project>();
    p->Calc.Decimals[kVolume] = 2;
    // Indexed by item code, with blanks at 0, 14 and 15. Slots past the listed names start as null
    // pointers and are written as empty names. One name holds a double quote, so the golden file
    // also fixes how that character is written.
    const char* names[kSoilItemSlots] = {"",       "土砂",   "軟岩Ⅰ", "軟岩Ⅱ", "中硬岩", "硬岩",
                                         "予備\"1", "予備2", "予備3",  "予備4",  "予備5",  "予備6",
                                         "表土",   "構造残土", "",      "",       "踏込沈下", "圧密沈下",
                                         "盛土"};
    for (int k = 0; k < kSoilItemSlots; ++k) {
      platform::CopyToField(p->SoilLayers.ItemName[k], sizeof p->SoilLayers.ItemName[k], platform::ToCp932(names[k] ? names[k] : ""));
      p->SoilLayers.ItemUsed[k] = 1;
    }
    p->SoilLayers.ItemUsed[3] = 0;  // written all the same, blank on screen
    // Every figure tells its row and item: row r, item c is r * 100 + c + 0.125
    // (a half: rule A rounds it to the even 0.12).
    for (int r = 0; r < kSummaryVolumeRows; ++r)
      for (int c = 0; c < kSoilItemSlots; ++c) s.VolumeSummaryRows[r][c] = r * 100 + c + 0.125;
    // Row 8, item 1 is negative, so the remaining-volume cell shows a sign: -12.5 gives " -12.50".
    s.VolumeSummaryRows[8][1] = -12.5;
  }
  std::unique_ptr<Project> p;
  VolumeSummary s;
};

// Besides the bytes, the folder must hold exactly one entry afterwards, the summary file itself.
TEST_F(VolumeSummaryTableTest, TheFileMatchesTheGoldenOne) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kelvaro-soukatu-golden";
  std::filesystem::create_directories(dir);
  ASSERT_EQ(WriteSummaryCsv(*p, s, dir.string()), 0);
  const std::string written = ReadBytes(dir / kSummaryFileName);
  EXPECT_EQ(written, ReadBytes(std::filesystem::path(KELVARO_TEST_DATA) / "csv" / "soukatu_golden.csv"));
  // No leftovers of the temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
  std::filesystem::remove_all(dir);
}

// The 18 screen rows skip item 14: rows 0 to 12 map to items 1 to 13, and rows 13 to 17 map to
// items 15 to 19.
TEST_F(VolumeSummaryTableTest, ScreenRowsFollowTheSoilItems) {
  const int32_t expected[kSummaryScreenRows] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19};
  for (int row = 0; row < kSummaryScreenRows; ++row) EXPECT_EQ(ItemCodeOfRow(row), expected[row]) << row;
}

struct CellCase {
  int column, row;
  int32_t switchOff;  // 0 none, otherwise the column whose haul is switched off
  const char* text;
};

class SummaryCells : public VolumeSummaryTableTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(SummaryCells, BlankForUnusedItemsAndSwitchedOffHauls) {
  // All four hauls start on, then the case switches off the haul of column 1, 3, 5 or 6.
  p->Calc.MeshHaulOn = p->Calc.BlockInnerHaulOn = p->Calc.ManualHaulOn = p->Calc.AutoHaulOn = 1;
  switch (GetParam().switchOff) {
    case 1: p->Calc.MeshHaulOn = 0; break;
    case 3: p->Calc.BlockInnerHaulOn = 0; break;
    case 5: p->Calc.ManualHaulOn = 0; break;
    case 6: p->Calc.AutoHaulOn = 0; break;
    default: break;
  }
  EXPECT_EQ(SummaryCellText(*p, s, GetParam().column, GetParam().row), GetParam().text);
}

// Column c reads summary row c. For example, column 6, screen row 4 is item 5, so 6 * 100 + 5 +
// 0.125 = 605.125, shown as "605.12" right-aligned in 12 characters. Column 4, row 17 is item 19,
// which gives 419.12. Column 7 reads row 8 in a 7-character field.
INSTANTIATE_TEST_SUITE_P(Cases, SummaryCells,
                         ::testing::Values(CellCase{0, 0, 0, "        1.12"},   // meshes, 土砂
                                           CellCase{0, 2, 0, ""},              // item 3 not in use
                                           CellCase{1, 0, 0, "      101.12"},   // mesh-internal haul
                                           CellCase{1, 0, 1, ""}, CellCase{3, 13, 3, ""}, CellCase{5, 17, 5, ""},
                                           CellCase{6, 4, 6, ""}, CellCase{6, 4, 1, "      605.12"},
                                           CellCase{7, 0, 0, " -12.50"},        // remaining: row 8, "%7s"
                                           CellCase{4, 17, 0, "      419.12"}));  // carry blocks, fill total

// The difference is item 15 minus item 19 of the same row. The r * 100 and 0.125 parts cancel,
// leaving 15 - 19 = -4 whatever the row.
TEST_F(VolumeSummaryTableTest, CutMinusFillOnlyForMeshesBlocksAndCarryBlocks) {
  EXPECT_EQ(SummaryDifferenceText(*p, s, 0), "       -4.00");
  EXPECT_EQ(SummaryDifferenceText(*p, s, 2), "       -4.00");
  EXPECT_EQ(SummaryDifferenceText(*p, s, 4), "       -4.00");
  EXPECT_EQ(SummaryDifferenceText(*p, s, 1), "");
  EXPECT_EQ(SummaryDifferenceText(*p, s, 7), "");
}

// Section numbers 4, 0, 2, 4 give "全体", "4", "2": zero and the repeated 4 are dropped, and the
// rest keep their first-seen order. Asking for 2 selects list index 2.
TEST_F(VolumeSummaryTableTest, SectionListHoldsEachNumberOnceAndFallsBackToTheWholeSite) {
  const int numbers[] = {4, 0, 2, 4};
  for (int k = 0; k < 4; ++k) p->SectionTable[k].SectionNumber = numbers[k];
  p->SectionCount = 4;
  SummarySectionList list = SummarySections(*p, 2);
  EXPECT_EQ(list.entries, (std::vector<std::string>{"全体", "4", "2"}));
  EXPECT_EQ(list.selected, 2);
  EXPECT_EQ(SummarySections(*p, 3).selected, 0);  // not registered: 全体
  p->SectionCount = 0;
  EXPECT_EQ(SummarySections(*p, 2).entries, (std::vector<std::string>{"全体"}));
}

// Writing into a folder that does not exist shows the error message once and returns -1.
TEST_F(VolumeSummaryTableTest, AFailedWriteSaysSoAndLeavesNoFile) {
  platform_test::PlatformDoubles doubles;
  doubles.messages.Expect(platform::MsgResult::Ok, kSummaryWriteFailedMessage, platform::kCaptionError);
  EXPECT_EQ(WriteSummaryCsv(*p, s, "/nonexistent-folder-for-kelvaro"), -1);
  EXPECT_FALSE(std::filesystem::exists("/nonexistent-folder-for-kelvaro/soukatu.csv"));
}

}  // namespace
}  // namespace brasko
