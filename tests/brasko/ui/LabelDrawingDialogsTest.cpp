// The grid-point, cut-height, earth-volume and centre drawings' dialogs
// driven through their widgets: the presets on show, moving a slot, 作図,
// what closing stores, the fields the centre drawings share, and each
// opened from its menu item and pop-up twin.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "brasko/app/CommandIds.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/CentreDrawSettings.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/HeightDrawSettings.h"
#include "brasko/ui/BlockCentreDrawingDialog.h"
#include "brasko/ui/CutHeightDrawingDialog.h"
#include "brasko/ui/GridPointDrawingDialog.h"
#include "brasko/ui/LayoutPreviewWidget.h"
#include "brasko/ui/MainWindow.h"
#include "brasko/ui/MeshCentreDrawingDialog.h"
#include "brasko/ui/VolumeCalcDrawingDialog.h"
#include "common/FileLocations.h"
#include "platform/core/Cp932.h"
#include "support/DrawingFixture.h"
#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"

namespace fs = std::filesystem;

namespace brasko {
namespace {

class LabelDrawingDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p_ = brasko_test::DrawingProject();
    p_->Calc.Decimals[kHeight] = 2;
    p_->SoilLayers.ItemUsed[0] = 1;
    p_->SoilLayers.ItemUsed[12] = 1;
    loc_.StartFolder = dir_.path();
    brasko_test::AddDrawingFrame(*p_, 3, 3);
    HeightDrawSettingsView kh = KhDrawView(p_->DialogSettings);
    kh.SetCharSize(10);
    kh.SetDigits(8);
    kh.SetX(0, 20);
    kh.SetY(0, 10);
    BtDrawSettingsView bt = BtDrawView(p_->DialogSettings);
    bt.SetCharSize(10);
    bt.SetDigits(8);
    bt.SetVolumeKind(7);  // shown as 換算
    for (int i = 0; i < 3; ++i) {
      bt.SetX(i, 50);
      bt.SetY(i, 20 + 20 * i);
    }
  }

  std::unique_ptr<Project> p_;
  brasko_test::TempFolder dir_;
  kelvaro::FileLocations loc_;
  platform_test::PlatformDoubles doubles_;
};

TEST_F(LabelDrawingDialogTest, GridPointDrawingShowMoveDrawAndClose) {
  TKH_Draw d(*p_, loc_);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("格子点標高図"));
  ASSERT_EQ(d.ItemBoxes().size(), 16u);
  d.show();
  // Plan and ground ticked; the layers when in use (軟 岩 Ⅰ, 軟 岩 Ⅱ, 表 土 厚).
  const bool want[16] = {true, true, true, true, false, false, false, false,
                         false, false, false, false, true, false, false, false};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(d.ItemBoxes()[static_cast<std::size_t>(i)]->isChecked(), want[i]) << i;
  EXPECT_TRUE(d.FrameGridBox->isChecked());  // no flag stored: 格子点
  EXPECT_EQ(d.ComboBox1->count(), 16);
  EXPECT_EQ(d.Layout().slotTable[0].width, 40);
  EXPECT_EQ(d.Layout().slotTable[0].sample, "9999.00");

  // Pick slot 0 at (20, 10) and move it to (40, 40).
  QTest::mouseClick(d.Image1, Qt::LeftButton, {}, QPoint(38 + 4 * 20, 38 + 4 * 10));
  EXPECT_EQ(d.Layout().params.selected, 0);
  QTest::mouseClick(d.Image1, Qt::LeftButton, {}, QPoint(200, 200));
  EXPECT_EQ(d.Layout().slotTable[0].x, 40);

  d.Button3->click();
  EXPECT_EQ(d.LastRunResult(), kelvaro::PlotRunResult::kPlotted);
  const std::string plot = brasko_test::ReadWholeFile(dir_.path() + "pdata000.PLT");
  EXPECT_EQ(plot.rfind(platform::ToCp932("格子点標高図 [  1枚目]"), 0), 0u);

  d.ItemBoxes()[15]->click();  // 圧密沈下
  p_->ModifiedFlag = 0;
  d.Button4->click();
  EXPECT_FALSE(fs::exists(dir_.path() + "pdata000.PLT"));
  EXPECT_EQ(p_->ModifiedFlag, 1);
  const HeightDrawSettingsView v = KhDrawView(p_->DialogSettings);
  EXPECT_EQ(v.X(0), 40);
  EXPECT_EQ(v.ItemState(15), 1);
  EXPECT_EQ(v.GridLines(), 1);
  // The stored item states are not read back.
  d.show();
  EXPECT_FALSE(d.ItemBoxes()[15]->isChecked());
  d.close();
}

