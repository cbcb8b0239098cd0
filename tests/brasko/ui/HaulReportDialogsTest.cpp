// The haul lists' dialogs on the report frame, driven through their widgets:
// the controls, the presets on show, 印刷 with the options the controls
// hold, and what closing stores.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "brasko/app/HaulListSettings.h"
#include "brasko/model/Project.h"
#include "brasko/ui/BlockInnerHaulListDialog.h"
#include "brasko/ui/InterBlockHaulListDialog.h"
#include "brasko/ui/MeshInnerHaulListDialog.h"
#include "common/FileLocations.h"
#include "platform/qt/QtMessages.h"
#include "support/FileTestSupport.h"
#include "support/HaulListFixture.h"
#include "support/PlatformDoubles.h"
#include "support/ReportTestSupport.h"

namespace fs = std::filesystem;

namespace brasko {
namespace {

class HaulReportDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loc_.StartFolder = dir_.path();
    loc_.CurrentFileName = "site01";
    brasko_test::HaulListConditions(p_);
    brasko_test::SetClasses(p_.Classes.DistanceClasses, {{0, 20}, {20, 100}});
    brasko_test::PutMeshHaul(p_, 1, 1, 0, 12.5, 3.25, {{1, 9.0}, {2, 5.03}, {18, 7.6}});
    brasko_test::PutMeshHaul(p_, 2, 1, 0, 30.0, 0.5, {{1, 2.0}, {18, 3.0}});
    brasko_test::PutBlockHaul(p_, 4, {1, 1, 10, 5}, 0, 42.5, 2.25, {{1, 120.0}, {18, 90.0}});
  }
  std::vector<std::string> FieldLines(const char* file, const char* field) {
    return brasko_test::LinesStartingWith(dir_ / file, field);
  }

  brasko_test::TempFolder dir_;
  Project p_;
  kelvaro::FileLocations loc_;
  platform_test::PlatformDoubles doubles_;
};

TEST_F(HaulReportDialogTest, MeshInternalListControlsPresetsPrintAndStore) {
  auto& block = p_.DialogSettings.MtPrintSettings;
  block.SetWord(kColumnWidthWord, 9);
  block.SetWord(kHaulBasisWord, 5);  // out of range: 換算
  block.SetWord(kHaulCentroidWord, 2);
  block.SetWord(kAverageDistanceModeWord, 3);  // out of range: 全体のみ
  block.SetWord(kHaulClassModeWord, 1);
  block.SetWord(16, 1);  // stored box states are not read
  block.SetWord(25, 7);  // entries the dialog does not write
  TMT_Print dlg(p_, loc_);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("メッシュ内運土一覧表"));
  EXPECT_EQ(dlg.HelpContext(), 10090);
  ASSERT_EQ(dlg.ItemBoxes().size(), 21u);
  EXPECT_EQ(dlg.CheckBox(20)->text(), QStringLiteral("運搬距離"));
  EXPECT_EQ(dlg.CheckBox(22)->text(), QStringLiteral("仕 事 量"));
  EXPECT_EQ(dlg.RadioGroup3->Button(1)->text(), QStringLiteral("土層別"));
  EXPECT_EQ(dlg.RadioGroup4->Button(2)->text(), QStringLiteral("勾配で分類"));

  dlg.show();
  EXPECT_EQ(dlg.Edit1->text(), QStringLiteral("9"));
  for (int n : {1, 2, 3, 4, 14, 15, 16, 17, 18, 20, 21, 22}) {
    const bool on = n <= 3 || n == 14 || n == 20 || n == 22;  // 土砂, the items in use, 切土計, distance, work
    EXPECT_EQ(dlg.CheckBox(n)->isChecked(), on) << n;
  }
  EXPECT_EQ(dlg.RadioGroup2->ItemIndex(), 1);
  EXPECT_EQ(dlg.RadioGroup1->ItemIndex(), 2);
  EXPECT_EQ(dlg.RadioGroup3->ItemIndex(), 0);
  EXPECT_EQ(dlg.RadioGroup4->ItemIndex(), 1);

  // 印刷 classified by distance with per-item averages and the gradient.
  dlg.RadioGroup3->Button(1)->click();
  dlg.RadioGroup1->Button(0)->click();
  dlg.CheckBox(21)->setChecked(true);
  dlg.CheckBox(3)->setChecked(false);
  dlg.Button3->click();
  EXPECT_EQ(dlg.Edit1->text(), QStringLiteral("10"));
  EXPECT_EQ(dlg.LastRunResult(), PrintRunResult::kShown);
  ASSERT_EQ(doubles_.runner.runs().size(), 1u);
  EXPECT_EQ(FieldLines("pdata000.pdt", "01  "),
            (std::vector<std::string>{"01     1", "01   20.0 ｍ 未満の合計", "01     2", "01   20.0 ｍ 以上の合計"}));
  EXPECT_EQ(FieldLines("pdata000.pdt", "28  "), (std::vector<std::string>{"28        3.25", "28        0.50"}));
  EXPECT_TRUE(FieldLines("pdata000.pdt", "05  ").empty());
  EXPECT_TRUE(FieldLines("pdata000.pdt", "21  ").empty());
  EXPECT_EQ(FieldLines("pdata000.pdt", "$R  04").size(), 3u);

  p_.ModifiedFlag = 0;
  dlg.Button4->click();
  EXPECT_FALSE(fs::exists(dir_ / "pdata000.pdt"));
  EXPECT_EQ(p_.ModifiedFlag, 1);
  EXPECT_EQ(block.Word(kHaulBasisWord), 1);
  EXPECT_EQ(block.Word(kHaulCentroidWord), 0);
  EXPECT_EQ(block.Word(kAverageDistanceModeWord), 1);
  EXPECT_EQ(block.Word(kHaulClassModeWord), 1);
  EXPECT_EQ(ReportColumnWidth(block), 10);
  EXPECT_EQ(ReportItemOn(block, 2), 0);
  EXPECT_EQ(ReportItemOn(block, 16), 0);
  EXPECT_EQ(ReportItemOn(block, 19), 1);  // 運搬勾配
  EXPECT_EQ(ReportItemOn(block, 25), 7);

  // Opened again: the presets come back; Cancel-like close with only the
  // presets' own differences from what is stored.
  dlg.show();
  EXPECT_EQ(dlg.RadioGroup3->ItemIndex(), 1);
  EXPECT_FALSE(dlg.CheckBox(21)->isChecked());
  dlg.CheckBox(3)->setChecked(false);
  dlg.CheckBox(21)->setChecked(true);
  p_.ModifiedFlag = 0;
  dlg.close();
  EXPECT_EQ(p_.ModifiedFlag, 0);
}

