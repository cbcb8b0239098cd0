// TBV_Draw and TMV_Draw driven through their widgets: the presets on show,
// the preview, picking and moving a slot with the mouse, the strict boxes,
// 作図 and the plotter, and what closing deletes and stores; both opened
// from the main window's menu, which keeps them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "brasko/app/CommandIds.h"
#include "brasko/app/DrawingDialogModel.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/VolumeDrawSettings.h"
#include "brasko/ui/BlockVolumeDrawingDialog.h"
#include "brasko/ui/LayoutPreviewWidget.h"
#include "brasko/ui/MainWindow.h"
#include "brasko/ui/MeshVolumeDrawingDialog.h"
#include "common/FileLocations.h"
#include "support/DrawingFixture.h"
#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"

namespace fs = std::filesystem;

namespace brasko {
namespace {

class VolumeDrawingDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p_ = brasko_test::DrawingProject();
    loc_.StartFolder = dir_.path();
    brasko_test::AddDrawingFrame(*p_, 3, 3);
    brasko_test::PutListBlock(*p_, 7, 0, {1, 1, 2, 2}, {{1, 10.0}}, {{1, 9.0}}, {{1, 9.0}});
    VolumeDrawSettingsView v = BvDrawView(p_->DialogSettings);
    v.SetCharSize(10);
    v.SetDigits(8);
    const int xy[3][2] = {{50, 50}, {20, 10}, {80, 90}};
    for (int i = 0; i < 3; ++i) {
      v.SetX(i, xy[i][0]);
      v.SetY(i, xy[i][1]);
    }
  }
  QRgb PixelAt(const TBV_Draw& d, int x, int y) const { return d.Image1->Image().pixel(x, y); }

  std::unique_ptr<Project> p_;
  brasko_test::TempFolder dir_;
  kelvaro::FileLocations loc_;
  platform_test::PlatformDoubles doubles_;
};

TEST_F(VolumeDrawingDialogTest, BlockDrawingShowPickMoveDrawAndClose) {
  TBV_Draw d(*p_, loc_);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("ブロック土量図"));
  ASSERT_EQ(d.ItemBoxes().size(), 21u);
  EXPECT_EQ(d.ItemBoxes()[20]->objectName(), QStringLiteral("CheckBox24"));
  EXPECT_FALSE(d.ComboBox1->isEditable());
  d.show();
  // Items 1 to 3 in use, the totals and the number ticked; ﾌﾞﾛｯｸ境界 by default.
  EXPECT_TRUE(d.ItemBoxes()[0]->isChecked());
  EXPECT_TRUE(d.ItemBoxes()[2]->isChecked());
  EXPECT_FALSE(d.ItemBoxes()[3]->isChecked());
  EXPECT_TRUE(d.ItemBoxes()[18]->isChecked());
  EXPECT_FALSE(d.ItemBoxes()[19]->isChecked());
  EXPECT_TRUE(d.FrameBlockBox->isChecked());
  EXPECT_EQ(d.Edit1->text(), QStringLiteral("8"));
  EXPECT_EQ(d.ComboBox1->count(), 20);
  EXPECT_EQ(d.ComboBox1->itemText(0), QStringLiteral("土　　砂"));
  // The preview: black, the mesh square in grey, slot 0's aqua box edge at
  // x = 240 − 80 = 160 on y = 240.
  EXPECT_EQ(PixelAt(d, 5, 5), qRgb(0, 0, 0));
  EXPECT_EQ(PixelAt(d, 40, 5), qRgb(128, 128, 128));
  EXPECT_EQ(PixelAt(d, 160, 240), qRgb(0, 255, 255));

  // Right, then left at (120, 78): slot 1 (at (20, 10)) is picked and shown
  // in the combo; the next left click moves it to (40, 40).
  QTest::mouseClick(d.Image1, Qt::RightButton, {}, QPoint(300, 300));
  QTest::mouseClick(d.Image1, Qt::LeftButton, {}, QPoint(120, 78));
  EXPECT_EQ(d.Layout().params.selected, 1);
  EXPECT_EQ(d.ComboBox1->currentIndex(), 1);
  QTest::mouseClick(d.Image1, Qt::LeftButton, {}, QPoint(200, 200));
  EXPECT_EQ(d.Layout().slotTable[1].x, 40);
  EXPECT_EQ(d.Layout().slotTable[1].y, 40);
  EXPECT_EQ(PixelAt(d, 200 - 80, 200), qRgb(255, 255, 0));  // highlighted where it now stands

  // The combo picks a ticked slot only.
  d.ComboBox1->setCurrentIndex(3);  // 中硬岩: not ticked
  EXPECT_EQ(d.Layout().params.selected, 1);
  d.ComboBox1->setCurrentIndex(13);
  EXPECT_EQ(d.Layout().params.selected, 13);

  // A size that is not a whole number: the preview keeps the last size,
  // 作図 refuses with a message and writes nothing.
  d.Edit2->setText(QStringLiteral("1x"));
  EXPECT_EQ(d.Layout().params.charSize, 10);
  doubles_.messages.Expect(platform::MsgResult::Ok, kLayoutNumberMessage, platform::kCaptionError);
  d.Button3->click();
  EXPECT_TRUE(doubles_.runner.runs().empty());
  EXPECT_FALSE(fs::exists(dir_.path() + "pdata000.PLT"));
  d.Edit2->setText(QStringLiteral("12"));
  EXPECT_EQ(d.Layout().slotTable[0].width, 48);

  d.Button3->click();
  EXPECT_EQ(d.LastRunResult(), kelvaro::PlotRunResult::kPlotted);
  ASSERT_EQ(doubles_.runner.runs().size(), 1u);
  const std::string plot = brasko_test::ReadWholeFile(dir_.path() + "pdata000.PLT");
  EXPECT_NE(plot.find("(   7)"), std::string::npos);

  p_->ModifiedFlag = 0;
  d.Button4->click();
  EXPECT_FALSE(fs::exists(dir_.path() + "pdata000.PLT"));
  EXPECT_EQ(p_->ModifiedFlag, 1);
  const VolumeDrawSettingsView v = BvDrawView(p_->DialogSettings);
  EXPECT_EQ(v.X(1), 40);
  EXPECT_EQ(v.Y(1), 40);
  EXPECT_EQ(v.CharSize(), 12);
  EXPECT_EQ(v.BlockLines(), 1);
  EXPECT_EQ(v.ItemState(18), 1);

  // Shown and closed again untouched: nothing changes.
  d.show();
  EXPECT_EQ(d.Edit2->text(), QStringLiteral("12"));
  p_->ModifiedFlag = 0;
  d.close();
  EXPECT_EQ(p_->ModifiedFlag, 0);
}

