// TAT_Draw, TAT_Table, TMT_Draw and TBT_Draw driven through their widgets: the presets
// on show, the group controls, the refusals, 作図 and the plotter, what
// closing stores; each opened from the main window's menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "brasko/app/CommandIds.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/Coordinates.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/CentreDrawSettings.h"
#include "brasko/model/HaulDrawSettings.h"
#include "brasko/output/DrawingRun.h"
#include "brasko/ui/BlockInnerHaulDrawingDialog.h"
#include "brasko/ui/InterBlockHaulDrawingDialog.h"
#include "brasko/ui/InterBlockHaulTableDialog.h"
#include "brasko/ui/MainWindow.h"
#include "brasko/ui/MeshInnerHaulDrawingDialog.h"
#include "common/FileLocations.h"
#include "support/DrawingFixture.h"
#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"

namespace fs = std::filesystem;

namespace brasko {
namespace {

// Appends one manual haul: its source is grid point (2, 2) and its sink (3, 4), converted to model
// coordinates. Items 1 and 15 each carry 5, and the distance is 10.
void ManualHaul(Project& p, int32_t group) {
  ManualHaulRecord& h = p.ManualHaulTable[static_cast<std::size_t>(p.ManualHaulCount++)];
  h.Group = group;
  GridToModel(p.Design, 2, 2, h.SourceX, h.SourceY);
  GridToModel(p.Design, 3, 4, h.SinkX, h.SinkY);
  h.ItemVolume[1] = h.ItemVolume[15] = 5;
  h.Distance = 10;
}

class HaulDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p_ = brasko_test::DrawingProject();
    // Plot files are looked for by appending their names to this folder path.
    loc_.StartFolder = dir_.path();
    brasko_test::AddDrawingFrame(*p_, 3, 3);
    // One block numbered 1, and three hauls in groups 2, 10 and 3 in that order.
    p_->BlockGroundTable[0].BlockNumber = 1;
    p_->BlockCount = 1;
    for (int32_t g : {2, 10, 3}) ManualHaul(*p_, g);
  }

  std::unique_ptr<Project> p_;
  brasko_test::TempFolder dir_;
  kelvaro::FileLocations loc_;
  platform_test::PlatformDoubles doubles_;
};