TEST_F(LabelDrawingDialogTest, CutHeightDrawingHasNoComboAndKeepsItsLayoutCode) {
  KhcbDrawView(p_->DialogSettings).SetLayoutCode(12);  // 層別(層厚), plan height not shown
  TKHCB_Draw d(*p_, loc_);
  d.show();
  EXPECT_FALSE(d.ComboBox1->isVisible());
  EXPECT_EQ(d.RadioGroup2->ItemIndex(), 2);
  EXPECT_FALSE(d.CheckBox1->isChecked());
  EXPECT_FALSE(d.CheckBox1->isEnabled());
  EXPECT_EQ(d.Layout().params.slotCount, 2);
  // The mouse moves nothing.
  const LayoutSlot before = d.Layout().slotTable[0];
  QTest::mouseClick(d.Image1, Qt::LeftButton, {}, QPoint(238, 186));
  QTest::mouseClick(d.Image1, Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_EQ(d.Layout().slotTable[0].x, before.x);
  EXPECT_EQ(d.Layout().params.selected, -1);
  // Layout 1 enables the plan box.
  d.RadioGroup2->Button(1)->click();
  EXPECT_TRUE(d.CheckBox1->isEnabled());
  EXPECT_EQ(d.Layout().params.slotCount, 4);
  d.CheckBox1->click();
  EXPECT_EQ(d.Layout().slotTable[2].heading, platform::ToCp932("(計 画 高)"));
  // 作図 writes every sheet whatever the preview shows: the whole site, 土 砂
  // over 軟 岩 Ⅰ, 軟 岩 Ⅰ, 軟 岩 Ⅱ, 表 土 厚.
  d.Button3->click();
  EXPECT_EQ(d.LastRunResult(), kelvaro::PlotRunResult::kPlotted);
  EXPECT_TRUE(fs::exists(dir_.path() + "pdata004.PLT"));
  EXPECT_FALSE(fs::exists(dir_.path() + "pdata005.PLT"));
  d.Button4->click();
  EXPECT_FALSE(fs::exists(dir_.path() + "pdata004.PLT"));
  EXPECT_EQ(KhcbDrawView(p_->DialogSettings).LayoutCode(), 1);
}

TEST_F(LabelDrawingDialogTest, VolumeCalcDrawFormDisabledUnderTheOnePointFormula) {
  KhvDrawView(p_->DialogSettings).SetDrawForm(1);
  {
    TKHV_Draw d(*p_, loc_);
    d.show();
    ASSERT_EQ(d.ItemBoxes().size(), 17u);
    EXPECT_EQ(d.ItemBoxes()[16]->objectName(), QStringLiteral("CheckBox20"));
    EXPECT_TRUE(d.ItemBoxes()[16]->isChecked());
    EXPECT_FALSE(d.ItemBoxes()[2]->isChecked());  // layers unticked though in use
    EXPECT_TRUE(d.ItemBoxes()[12]->isChecked());  // 表 土 厚 in use
    EXPECT_TRUE(d.RadioGroup2->isEnabled());
    EXPECT_EQ(d.Layout().KhvDrawForm, 1);
    d.RadioGroup2->Button(0)->click();
    EXPECT_EQ(d.Layout().KhvDrawForm, 0);
    d.Button4->click();
    EXPECT_EQ(KhvDrawView(p_->DialogSettings).DrawForm(), 0);
  }
  p_->Calc.VolumeFormula = 1;
  TKHV_Draw d(*p_, loc_);
  d.show();
  EXPECT_FALSE(d.RadioGroup2->isEnabled());
  d.close();
}

// Moving (B.NO) in the block centre dialog moves the number slot of the
// mesh centre dialog at its next show, and of the block-internal haul
// drawing's block; the frame flags stay apart.
TEST_F(LabelDrawingDialogTest, CentreDrawingsShareTheirSlotsSizesAndVolumeKind) {
  TBP_Draw b(*p_, loc_);
  b.show();
  EXPECT_EQ(b.windowTitle(), QStringLiteral("ブロック中心プロット図"));
  EXPECT_EQ(b.RadioGroup2->ItemIndex(), 1);
  EXPECT_TRUE(b.FrameBlockBox->isChecked());
  EXPECT_EQ(b.ComboBox1->count(), 4);
  b.ComboBox1->setCurrentIndex(3);  // the empty item picks nothing
  EXPECT_EQ(b.Layout().params.selected, -1);
  QTest::mouseClick(b.Image1, Qt::LeftButton, {}, QPoint(38 + 4 * 50, 38 + 4 * 20));
  EXPECT_EQ(b.Layout().params.selected, 0);
  QTest::mouseClick(b.Image1, Qt::LeftButton, {}, QPoint(38 + 4 * 70, 38 + 4 * 30));
  EXPECT_EQ(b.Layout().slotTable[0].x, 70);
  b.RadioGroup2->Button(2)->click();
  b.Edit2->setText(QStringLiteral("12"));
  b.FrameGridBox->click();
  b.Button4->click();
  const BtDrawSettingsView bt = BtDrawView(p_->DialogSettings);
  EXPECT_EQ(bt.X(0), 70);
  EXPECT_EQ(bt.Y(0), 30);
  EXPECT_EQ(bt.VolumeKind(), 2);
  EXPECT_EQ(bt.CharSize(), 12);
  EXPECT_EQ(bt.GridLines(), 1);

  TMP_Draw m(*p_, loc_);
  m.show();
  EXPECT_EQ(m.Layout().slotTable[0].x, 70);
  EXPECT_EQ(m.Layout().slotTable[0].y, 30);
  EXPECT_EQ(m.Layout().params.charSize, 12);
  EXPECT_EQ(m.RadioGroup2->ItemIndex(), 2);
  EXPECT_EQ(m.Layout().slotTable[0].heading, platform::ToCp932("(Ｉ，Ｊ)"));
  // Its own frame flags: none stored, so ﾌﾞﾛｯｸ境界.
  EXPECT_FALSE(m.FrameGridBox->isChecked());
  EXPECT_TRUE(m.FrameBlockBox->isChecked());
  m.FrameMeshBox->click();
  m.Button4->click();
  EXPECT_EQ(MtFrameLines(p_->DialogSettings).MeshLines(), 1);
  EXPECT_EQ(BtDrawView(p_->DialogSettings).MeshLines(), 0);
}

TEST(LabelDrawingMenus, EachItemAndItsTwinOpenTheDialog) {
  platform_test::PlatformDoubles doubles;
  brasko_test::TempFolder folder;
  Project q;
  DefaultConditions(q);
  ASSERT_EQ(WriteDataFile(q, folder / "pirndata.ini"), 0);
  auto w = std::make_unique<TFrm_Menu>(folder.path());
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      GridPointRecord g;
      g.I = i;
      g.J = j;
      PutGridPoint(w->project(), g);
    }
  brasko_test::PutListBlock(w->project(), 1, 0, {1, 1, 2, 2}, {{1, 1.0}}, {{1, 1.0}}, {{1, 1.0}});
  brasko_test::PutListMesh(w->project(), 1, 1, 0, {{1, 1.0}}, {{1, 1.0}}, {{1, 1.0}});
  w->UpdateMenuStates();
  const std::pair<const char*, QString> items[] = {
      {kMnu_ZSetK, QStringLiteral("格子点標高図")},         {kK7, QStringLiteral("格子点標高図")},
      {kMnu_ZSetC, QStringLiteral("格子点標高切高図")},     {kK18, QStringLiteral("格子点標高切高図")},
      {kMnu_ZSetV, QStringLiteral("格子点標高土量計算図")}, {kV2, QStringLiteral("格子点標高土量計算図")},
      {kMnu_ZSetBP, QStringLiteral("ブロック中心プロット図")}, {kK24, QStringLiteral("ブロック中心プロット図")},
      {kMnu_ZSetMP, QStringLiteral("メッシュ中心プロット図")}, {kK23, QStringLiteral("メッシュ中心プロット図")},
  };
  for (const auto& [item, caption] : items) {
    QString shown;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<DrawingDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr) << item;
      shown = d->windowTitle();
      // Without a frame 作図 refuses.
      doubles.messages.Expect(platform::MsgResult::Ok, kNoFrameMessage, platform::kCaptionError);
      d->Button3->click();
      d->Button4->click();
    });
    ASSERT_TRUE(w->IsCommandEnabled(item)) << item;
    w->Action(item)->trigger();
    EXPECT_EQ(shown, caption) << item;
  }
  EXPECT_TRUE(doubles.runner.runs().empty());
  w.reset();
}

}  // namespace
}  // namespace brasko
