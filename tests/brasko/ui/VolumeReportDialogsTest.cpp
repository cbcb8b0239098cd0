// TMV_Print, TBV_Print and TVTBL_Print on the report frame, driven through
// their widgets: the controls, the presets on show, 印刷 with the options the
// controls hold, and what closing stores.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <filesystem>

#include "brasko/model/Project.h"
#include "brasko/ui/BlockVolumeListDialog.h"
#include "brasko/ui/ConvertedVolumeSheetDialog.h"
#include "brasko/ui/MeshVolumeListDialog.h"
#include "common/FileLocations.h"
#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"
#include "support/ReportTestSupport.h"
#include "support/VolumeListFixture.h"

namespace fs = std::filesystem;

namespace brasko {
namespace {

using brasko_test::Utf8Lines;

// Each test gets a temporary StartFolder and a project holding the volume-list conditions with the
// fixture meshes and blocks, so the written report files can be read back from dir_.
class VolumeReportDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loc_.StartFolder = dir_.path();
    loc_.CurrentFileName = "site01";
    brasko_test::VolumeListConditions(p_);
    brasko_test::PutFixtureMeshes(p_);
    brasko_test::PutFixtureBlocks(p_);
  }
  // Returns the lines of a written file that start with a field prefix such as "04  ", which is
  // how the tests pick report fields out of pdata000.pdt.
  std::vector<std::string> FieldLines(const char* file, const char* field) {
    return brasko_test::LinesStartingWith(dir_ / file, field);
  }

  brasko_test::TempFolder dir_;
  Project p_;
  kelvaro::FileLocations loc_;
  platform_test::PlatformDoubles doubles_;
};

TEST_F(VolumeReportDialogTest, MeshListControlsPresetsPrintAndStore) {
  // A reference into the project, so the values that closing stores can be read straight from it.
  auto& block = p_.DialogSettings.MvPrintSettings;
  block.SetWord(kColumnWidthWord, 9);
  block.SetWord(kVolumeBasisWord, 2);
  block.SetWord(kCentroidPrintWord, 7);  // out of range: 印刷しない
  block.SetWord(kHaulStageWord, 1);
  block.SetWord(4, 1);  // stored box states are not read
  TMV_Print dlg(p_, loc_);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("メッシュ土量一覧表"));
  EXPECT_EQ(dlg.HelpContext(), 10089);
  ASSERT_EQ(dlg.ItemBoxes().size(), 19u);
  EXPECT_EQ(dlg.CheckBox(17)->text(), QStringLiteral("盛    土"));
  EXPECT_EQ(dlg.CheckBox(19)->text(), QStringLiteral("面　　積"));
  EXPECT_EQ(dlg.RadioGroup2->title(), QStringLiteral("土量の種別"));
  EXPECT_EQ(dlg.RadioGroup1->Button(1)->text(), QStringLiteral("X,Yのみ印刷"));
  EXPECT_EQ(dlg.RadioGroup3->Button(1)->text(), QStringLiteral("メッシュ内運土後の土量"));

  dlg.show();
  // The width box shows the stored column width 9.
  EXPECT_EQ(dlg.Edit1->text(), QStringLiteral("9"));
  for (int n = 1; n <= 19; ++n) {
    const bool on = n <= 3 || n == 14 || n == 17 || n == 18;  // 土砂, the items in use, the totals
    EXPECT_EQ(dlg.CheckBox(n)->isChecked(), on) << n;
  }
  // The radio presets come from the stored words: basis 2, haul stage 1, and 0 for the centroid
  // word because 7 is out of range.
  EXPECT_EQ(dlg.RadioGroup2->ItemIndex(), 2);
  EXPECT_EQ(dlg.RadioGroup1->ItemIndex(), 0);
  EXPECT_EQ(dlg.RadioGroup3->ItemIndex(), 1);

  // 印刷 with 換算 before the haul, X,Y,Z and the area.
  dlg.RadioGroup2->Button(1)->click();
  dlg.RadioGroup3->Button(0)->click();
  dlg.RadioGroup1->Button(2)->click();
  dlg.CheckBox(19)->setChecked(true);
  dlg.CheckBox(3)->setChecked(false);
  // After 印刷 the width box reads 10 rather than the stored 9, and 10 is the width that closing
  // later stores.
  dlg.Button3->click();
  EXPECT_EQ(dlg.Edit1->text(), QStringLiteral("10"));
  EXPECT_EQ(dlg.LastRunResult(), PrintRunResult::kShown);
  ASSERT_EQ(doubles_.runner.runs().size(), 1u);
  EXPECT_EQ(FieldLines("pdata000.pdt", "04  "),
            (std::vector<std::string>{"04        5.03", "04        0.00", "04        5.03"}));
  // Box 3 was unticked before printing, so the report has no "05  " field.
  EXPECT_TRUE(FieldLines("pdata000.pdt", "05  ").empty());
  EXPECT_EQ(FieldLines("pdata000.pdt", "23  ").size(), 2u);  // Ｚｃ of the two meshes with cut
  EXPECT_EQ(FieldLines("pdata000.pdt", "30  ").back(), "30      295.00");

  p_.ModifiedFlag = 0;
  dlg.Button4->click();
  EXPECT_FALSE(fs::exists(dir_ / "pdata000.pdt"));
  EXPECT_EQ(p_.ModifiedFlag, 1);
  // Closing stores the radio indices chosen before printing: basis 1, centroid 2 (the X,Y,Z
  // button) and haul stage 0.
  EXPECT_EQ(block.Word(kVolumeBasisWord), 1);
  EXPECT_EQ(block.Word(kCentroidPrintWord), 2);
  EXPECT_EQ(block.Word(kHaulStageWord), 0);
  EXPECT_EQ(ReportColumnWidth(block), 10);
  // Box n is stored at index n − 1, so box 3 is checked at index 2, box 5 at 4 and the area box 19
  // at 18.
  EXPECT_EQ(ReportItemOn(block, 2), 0);
  EXPECT_EQ(ReportItemOn(block, 4), 0);
  EXPECT_EQ(ReportItemOn(block, 18), 1);  // 面積

  // Opened and closed again untouched (the presets equal what is stored,
  // the area aside): only the area box changes back.
  dlg.show();
  // On show the group comes back at 2 from the stored centroid word.
  EXPECT_EQ(dlg.RadioGroup1->ItemIndex(), 2);
  // Show resets the boxes to the presets. Unticking box 3 and ticking the area box again gives
  // back exactly what is stored, so closing changes nothing.
  dlg.CheckBox(3)->setChecked(false);
  dlg.CheckBox(19)->setChecked(true);
  p_.ModifiedFlag = 0;
  dlg.close();
  EXPECT_EQ(p_.ModifiedFlag, 0);
}