TEST_F(HaulDialogTest, InterBlockDrawingGroupsKindAndClose) {
  // The view writes straight into the project's stored settings: haul kind 1 with group 3 is set
  // before the dialog is built.
  AtDrawView v(p_->DialogSettings.AtDrawSettings);
  v.SetHaulKind(1);
  v.SetHaulGroup(3);
  v.SetCharSize(10);
  TAT_Draw d(*p_, loc_);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("ブロック間運土矢線図"));
  d.show();
  // The group list holds "0" and then the groups ordered as text, so "10" comes before "2", giving
  // four entries.
  ASSERT_EQ(d.GroupCombo->count(), 4);
  QStringList items;
  for (int i = 0; i < 4; ++i) items << d.GroupCombo->itemText(i);
  EXPECT_EQ(items, (QStringList{"0", "10", "2", "3"}));
  EXPECT_EQ(d.GroupCombo->currentText(), QStringLiteral("3"));
  EXPECT_TRUE(d.GroupCombo->isVisible());
  EXPECT_TRUE(d.FrameBlockBox->isChecked());
  for (QCheckBox* b : d.ItemBoxes()) EXPECT_TRUE(b->isChecked());
  // Block No drives slots 0 and 1.
  d.ItemBoxes()[0]->click();
  EXPECT_EQ(d.Layout().slotTable[0].on, 0);
  EXPECT_EQ(d.Layout().slotTable[1].on, 0);
  EXPECT_EQ(d.Layout().slotTable[2].on, 1);
  // A screenshot is saved only when the environment variable names a folder.
  if (const char* shots = std::getenv("KELVARO_SCREENSHOT_DIR"))
    d.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/atdraw-dialog.png"));

  // 作図 draws group 3 only: one route arrow and the legend's.
  d.Button3->click();
  EXPECT_EQ(d.LastRunResult(), kelvaro::PlotRunResult::kPlotted);
  const std::string plot = brasko_test::ReadWholeFile(dir_.path() + "pdata000.PLT");
  std::size_t arrows = 0;
  // Counts the lines that begin with AH; group 3 has one haul, and the legend adds the second
  // arrow.
  for (std::size_t at = plot.find("\nAH"); at != std::string::npos; at = plot.find("\nAH", at + 1)) ++arrows;
  EXPECT_EQ(arrows, 2u);

  // Back deletes the plot file and stores the unticked Block No box and the block frame lines.
  d.Button4->click();
  EXPECT_FALSE(fs::exists(dir_.path() + "pdata000.PLT"));
  EXPECT_EQ(v.ItemState(0), 0);
  EXPECT_EQ(v.BlockLines(), 1);

  // Shown again, only the group changed: the project is marked modified.
  d.show();
  d.GroupCombo->setCurrentIndex(1);  // "10"
  d.ItemBoxes()[0]->click();         // as stored
  // The flag is cleared after the clicks, so only what close stores can set it.
  p_->ModifiedFlag = 0;
  d.close();
  EXPECT_EQ(v.HaulGroup(), 10);
  EXPECT_EQ(p_->ModifiedFlag, 1);

  // 自動運土 hides the group controls.
  v.SetHaulKind(3);  // out of range: opens as 自動運土
  d.show();
  // Showing rewrites the out-of-range kind 3 to 0 in the stored settings.
  EXPECT_EQ(v.HaulKind(), 0);
  EXPECT_EQ(d.RadioGroup2->ItemIndex(), 0);
  EXPECT_FALSE(d.GroupCombo->isVisible());
  // Picking button 1 shows the group list again, and close stores kind 1.
  d.RadioGroup2->Button(1)->click();
  EXPECT_TRUE(d.GroupCombo->isVisible());
  d.close();
  EXPECT_EQ(v.HaulKind(), 1);
}

TEST_F(HaulDialogTest, InterBlockDrawingWithoutAFrameSaysSo) {
  // Without a frame, 作図 shows the message and never runs the plotter.
  p_->FrameCount = 0;
  TAT_Draw d(*p_, loc_);
  d.show();
  doubles_.messages.Expect(platform::MsgResult::Ok, kNoFrameMessage, platform::kCaptionError);
  d.Button3->click();
  EXPECT_TRUE(doubles_.runner.runs().empty());
  d.close();
}

