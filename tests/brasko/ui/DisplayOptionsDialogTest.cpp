// TFrm_DspOp on real widgets: opened from 表示 > ｵﾌﾟｼｮﾝ, it shows the stored
// display state, OK stores and applies what changed (menu check, section
// box, redraw), an untouched OK and Cancel change nothing.
#include "brasko/ui/DisplayOptionsDialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractButton>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "brasko/app/CommandIds.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/Project.h"
#include "brasko/ui/MainWindow.h"
#include "support/FileTestSupport.h"
#include "support/MainWindowStart.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

using platform::MsgResult;

// A click on the box or the circle of a check box or radio button (its
// middle may lie past its caption).
void ClickBox(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

struct DspOpFixture : ::testing::Test {
  brasko_test::TempFolder folder;
  platform_test::PlatformDoubles doubles;
  std::unique_ptr<TFrm_Menu> w;

  void SetUp() override { w = brasko_test::StartWithTemplate(folder); }
  void TearDown() override { w.reset(); }

  Project& p() { return w->project(); }
  void MarkPicture() { w->Image1->canvas().SetPixel(3, 3, kMark); }
  bool Redrawn() const { return w->Image1->canvas().Pixel(3, 3) != kMark; }
  static constexpr platform::TColor kMark = 0x123456;

  // Opens the dialog from its menu item and runs `fn` on it while it is up.
  void Open(const std::function<void(TFrm_DspOp&)>& fn) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<TFrm_DspOp*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr) << "the options dialog is not up";
      QApplication::setActiveWindow(d);
      EXPECT_TRUE(QTest::qWaitForWindowActive(d));
      ran = true;
      fn(*d);
      if (d->isVisible()) d->reject();
    });
    ASSERT_TRUE(w->IsCommandEnabled(kMnu_DspOp));
    w->Action(kMnu_DspOp)->trigger();
    EXPECT_TRUE(ran);
  }
};

TEST_F(DspOpFixture, ShowsTheStoredStateInJapanese) {
  p().ViewState.ViewScale = 2.5;
  p().ViewState.ShowPointNumbers = 1;
  p().ViewState.ShowDetourPoints = 1;
  p().ViewState.ShowFrames = 0;
  w->SetDisplayMode(kShowAutoHaul);
  Open([&](TFrm_DspOp& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("表示条件（ｵﾌﾟｼｮﾝ）"));
    EXPECT_EQ(d.Rdo_SyuruiItems[8]->text(), QStringLiteral("ﾌﾞﾛｯｸ間自動運土"));
    EXPECT_EQ(d.Lbl_Scl->text(), QStringLiteral("表示ｽｹｰﾙ(m/pixel)"));
    EXPECT_EQ(d.Btn_Cancel->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    EXPECT_EQ(d.LayerIndex(), 8);
    EXPECT_EQ(d.Edt_Scl->text(), QStringLiteral("2.50"));
    EXPECT_EQ(d.TrackBar1->value(), 39);
    EXPECT_EQ(d.Cbo_KoukuNo->currentText(), QStringLiteral("全体"));
    EXPECT_TRUE(d.Chk_PntDsp->isChecked());
    EXPECT_TRUE(d.Chk_Ukai->isChecked());
    EXPECT_FALSE(d.Chk_DrwF->isChecked());
    EXPECT_FALSE(d.Cbo_GroupNo->isVisible());
    // The slider writes the scale; the box moves the slider.
    d.TrackBar1->setValue(-100);
    EXPECT_EQ(d.Edt_Scl->text(), QStringLiteral("0.10"));
    d.Edt_Scl->setText(QStringLiteral("10"));
    EXPECT_EQ(d.TrackBar1->value(), 100);
    // The manual-haul layer without sections offers the groups.
    ClickBox(d.Rdo_SyuruiItems[7]);
    EXPECT_TRUE(d.Cbo_GroupNo->isVisible());
  });
  EXPECT_EQ(p().ViewState.ViewScale, 2.5);
  EXPECT_EQ(p().ModifiedFlag, 0);
}