TEST_F(VolumeDrawingDialogTest, ClosingWithADigitsBoxThatIsNoNumberKeepsTheStoredDigits) {
  TMV_Draw d(*p_, loc_);
  MvDrawView(p_->DialogSettings).SetDigits(8);
  MvDrawView(p_->DialogSettings).SetCharSize(10);
  d.show();
  EXPECT_TRUE(d.FrameMeshBox->isChecked());
  d.Edit1->setText(QString());
  d.ItemBoxes()[19]->click();  // 面積
  EXPECT_EQ(d.Layout().slotTable[19].on, 1);
  d.close();
  EXPECT_EQ(MvDrawView(p_->DialogSettings).Digits(), 8);
  EXPECT_EQ(MvDrawView(p_->DialogSettings).ItemState(19), 1);
}

TEST(VolumeDrawingMenu, OpenedFromTheMenuAndKeptWithTheWindow) {
  brasko_test::TempFolder folder;
  platform_test::PlatformDoubles doubles;
  Project q;
  DefaultConditions(q);
  ASSERT_EQ(WriteDataFile(q, folder / "pirndata.ini"), 0);
  auto w = std::make_unique<TFrm_Menu>(folder.path());
  brasko_test::PutListBlock(w->project(), 1, 0, {1, 1, 2, 2}, {{1, 1.0}}, {{1, 1.0}}, {{1, 1.0}});
  brasko_test::PutListMesh(w->project(), 1, 1, 0, {{1, 1.0}}, {{1, 1.0}}, {{1, 1.0}});
  w->UpdateMenuStates();
  auto openAndRun = [&](const char* item, auto* tag, const std::function<void(VolumeDrawingDialog&)>& fn) {
    using Dialog = std::remove_pointer_t<decltype(tag)>;
    bool ran = false;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr) << item;
      ran = true;
      fn(*d);
      if (d->isVisible()) d->Button4->click();
    });
    ASSERT_TRUE(w->IsCommandEnabled(item)) << item;
    w->Action(item)->trigger();
    EXPECT_TRUE(ran) << item;
  };
  // 工区境界 is not stored but keeps its state between showings.
  openAndRun(kMnu_ZSetB, static_cast<TBV_Draw*>(nullptr), [](VolumeDrawingDialog& d) {
    EXPECT_FALSE(d.SectionBox->isChecked());
    d.SectionBox->setChecked(true);
  });
  openAndRun(kMnu_ZSetB, static_cast<TBV_Draw*>(nullptr),
             [](VolumeDrawingDialog& d) { EXPECT_TRUE(d.SectionBox->isChecked()); });
  // 作図 without a frame: the message, nothing run.
  openAndRun(kK8, static_cast<TMV_Draw*>(nullptr), [&](VolumeDrawingDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("メッシュ土量図"));
    doubles.messages.Expect(platform::MsgResult::Ok, kNoFrameMessage, platform::kCaptionError);
    d.Button3->click();
    EXPECT_TRUE(doubles.runner.runs().empty());
  });
  w.reset();
}

}  // namespace
}  // namespace brasko