TEST_F(HaulDialogTest, HaulTablePresetsSizesRefusalsAndRun) {
  AtTableView v(p_->DialogSettings.AtTableSettings);
  // Digits 8, text size 2.5, spacing 5, 20 rows, two columns, haul kind 1 and volume basis 7 are
  // stored before opening.
  v.SetDigits(8);
  v.SetTextSize(2.5);
  v.SetSpacing(5);
  v.SetRows(20);
  v.SetMaxColumns(2);
  v.SetHaulKind(1);
  v.SetVolumeBasis(7);
  TAT_Table d(*p_, loc_);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("ブロック間運土一覧表"));
  d.show();
  EXPECT_TRUE(d.CheckBox14->isChecked());
  EXPECT_FALSE(d.CheckBox21->isChecked());
  EXPECT_EQ(d.RadioGroup2->ItemIndex(), 1);
  EXPECT_EQ(d.Edit2->text(), QStringLiteral("2.5"));
  // Three items: W = 10 × 3 × 1.25 + 15 + 5 = 57.5.
  EXPECT_EQ(d.Label18->text(), QStringLiteral("縦  100.0 mm"));
  EXPECT_EQ(d.Label21->text(), QStringLiteral("( 57.5 mm/列)"));
  d.CheckBox21->click();
  // Ticking box 21 gives four items; 10 × 4 × 1.25 + 15 + 5 = 70.
  EXPECT_EQ(d.Label21->text(), QStringLiteral("( 70.0 mm/列)"));
  EXPECT_EQ(d.Label19->text(), QStringLiteral("横  135.0 mm"));
  // Digits below 8 become 8.
  d.Edit1->setText(QStringLiteral("6"));
  // Six is replaced by 8 at once, on setText and not on leaving the box.
  EXPECT_EQ(d.Edit1->text(), QStringLiteral("8"));
  if (const char* shots = std::getenv("KELVARO_SCREENSHOT_DIR"))
    d.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/attable-dialog.png"));

  // Rows below 2 and a text that is no number are refused.
  d.Edit4->setText(QStringLiteral("1"));
  // Each refusal needs its message queued before the click; no plot run follows either one.
  doubles_.messages.Expect(platform::MsgResult::Ok, "行数は２以上を指定して下さい。", platform::kCaptionError);
  d.Button3->click();
  d.Edit4->setText(QStringLiteral("x"));
  doubles_.messages.Expect(platform::MsgResult::Ok, "数値を正しく入力して下さい。", platform::kCaptionError);
  d.Button3->click();
  EXPECT_TRUE(doubles_.runner.runs().empty());
  d.Edit4->setText(QStringLiteral("20"));

  // The plotter sees the sheet; it is deleted as soon as it returns.
  bool sawFile = false;
  // Checks, during the run, that the sheet exists in the runner's working folder.
  doubles_.runner.OnRun([&](const platform_test::RunRequest& r) {
    sawFile = fs::exists(fs::path(r.workingFolder) / "pdata000.PLT");
  });
  d.Button3->click();
  EXPECT_EQ(d.LastRunResult(), kelvaro::PlotRunResult::kPlotted);
  EXPECT_TRUE(sawFile);
  // Once the run returns, the sheet is already gone, before the dialog closes.
  EXPECT_FALSE(fs::exists(dir_.path() + "pdata000.PLT"));

  // Closing stores the typed text size 3 and marks the project.
  p_->ModifiedFlag = 0;
  d.Edit2->setText(QStringLiteral("3"));
  d.Button4->click();
  EXPECT_EQ(p_->ModifiedFlag, 1);
  EXPECT_EQ(v.TextSize(), 3.0);
  EXPECT_EQ(v.ItemState(2), 1);
  EXPECT_EQ(v.VolumeBasis(), 1);
}

TEST_F(HaulDialogTest, HaulTableWithNothingToListSaysSo) {
  // With no manual hauls, 作図 reports that there is nothing to list.
  p_->ManualHaulCount = 0;
  AtTableView v(p_->DialogSettings.AtTableSettings);
  v.SetDigits(8);
  v.SetTextSize(2.5);
  v.SetRows(5);
  v.SetMaxColumns(1);
  TAT_Table d(*p_, loc_);
  d.show();
  doubles_.messages.Expect(platform::MsgResult::Ok, "一覧表にする運土データがありません。", platform::kCaptionError);
  d.Button3->click();
  EXPECT_TRUE(doubles_.runner.runs().empty());
  d.close();
}

TEST_F(HaulDialogTest, MeshHaulDrawingPresetsAndClose) {
  MtDrawView v(p_->DialogSettings.MtDrawSettings);
  v.SetCharSize(10);
  v.SetDigits(8);
  v.SetVolumeBasis(5);
  // The distance text is stored as off, yet box 0 opens ticked and close stores 1.
  v.SetDistanceText(0);
  TMT_Draw d(*p_, loc_);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("メッシュ内運土矢線図"));
  d.show();
  ASSERT_EQ(d.ItemBoxes().size(), 2u);
  EXPECT_TRUE(d.ItemBoxes()[0]->isChecked());  // always opens ticked
  EXPECT_EQ(d.RadioGroup2->ItemIndex(), 1);
  EXPECT_TRUE(d.FrameMeshBox->isChecked());
  EXPECT_EQ(d.Layout().slotTable[1].sample, "V=999999.00");
  if (const char* shots = std::getenv("KELVARO_SCREENSHOT_DIR"))
    d.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/mtdraw-dialog.png"));
  // Box 1 off and volume basis 0 are what close stores as VolumeText 0 and VolumeBasis 0.
  d.ItemBoxes()[1]->click();
  EXPECT_EQ(d.Layout().slotTable[1].on, 0);
  d.RadioGroup2->Button(0)->click();
  p_->ModifiedFlag = 0;
  d.Button4->click();
  EXPECT_EQ(p_->ModifiedFlag, 1);
  EXPECT_EQ(v.DistanceText(), 1);
  EXPECT_EQ(v.VolumeText(), 0);
  EXPECT_EQ(v.VolumeBasis(), 0);
  EXPECT_EQ(v.MeshLines(), 1);
}

