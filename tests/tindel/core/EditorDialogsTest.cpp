// The logic behind the editor's dialogs: the soil-layer conditions (method
// and rate fields, what OK stores and marks), the display settings (colour
// list, ratio), and registering or abandoning a section typed in the table.
#include <gtest/gtest.h>

#include <vector>

#include "SectionFixtures.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "support/PlatformDoubles.h"
#include "tindel/core/DisplaySettings.h"
#include "tindel/core/PointGrid.h"
#include "tindel/core/SoilLayerConditions.h"
#include "tindel/core/TableEditorModel.h"

namespace tindel {
namespace {

using platform::MsgResult;

// A method text is trimmed, and one that matches no method falls back on a default that depends on
// the slot: 標高入力 for slot 3 and 層厚入力 for slot 12. A rate is rewritten with five decimals, while
// empty or non-numeric text returns false.
TEST(SoilLayerConditions, FieldsAreTidiedOnLeaving) {
  EXPECT_EQ(NormaliseMethodText("  計算しない  ", 3), "計算しない");
  EXPECT_EQ(NormaliseMethodText("x", 3), "標高入力");
  EXPECT_EQ(NormaliseMethodText("x", 12), "層厚入力");
  std::string shown;
  ASSERT_TRUE(ReformatRateText("1.2", shown));
  EXPECT_EQ(shown, "1.20000");
  EXPECT_FALSE(ReformatRateText("", shown));
  EXPECT_FALSE(ReformatRateText("abc", shown));
}

// Storing unedited entries returns 0 and leaves the document unmarked, yet writes back tidied
// values: method 0 in slot 0 becomes 1, the fill slot's in-haul rate becomes 1.0, and flag 5
// follows slot 4.
TEST(SoilLayerConditions, OkWithoutChangeWritesFlagsButKeepsTheDocumentUnchanged) {
  SectionDocument doc;
  doc.SoilLayers.LayerInputMethod[0] = 0;  // forced back to 1 without marking
  doc.SoilLayers.RateInHaul[kFillSlot] = 2.0;
  doc.Conversion.LayerFlags[5] = 0;        // follows slot 4's method
  SoilLayerEntries e = SoilLayerEntriesOf(doc);
  EXPECT_EQ(e.MethodItems[1], 1);
  EXPECT_EQ(e.RatesAfterHaul[0], "1.00000");
  ASSERT_EQ(StoreSoilLayerConditions(doc, e), 0);
  EXPECT_EQ(doc.DocumentModified, 0);
  EXPECT_EQ(doc.SoilLayers.LayerInputMethod[0], 1);
  EXPECT_EQ(doc.SoilLayers.RateInHaul[kFillSlot], 1.0);
  EXPECT_EQ(doc.Conversion.LayerFlags[5], 1);
}

TEST(SoilLayerConditions, OkStoresChangesAndSwitchesLines) {
  SectionDocument doc;
  SoilLayerEntries e = SoilLayerEntriesOf(doc);
  e.MethodItems[2] = 0;                    // 軟岩Ⅱ: 計算しない
  e.Names[1] = " 軟岩  ";                  // trailing blanks go, leading stay
  e.RatesAfterHaul[4] = "1.25";
  ASSERT_EQ(StoreSoilLayerConditions(doc, e), 0);
  EXPECT_EQ(doc.DocumentModified, 1);
  // Flag n follows slot n-1's method, so flag 3 clears once slot 2 is 計算しない, while flag 2 stays
  // set.
  EXPECT_EQ(doc.Conversion.LayerFlags[3], 0);
  EXPECT_EQ(doc.Conversion.LayerFlags[2], 1);
  EXPECT_EQ(doc.SoilLayers.LayerInputMethod[2], 0);
  // The name is stored in CP932 and read back as UTF-8 here.
  EXPECT_EQ(platform::ToUtf8(doc.SoilLayers.LayerName[1]), " 軟岩");
  EXPECT_EQ(doc.SoilLayers.RateAfterHaul[4], 1.25);
  // A rate that is not a number is refused and nothing is stored.
  SectionDocument other;
  SoilLayerEntries bad = SoilLayerEntriesOf(other);
  bad.Names[0] = "new";
  bad.RatesInHaul[7] = "";
  int slot = -1;
  bool inHaul = false;
  // The refusal reports the slot and whether the bad rate sits in the in-haul column. Nothing is
  // stored, so the edited name never reaches the document.
  EXPECT_EQ(StoreSoilLayerConditions(other, bad, &slot, &inHaul), -1);
  EXPECT_EQ(slot, 7);
  EXPECT_TRUE(inHaul);
  EXPECT_EQ(other.DocumentModified, 0);
  EXPECT_EQ(platform::ToUtf8(other.SoilLayers.LayerName[0]), "土　　砂");
}

TEST(DisplaySettings, ColourListAndRatio) {
  // Two list items share 0xC0C0C0, so mapping that colour back to an item gives 6, not 12.
  EXPECT_EQ(ColourItemOf(0xC0C0C0), 6);  // 銀 shows as 明 灰 色
  EXPECT_EQ(ColourItemOf(0x000000), 14);
  EXPECT_EQ(ColourOfItem(12), 0xC0C0C0u);
  // An item of -1 maps to white.
  EXPECT_EQ(ColourOfItem(-1), 0xFFFFFFu);
  SectionDocument doc;
  DisplayEntries e = DisplayEntriesOf(doc);
  EXPECT_EQ(e.Ratio, "1.0");
  EXPECT_EQ(e.ColourItems[0], 11);  // red
  e.ColourItems[1] = 12;
  e.Ratio = "2.5";
  ASSERT_EQ(StoreDisplaySettings(doc, e), 0);
  EXPECT_EQ(doc.DocumentModified, 1);
  EXPECT_EQ(doc.View.VerticalRatio, 2.5);
  // Storing a ratio also sets the vertical scale from the horizontal scale over that ratio, here
  // 400.
  EXPECT_EQ(doc.Drawing.VerticalScale, 400.0);
  EXPECT_EQ(DisplayEntriesOf(doc).ColourItems[1], 6);
  // A zero, negative, non-numeric or NaN ratio is refused, with the ratio and the modified flag
  // unchanged.
  for (const char* bad : {"0", "-1", "abc", "nan"}) {
    SectionDocument d;
    DisplayEntries b = DisplayEntriesOf(d);
    b.Ratio = bad;
    EXPECT_EQ(StoreDisplaySettings(d, b), -1) << bad;
    EXPECT_EQ(d.View.VerticalRatio, 1.0) << bad;
    EXPECT_EQ(d.DocumentModified, 0) << bad;
  }
  e.Ratio = "";  // keeps the old ratio
  ASSERT_EQ(StoreDisplaySettings(doc, e), 0);
  EXPECT_EQ(doc.View.VerticalRatio, 2.5);
}

TEST(TableEditorModel, RegistersIntoChainageOrder) {
  platform_test::PlatformDoubles doubles;
  SectionDocument doc;
  testing::AddSection(doc, "A", 10.0);
  testing::AddSection(doc, "C", 20.0);
  doc.SortSectionsByChainage(0);
  doc.ClearWorkingSection();
  // Each refusal shows its message in an エラー box and leaves the document unmarked.
  doubles.messages.Expect(MsgResult::Ok, kNoSectionNameMessage, "エラー");
  EXPECT_EQ(RegisterWorkingSection(doc, true, 0, "", "15"), RegisterResult::NoName);
  doubles.messages.Expect(MsgResult::Ok, kNoChainageMessage, "エラー");
  EXPECT_EQ(RegisterWorkingSection(doc, true, 0, "B", ""), RegisterResult::NoChainage);
  doubles.messages.Expect(MsgResult::Ok, kChainageNotANumberMessage, "エラー");
  EXPECT_EQ(RegisterWorkingSection(doc, true, 0, "B", "1x"), RegisterResult::BadChainage);
  EXPECT_EQ(doc.DocumentModified, 0);
  // "B" at chainage 15 is placed between A at 10 and C at 20 and becomes the current section,
  // index 1.
  ASSERT_EQ(RegisterWorkingSection(doc, true, 0, "B", "15"), RegisterResult::Stored);
  EXPECT_EQ(testing::Names(doc), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(doc.SectionList.CurrentSectionIndex, 1);
  EXPECT_EQ(doc.DocumentModified, 1);
}

// A road thickness below 0 is refused when its cell is left and by 登録,
// each time naming the row; L and H may be negative, a thickness of 0 passes.
TEST(TableEditorModel, RefusesANegativeRoadThicknessNamingTheRow) {
  platform_test::PlatformDoubles doubles;
  struct CellCase {
    int column, row;
    double value;
    bool refused;
  };
  const std::vector<CellCase> cells = {
      {kGridColumnRoad, 1, -10.0, true}, {kGridColumnRoad, 12, -0.001, true}, {kGridColumnRoad, 1, 0.0, false},
      {kGridColumnRoad, 2, 10.0, false}, {kGridColumnL, 1, -20.0, false},     {kGridColumnH, 3, -5.0, false},
      {kGridColumnDH, 3, -5.0, false},
  };
  for (const CellCase& c : cells) {
    // The message names the row by the number given, so row 1 reads 1行目.
    if (c.refused) doubles.messages.Expect(MsgResult::Ok, platform::Format(kNegativeRoadMessage, c.row), "エラー");
    EXPECT_EQ(RefuseNegativeRoad(c.column, c.row, c.value), c.refused) << c.column << " " << c.value;
  }
  EXPECT_EQ(doubles.messages.Texts().front(), "計画高の1行目の路厚がマイナスです。\n0以上の値を入力してください。");

  SectionDocument doc;
  testing::AddSection(doc, "A", 10.0);
  doc.SortSectionsByChainage(0);
  doc.ClearWorkingSection();
  doc.WorkingSection.Lines[kPlanLine].Assign(testing::LinePoints({{-20, 8}, {10, 10}, {20, 12}}));
  doc.WorkingSection.Lines[kPlanLine][1].Road = -0.5;
  // Point index 1 of the plan line is reported as row 2, so rows count from 1.
  doubles.messages.Expect(MsgResult::Ok, "計画高の2行目の路厚がマイナスです。", "エラー");
  EXPECT_EQ(RegisterWorkingSection(doc, true, 0, "B", "15"), RegisterResult::NegativeRoad);
  // The refused section is not added, so the table still holds one section.
  EXPECT_EQ(doc.SectionList.CrossSectionCount, 1);
  EXPECT_EQ(doc.DocumentModified, 0);
  doc.WorkingSection.Lines[kPlanLine][1].Road = 0.5;
  EXPECT_EQ(RegisterWorkingSection(doc, true, 0, "B", "15"), RegisterResult::Stored);
}

TEST(TableEditorModel, FullTableIsRefusedAndAbandonedEditsReachNoSection) {
  platform_test::PlatformDoubles doubles;
  SectionDocument doc;
  // The table is filled to kMaxSections, so any further add must be refused with a message.
  for (int k = 0; k < kMaxSections; ++k) testing::AddSection(doc, "S" + std::to_string(k), k, {1}, 2);
  doc.SortSectionsByChainage(3);
  doubles.messages.Expect(MsgResult::Ok, kSectionTableFullMessage, "エラー");
  EXPECT_TRUE(RefuseAddWhenTableFull(doc));
  // An abandoned edit: the working copy goes back to the selected section.
  doc.LoadWorkingSection(3);
  doc.WorkingSection.Name = "junk";
  // Abandoning reloads the selected section 3 over the edited copy, while an index of -1 leaves an
  // empty working section.
  AbandonTableEdit(doc, 3);
  EXPECT_EQ(platform::ToUtf8(doc.WorkingSection.Name), "S3");
  AbandonTableEdit(doc, -1);
  EXPECT_TRUE(doc.WorkingSection.Name.empty());
}

}  // namespace
}  // namespace tindel