// 集計範囲 comes first, is unchecked on every show whatever was stored, and
// is stored into ItemOn[18]; the haul boxes go to [19..21].
TEST_F(HaulReportDialogTest, BlockInternalListRangeBoxAndStore) {
  auto& block = p_.DialogSettings.BtPrintSettings;
  block.SetWord(18, 1);
  block.SetWord(kHaulBasisWord, 0);
  TBT_Print dlg(p_, loc_);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("ブロック内運土一覧表"));
  EXPECT_EQ(dlg.HelpContext(), 10092);
  ASSERT_EQ(dlg.ItemBoxes().size(), 22u);
  EXPECT_EQ(dlg.ItemBoxes().front(), dlg.CheckBox(19));
  EXPECT_EQ(dlg.CheckBox(19)->text(), QStringLiteral("集計範囲"));
  dlg.show();
  EXPECT_FALSE(dlg.CheckBox(19)->isChecked());
  EXPECT_EQ(dlg.RadioGroup2->ItemIndex(), 0);

  dlg.CheckBox(19)->setChecked(true);
  dlg.RadioGroup2->Button(1)->click();
  dlg.Button3->click();
  EXPECT_EQ(dlg.LastRunResult(), PrintRunResult::kShown);
  EXPECT_EQ(FieldLines("pdata000.pdt", "02  "), (std::vector<std::string>{"02  (   1,   1)～(  10,   5)"}));
  EXPECT_EQ(FieldLines("pdata000.pdt", "29  ").front(), "29    5100.0");

  dlg.CheckBox(21)->setChecked(true);
  dlg.CheckBox(22)->setChecked(false);
  p_.ModifiedFlag = 0;
  dlg.Button4->click();
  EXPECT_EQ(p_.ModifiedFlag, 1);
  EXPECT_EQ(ReportItemOn(block, 18), 1);
  EXPECT_EQ(ReportItemOn(block, 19), 1);  // 運搬距離
  EXPECT_EQ(ReportItemOn(block, 20), 1);  // 運搬勾配
  EXPECT_EQ(ReportItemOn(block, 21), 0);  // 仕事量
  EXPECT_EQ(block.Word(kHaulBasisWord), 1);
  EXPECT_EQ(p_.DialogSettings.MtPrintSettings.Word(kHaulBasisWord), 0);  // the mesh list's block untouched
}