TEST_F(HaulDialogTest, BlockHaulDrawingPresetsPickingRunAndClose) {
  BtDrawSettingsView v(p_->DialogSettings.BtDrawSettings);
  v.SetCharSize(10);
  v.SetDigits(8);
  v.SetVolumeKind(7);  // shown as 換算
  for (int i = 0; i < 5; ++i) {
    // Slots 0 to 2 sit at 0, 10 and 20, and slots 3 and 4 both sit at 60.
    v.SetItemState(i, 0);  // never read back
    v.SetX(i, i < 3 ? 10 * i : 60);
    v.SetY(i, i < 3 ? 10 * i : 60);
  }
  // Block 1 spans grid 1 to 2 on both axes and is copied into the converted table.
  BlockRecord& b = p_->BlockGroundTable[0];
  b.Imin = b.Jmin = 1;
  b.Imax = b.Jmax = 2;
  b.Section = 0;
  p_->BlockConvertedTable[0] = b;
  // One inner haul in block 1 between fractional grid points, with volume 12 and distance 15.
  BlockInnerHaulRecord& h = p_->BlockInnerHaulTable[0];
  h.BlockNumber = 1;
  h.Imin = h.Jmin = 1;
  h.Imax = h.Jmax = 2;
  GridToModel(p_->Design, 1.2, 1.3, h.Xc, h.Yc);
  GridToModel(p_->Design, 2.7, 2.6, h.Xb, h.Yb);
  h.Volume = h.ItemVolume[1] = h.ItemVolume[15] = 12;
  h.Distance = 15;
  p_->BlockInnerHaulCount = 1;

  TBT_Draw d(*p_, loc_);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("ブロック内運土矢線図"));
  d.show();
  ASSERT_EQ(d.ItemBoxes().size(), 5u);
  for (QCheckBox* box : d.ItemBoxes()) EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(d.RadioGroup2->ItemIndex(), 1);
  EXPECT_TRUE(d.FrameBlockBox->isChecked());  // no frame flag stored
  EXPECT_FALSE(d.FrameMeshBox->isChecked());
  EXPECT_EQ(d.Edit1->text(), QStringLiteral("8"));
  EXPECT_EQ(d.Layout().params.slotCount, 5);
  EXPECT_EQ(d.Layout().slotTable[4].sample, "V=999999.00");
  QStringList items;
  for (int i = 0; i < d.ComboBox1->count(); ++i) items << d.ComboBox1->itemText(i);
  EXPECT_EQ(items, (QStringList{"Block No", "切    土", "盛    土", ""}));
  if (const char* shots = std::getenv("KELVARO_SCREENSHOT_DIR"))
    d.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/btdraw-dialog.png"));

  // A click on the L= slot's stored place picks the nearest placed item.
  const int at = 38 + 4 * 60;
  d.Image1MouseDown(LayoutButton::Left, at, at);
  EXPECT_EQ(d.Layout().params.selected, 2);
  d.Image1MouseDown(LayoutButton::Left, 38 + 4 * 30, 38 + 4 * 25);  // moves it
  EXPECT_EQ(d.Layout().slotTable[2].x, 30);
  EXPECT_EQ(d.Layout().slotTable[2].y, 25);
  // A right click clears the selection to −1.
  d.Image1MouseDown(LayoutButton::Right, 0, 0);
  EXPECT_EQ(d.Layout().params.selected, -1);
  // The empty fourth item names the L= slot.
  d.ComboBox1->setCurrentIndex(3);
  // Choosing the fourth combo entry selects slot 3.
  EXPECT_EQ(d.Layout().params.selected, 3);
  d.Image1MouseDown(LayoutButton::Right, 0, 0);

  d.Button3->click();
  EXPECT_EQ(d.LastRunResult(), kelvaro::PlotRunResult::kPlotted);
  const std::string plot = brasko_test::ReadWholeFile(dir_.path() + "pdata000.PLT");
  // The plot carries the block label "(   1)" and the volume at two decimals.
  EXPECT_NE(plot.find("(   1)"), std::string::npos);
  EXPECT_NE(plot.find("V=12.00"), std::string::npos);
  EXPECT_EQ(doubles_.runner.runs().size(), 1u);

  d.ItemBoxes()[4]->click();
  EXPECT_EQ(d.Layout().slotTable[4].on, 0);
  d.RadioGroup2->Button(0)->click();
  d.FrameMeshBox->click();
  p_->ModifiedFlag = 0;
  d.Button4->click();
  EXPECT_FALSE(fs::exists(dir_.path() + "pdata000.PLT"));
  EXPECT_EQ(p_->ModifiedFlag, 1);
  // Slots 0 to 3 are stored as 1 although they were set to 0, because every box opened ticked;
  // only the unticked slot 4 stores 0.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(v.ItemState(i), 1) << i;
  EXPECT_EQ(v.ItemState(4), 0);
  EXPECT_EQ(v.X(2), 30);
  EXPECT_EQ(v.Y(2), 25);
  // Slot 3 was never moved and keeps its 60.
  EXPECT_EQ(v.X(3), 60);
  // Volume kind 0 comes from radio button 0, and the mesh box ticked before closing stores the
  // mesh lines.
  EXPECT_EQ(v.VolumeKind(), 0);
  EXPECT_EQ(v.BlockLines(), 1);
  EXPECT_EQ(v.MeshLines(), 1);
  EXPECT_EQ(v.GridLines(), 0);

  // Opened again, every box is ticked: the stored states are not read back.
  d.show();
  EXPECT_TRUE(d.ItemBoxes()[4]->isChecked());
  d.Button4->click();
  EXPECT_EQ(v.ItemState(4), 1);
}