// Layer, scale typed and Return pressed in the scale box: stored, the menu
// check and the section box follow, and the view is redrawn once.
TEST_F(DspOpFixture, OkStoresAppliesAndRedraws) {
  p().ViewState.ViewScale = 1.0;
  p().ViewState.ShowFrames = 0;
  MarkPicture();
  Open([&](TFrm_DspOp& d) {
    ClickBox(d.Rdo_SyuruiItems[9]);
    ClickBox(d.Chk_DrwF);
    d.Edt_Scl->setFocus(Qt::OtherFocusReason);
    d.Edt_Scl->selectAll();
    QTest::keyClicks(d.Edt_Scl, "3.14159");
    QTest::keyClick(d.Edt_Scl, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
  });
  EXPECT_EQ(p().ViewState.ViewScale, 3.14);
  EXPECT_EQ(p().ContourMapShown, 1);
  EXPECT_EQ(p().ViewState.ShowFrames, 1);
  EXPECT_EQ(p().ModifiedFlag, 1);
  EXPECT_TRUE(w->Action(kMnu_DspC)->isChecked());
  EXPECT_FALSE(w->Action(kMnu_DspK)->isChecked());
  EXPECT_FALSE(w->Cbo_KoukuNo->isVisibleTo(w.get()));
  EXPECT_TRUE(Redrawn());
}

TEST_F(DspOpFixture, UntouchedOkNeitherRedrawsNorMarksTheProject) {
  p().ViewState.ViewScale = 0.3456;
  MarkPicture();
  Open([&](TFrm_DspOp& d) {
    EXPECT_EQ(d.Edt_Scl->text(), QStringLiteral("0.35"));
    d.Edt_Scl->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(d.Btn_Ok, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
  });
  EXPECT_EQ(p().ViewState.ViewScale, 0.3456);
  EXPECT_EQ(p().ModifiedFlag, 0);
  EXPECT_FALSE(Redrawn());
}

TEST_F(DspOpFixture, CancelLeavesAFineScaleAlone) {
  p().ViewState.ViewScale = 0.05;
  Open([&](TFrm_DspOp& d) {
    EXPECT_EQ(d.Edt_Scl->text(), QStringLiteral("0.10"));
    ClickBox(d.Rdo_SyuruiItems[3]);
    QTest::mouseClick(d.Btn_Cancel, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Rejected);
  });
  EXPECT_EQ(p().ViewState.ViewScale, 0.05);
  EXPECT_EQ(p().ViewState.LayerFlags[kLayerGridPoints], 1);
  EXPECT_EQ(p().ModifiedFlag, 0);
}

// Leaving the scale box clamps with the range message; a text that is no
// number is refused there and by OK.
TEST_F(DspOpFixture, ScaleBoxRefusesWhatIsOutOfRangeOrNoNumber) {
  p().ViewState.ViewScale = 1.0;
  Open([&](TFrm_DspOp& d) {
    d.Edt_Scl->setFocus(Qt::OtherFocusReason);
    d.Edt_Scl->selectAll();
    QTest::keyClicks(d.Edt_Scl, "500");
    doubles.messages.Expect(MsgResult::Ok, kViewScaleRangeMessage, "ｴﾗｰ");
    QTest::keyClick(d.Edt_Scl, Qt::Key_Tab);
    EXPECT_EQ(d.Edt_Scl->text(), QStringLiteral("100.00"));
    EXPECT_EQ(d.TrackBar1->value(), 200);

    d.Edt_Scl->setFocus(Qt::OtherFocusReason);
    d.Edt_Scl->selectAll();
    QTest::keyClicks(d.Edt_Scl, "abc");
    doubles.messages.Expect(MsgResult::Ok, kViewScaleRangeMessage, "ｴﾗｰ");
    QTest::keyClick(d.Edt_Scl, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.Edt_Scl->hasFocus());
  });
  EXPECT_EQ(p().ViewState.ViewScale, 1.0);
  EXPECT_EQ(p().ModifiedFlag, 0);
}

// With sections the groups are offered for a registered section only, and
// choosing another section lists that section's groups.
TEST_F(DspOpFixture, GroupsFollowTheSectionChosen) {
  Project& q = p();
  for (int32_t n : {1, 2}) q.SectionTable[q.SectionCount++].SectionNumber = n;
  for (auto [section, group] : {std::pair{1, 2}, {1, 10}, {2, 5}}) {
    ManualHaulRecord r;
    r.Section = section;
    r.Group = group;
    r.SourceIndex = -1;
    q.ManualHaulTable[static_cast<std::size_t>(q.ManualHaulCount++)] = r;
  }
  q.ViewState.DisplayHaulGroup = 2;
  w->RebuildSectionBox(RebuildSectionBox(q));
  w->SetDisplayMode(kShowManualHaul);
  Open([&](TFrm_DspOp& d) {
    EXPECT_EQ(d.Cbo_KoukuNo->count(), 3);
    EXPECT_FALSE(d.Cbo_GroupNo->isVisible());  // 全体
    d.Cbo_KoukuNo->setFocus(Qt::OtherFocusReason);
    d.Cbo_KoukuNo->setCurrentIndex(1);
    QTest::keyClick(d.Cbo_KoukuNo, Qt::Key_Tab);
    ASSERT_TRUE(d.Cbo_GroupNo->isVisible());
    ASSERT_EQ(d.Cbo_GroupNo->count(), 2);
    EXPECT_EQ(d.Cbo_GroupNo->itemText(0), QStringLiteral("10"));
    EXPECT_EQ(d.Cbo_GroupNo->itemText(1), QStringLiteral("2"));
    d.Cbo_GroupNo->setEditText(QStringLiteral(" 10 "));
    QTest::mouseClick(d.Btn_Ok, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
  });
  EXPECT_EQ(q.ViewState.DisplaySection, 1);
  EXPECT_EQ(q.ViewState.DisplayHaulGroup, 10);
  EXPECT_EQ(w->Cbo_KoukuNo->currentIndex(), 1);
  EXPECT_EQ(q.ModifiedFlag, 1);
}

}  // namespace
}  // namespace brasko