// The group list sorted as text, the stored group preselected, 運土種別
// corrected and showing or hiding the group controls, both widths, 印刷 of
// the manual list under the group chosen, and the group stored without
// marking the project changed.
TEST_F(HaulReportDialogTest, InterBlockListGroupsKindsAndStore) {
  for (int32_t group : {2, 10, 1, 10, 0}) {
    ManualHaulRecord r;
    r.Group = group;
    r.Distance = 25.0;
    r.ItemVolume[1] = r.ItemVolume[15] = 4.0;
    r.ItemVolume[18] = r.ItemVolume[19] = 3.0;
    brasko_test::Append(p_.ManualHaulTable, p_.ManualHaulCount, r);
  }
  p_.BlockGroundTable.at(0).BlockNumber = 5;
  p_.BlockCount = 1;
  auto& block = p_.DialogSettings.AtPrintSettings;
  block.SetWord(kHaulKindWord, 5);  // neither kind: 自動運土, and the block is corrected
  block.SetWord(kHaulGroupWord, 10);
  block.SetWord(kRemarkWidthWord, 13);
  block.SetWord(18, 1);  // 備考 is unchecked on every show
  TAT_Print dlg(p_, loc_);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("ブロック間運土一覧表"));
  EXPECT_EQ(dlg.HelpContext(), 10093);
  EXPECT_EQ(dlg.ItemBoxes().back(), dlg.CheckBox(19));
  dlg.show();
  EXPECT_EQ(block.Word(kHaulKindWord), 0);
  EXPECT_EQ(dlg.RadioGroup5->ItemIndex(), 0);
  EXPECT_FALSE(dlg.ComboBox1->isVisible());
  EXPECT_FALSE(dlg.CheckBox(19)->isChecked());
  EXPECT_EQ(dlg.Edit2->text(), QStringLiteral("13"));
  QStringList items;
  for (int k = 0; k < dlg.ComboBox1->count(); ++k) items << dlg.ComboBox1->itemText(k);
  EXPECT_EQ(items, (QStringList{"0", "1", "10", "2"}));
  EXPECT_EQ(dlg.ComboBox1->currentText(), QStringLiteral("10"));

  dlg.RadioGroup5->Button(1)->click();
  EXPECT_TRUE(dlg.ComboBox1->isVisible());
  EXPECT_TRUE(dlg.Label17->isVisible());
  dlg.CheckBox(19)->setChecked(true);
  dlg.Button3->click();
  EXPECT_EQ(dlg.Edit2->text(), QStringLiteral("14"));
  EXPECT_EQ(dlg.LastRunResult(), PrintRunResult::kShown);
  EXPECT_EQ(FieldLines("pdata000.pdt", "00  "), (std::vector<std::string>{"00   10"}));
  EXPECT_EQ(FieldLines("pdata000.pdt", "01  "), (std::vector<std::string>{"01     5", "01     5"}));
  EXPECT_EQ(FieldLines("pdata000.pdt", "30  ").size(), 2u);
  dlg.Button4->click();
  EXPECT_EQ(block.Word(kHaulKindWord), 1);
  EXPECT_EQ(block.Word(kRemarkWidthWord), 14);
  EXPECT_EQ(ReportItemOn(block, 18), 1);

  // Only the group changed: stored, the project not marked changed.
  dlg.show();
  EXPECT_TRUE(dlg.ComboBox1->isVisible());
  dlg.ComboBox1->setCurrentIndex(3);   // "2"
  dlg.CheckBox(19)->setChecked(true);  // as stored: 備考 is unchecked on show
  p_.ModifiedFlag = 0;
  dlg.close();
  EXPECT_EQ(block.Word(kHaulGroupWord), 2);
  EXPECT_EQ(p_.ModifiedFlag, 0);
}