TEST(HaulDrawingMenu, EachDialogOpensFromItsMenuItems) {
  brasko_test::TempFolder folder;
  platform_test::PlatformDoubles doubles;
  Project q;
  // The main window is built on a folder holding a data file written from the default conditions.
  DefaultConditions(q);
  ASSERT_EQ(WriteDataFile(q, folder / "pirndata.ini"), 0);
  auto w = std::make_unique<TFrm_Menu>(folder.path());
  // One haul of each kind is added before the menu states are refreshed and checked as enabled.
  ManualHaul(w->project(), 1);
  w->project().MeshInnerHaulCount = 1;
  w->project().BlockInnerHaulCount = 1;
  w->UpdateMenuStates();
  auto open = [&](const char* item, const QString& caption) {
    bool ran = false;
    // trigger() does not return until the modal dialog closes, so the timer checks and closes the
    // dialog from inside its event loop, and ran is read afterwards.
    QTimer::singleShot(0, [&] {
      QWidget* d = QApplication::activeModalWidget();
      ASSERT_NE(d, nullptr) << item;
      EXPECT_EQ(d->windowTitle(), caption) << item;
      ran = true;
      qobject_cast<QDialog*>(d)->done(1);
    });
    ASSERT_TRUE(w->IsCommandEnabled(item)) << item;
    w->Action(item)->trigger();
    EXPECT_TRUE(ran) << item;
  };
  // Each dialog is opened from two separate commands, and both must show the same caption.
  open(kMnu_ZSetTU, QStringLiteral("ブロック間運土矢線図"));
  open(kK12, QStringLiteral("ブロック間運土矢線図"));
  open(kMnu_ZSetTBL, QStringLiteral("ブロック間運土一覧表"));
  open(kK13, QStringLiteral("ブロック間運土一覧表"));
  open(kMnu_ZSetMU, QStringLiteral("メッシュ内運土矢線図"));
  open(kK9, QStringLiteral("メッシュ内運土矢線図"));
  open(kMnu_ZSetBU, QStringLiteral("ブロック内運土矢線図"));
  open(kK11, QStringLiteral("ブロック内運土矢線図"));
  w.reset();
}

}  // namespace
}  // namespace brasko