// The block list has one more box than the mesh list: 集計範囲 at 19, which moves 面積 to 20.
TEST_F(VolumeReportDialogTest, BlockListRangeAreaAndStore) {
  auto& block = p_.DialogSettings.BvPrintSettings;
  block.SetWord(kColumnWidthWord, 8);
  TBV_Print dlg(p_, loc_);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("ブロック土量一覧表"));
  EXPECT_EQ(dlg.HelpContext(), 10091);
  ASSERT_EQ(dlg.ItemBoxes().size(), 20u);
  EXPECT_EQ(dlg.CheckBox(19)->text(), QStringLiteral("集計範囲"));
  EXPECT_EQ(dlg.CheckBox(20)->text(), QStringLiteral("面　　積"));
  EXPECT_EQ(dlg.RadioGroup3->Button(0)->text(), QStringLiteral("ブロック内運土前の土量"));
  dlg.show();
  // Both the range box and the area box start unticked whatever is stored.
  EXPECT_FALSE(dlg.CheckBox(19)->isChecked());
  EXPECT_FALSE(dlg.CheckBox(20)->isChecked());
  EXPECT_EQ(dlg.RadioGroup2->ItemIndex(), 0);
  dlg.CheckBox(19)->setChecked(true);
  dlg.Button3->click();
  // With the range ticked, the first "02  " field gives the range as two fixed-width (I,J) pairs.
  EXPECT_EQ(FieldLines("pdata000.pdt", "02  ").front(), "02  (   1,   1)～(  10,   5)");
  EXPECT_TRUE(FieldLines("pdata000.pdt", "30  ").empty());
  // With the range ticked, the eighth line of head.pfm carries the range heading.
  const std::vector<std::string> head = Utf8Lines(dir_ / "head.pfm");
  EXPECT_NE(head[7].find("集計範囲(I,J)～(I,J)"), std::string::npos);
  p_.ModifiedFlag = 0;
  dlg.Button4->click();
  EXPECT_EQ(p_.ModifiedFlag, 1);
  // The range box 19 is stored at index 18, and the area box 20 at index 19.
  EXPECT_EQ(ReportItemOn(block, 18), 1);
  EXPECT_EQ(ReportItemOn(block, 19), 0);
}

TEST_F(VolumeReportDialogTest, ConvertedSheetPresetsPrintAndStore) {
  auto& block = p_.DialogSettings.VtblPrintSettings;
  block.SetWord(kColumnWidthWord, 12);
  block.SetWord(kClassModeWord, 5);  // out of range: 分類しない
  // Every one of the 32 words is set to 1. On show only boxes 1 to 3 and 14 are ticked, so the box
  // presets ignore these stored states.
  for (int k = 0; k < 32; ++k) block.SetWord(static_cast<std::size_t>(k), 1);
  TVTBL_Print dlg(p_, loc_);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("地山変換土量計算書"));
  EXPECT_EQ(dlg.HelpContext(), 10094);
  ASSERT_EQ(dlg.ItemBoxes().size(), 15u);
  EXPECT_EQ(dlg.CheckBox(15)->text(), QStringLiteral("運搬距離"));
  EXPECT_EQ(dlg.RadioGroup4->Button(2)->text(), QStringLiteral("勾配で分類"));
  dlg.show();
  EXPECT_EQ(dlg.Edit1->text(), QStringLiteral("12"));
  // The class mode word 5 is out of range, so the group starts at 0.
  EXPECT_EQ(dlg.RadioGroup4->ItemIndex(), 0);
  for (int n = 1; n <= 15; ++n) EXPECT_EQ(dlg.CheckBox(n)->isChecked(), n <= 3 || n == 14) << n;
  dlg.RadioGroup4->Button(1)->click();
  dlg.CheckBox(15)->setChecked(true);
  dlg.Button3->click();
  EXPECT_EQ(dlg.LastRunResult(), PrintRunResult::kShown);
  EXPECT_EQ(Utf8Lines(dir_ / "pdata000.pdt")[0], "土質別地山換算土量計算表");
  p_.ModifiedFlag = 0;
  dlg.Button4->click();
  EXPECT_EQ(p_.ModifiedFlag, 1);
  // The clicked button 1 of RadioGroup4 is stored as the class mode.
  EXPECT_EQ(block.Word(kClassModeWord), 1);
  EXPECT_EQ(ReportItemOn(block, 3), 0);   // 中硬岩 not in use
  EXPECT_EQ(ReportItemOn(block, 14), 1);  // 運搬距離 is not stored
  EXPECT_EQ(ReportColumnWidth(block), 12);
}

}  // namespace
}  // namespace brasko