// 印刷 with a total wider than the column: the message names the column and
// the width, nothing reaches the viewer, and the width box has the focus
// with its text selected for the new width; with that width the list prints.
TEST_F(HaulReportDialogTest, InterBlockListTotalWiderThanTheColumnIsRefusedWithTheWidth) {
  for (double work : {60000000.0, 50000000.0}) {  // 110,000,000.0 m³·m in all
    AutoHaulRecord r;
    r.SinkIndex = 1;
    r.Distance = 1000.0;
    r.ItemVolume[1] = r.ItemVolume[15] = work / 1000.0;
    r.ItemVolume[18] = r.ItemVolume[19] = work / 1000.0;
    brasko_test::Append(p_.AutoHaulTable, p_.AutoHaulCount, r);
  }
  p_.DialogSettings.AtPrintSettings.SetWord(kColumnWidthWord, 10);
  p_.DialogSettings.AtPrintSettings.SetWord(kAtPrintWords.basis, 1);  // 換算: the volumes as stored
  TAT_Print dlg(p_, loc_);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  const char* const message = "「仕事量」の値がデータ桁数10桁に収まりません。\nデータ桁数を12桁以上にして下さい。";
  doubles_.messages.Expect(platform::MsgResult::Ok, message, platform::kCaptionError);
  dlg.Button3->click();
  EXPECT_EQ(dlg.LastRunResult(), PrintRunResult::kFailed);
  EXPECT_TRUE(doubles_.runner.runs().empty());
  EXPECT_FALSE(fs::exists(dir_ / "pdata000.pdt"));
  EXPECT_TRUE(dlg.Edit1->hasFocus());
  EXPECT_EQ(dlg.Edit1->selectedText(), QStringLiteral("10"));
  if (const char* shots = std::getenv("KELVARO_SCREENSHOT_DIR")) {
    QMessageBox box(&dlg);
    platform::QtMessages::Prepare(box, message, platform::kCaptionError, platform::MsgButtons::Ok,
                                  platform::MsgIcon::Exclamation, 1);
    box.show();
    box.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/atprint-too-narrow.png"));
  }

  QTest::keyClicks(dlg.Edit1, "12");
  dlg.Button3->click();
  EXPECT_EQ(dlg.LastRunResult(), PrintRunResult::kShown);
  EXPECT_EQ(doubles_.runner.runs().size(), 1u);
  EXPECT_EQ(FieldLines("pdata000.pdt", "29  ").back(), "29   110000000.0");  // 合計 in twelve
  dlg.close();
}

// 印刷 whose data file cannot be put in place while a total is also wider
// than the column: the write error is what the user is told, so the width
// box does not take the focus.
TEST_F(HaulReportDialogTest, InterBlockListWriteErrorWithATooWideTotalLeavesTheFocus) {
  AutoHaulRecord r;
  r.SinkIndex = 1;
  r.Distance = 1000.0;
  r.ItemVolume[1] = r.ItemVolume[15] = r.ItemVolume[18] = r.ItemVolume[19] = 110000.0;
  brasko_test::Append(p_.AutoHaulTable, p_.AutoHaulCount, r);
  p_.DialogSettings.AtPrintSettings.SetWord(kColumnWidthWord, 10);
  p_.DialogSettings.AtPrintSettings.SetWord(kAtPrintWords.basis, 1);
  fs::create_directories(fs::path(dir_ / "pdata000.pdt") / "in-the-way");
  TAT_Print dlg(p_, loc_);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  dlg.Button3->setFocus();
  doubles_.messages.Expect(platform::MsgResult::Ok, "印刷データを", platform::kCaptionError);
  dlg.Button3->click();
  EXPECT_EQ(dlg.LastRunResult(), PrintRunResult::kFailed);
  EXPECT_TRUE(doubles_.runner.runs().empty());
  EXPECT_TRUE(dlg.Button3->hasFocus());
  dlg.close();
}

// A stored group that no longer exists leaves "0"; no manual haul, no items.
TEST_F(HaulReportDialogTest, InterBlockGroupListEdges) {
  EXPECT_TRUE(ManualGroupList(p_).empty());
  ManualHaulRecord r;
  r.Group = 4;
  brasko_test::Append(p_.ManualHaulTable, p_.ManualHaulCount, r);
  p_.DialogSettings.AtPrintSettings.SetWord(kHaulGroupWord, 9);
  TAT_Print dlg(p_, loc_);
  dlg.show();
  EXPECT_EQ(dlg.ComboBox1->count(), 2);
  EXPECT_EQ(dlg.ComboBox1->currentText(), QStringLiteral("0"));
  dlg.close();
}

}  // namespace
}  // namespace brasko
