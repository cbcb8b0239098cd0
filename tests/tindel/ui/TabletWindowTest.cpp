// The tablet's dialogs and commands through the main window offscreen, with
// a scripted serial line in place of the tablet.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "support/ScriptedSerialLine.h"
#include "support/WhenModal.h"
#include "tindel/core/SectionCheckFixtures.h"
#include "tindel/core/TabletForms.h"
#include "tindel/core/TabletReading.h"
#include "tindel/ui/EditorDialogFixture.h"
#include "tindel/ui/TabletCornerDialog.h"
#include "tindel/ui/TabletSettingsDialog.h"

namespace tindel {
namespace {

using platform::MsgResult;
using platform_test::WhenModal;

// The fixture stores and loads one section "A" and then resets DocumentModified, so each test sees
// only its own changes.
class TabletWindowTest : public testing::EditorDialogFixture {
 protected:
  void SetUp() override {
    EditorDialogFixture::SetUp();
    testing::Stack(doc(), "A", 0);
    testing::Store(doc());
    doc().SectionList.CurrentSectionIndex = 0;
    doc().LoadWorkingSection(0);
    doc().DocumentModified = 0;
  }
  // The boxes are read in the order of TabletSettings' fields: ComboBox6 holds the model,
  // ComboBox1 to ComboBox5 hold port to stop bits, and ComboBox7 holds the handshake.
  std::vector<int> Boxes(TRS_Frm* d) {
    std::vector<int> out;
    for (QComboBox* b : {d->ComboBox6, d->ComboBox1, d->ComboBox2, d->ComboBox3, d->ComboBox4, d->ComboBox5,
                         d->ComboBox7})
      out.push_back(b->currentIndex());
    return out;
  }
  // Records each serial line the window opens; Count, Line(i).written, Receive and open are what
  // the tests read and drive.
  platform_test::SerialBench bench_;
};

TEST_F(TabletWindowTest, SettingsDialogShowsStoresAndCancels) {
  // Model, port, speed, parity, data bits, stop bits, handshake.
  const TabletSettings stored{2, 3, 7, 1, 3, 2, 1};
  doc().Tablet = stored;
  ASSERT_TRUE(window_->IsCommandEnabled("TabSet"));

  // Cancel after changes keeps everything.
  WhenModal<TRS_Frm>([&](TRS_Frm* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("RS232Cの設定"));
    EXPECT_EQ(Boxes(d), (std::vector<int>{2, 3, 7, 1, 3, 2, 1}));
    d->ComboBox2->setCurrentIndex(0);
    // Button2 cancels after ComboBox2 has changed, so the stored settings and DocumentModified
    // must stay as they were.
    d->Button2->click();
  });
  window_->Action("TabSet")->trigger();
  EXPECT_EQ(doc().Tablet, stored);
  EXPECT_EQ(doc().DocumentModified, 0);

  // 登録 stores every box.
  WhenModal<TRS_Frm>([&](TRS_Frm* d) {
    d->ComboBox6->setCurrentIndex(0);
    d->ComboBox1->setCurrentIndex(1);
    d->ComboBox2->setCurrentIndex(5);
    d->ComboBox3->setCurrentIndex(0);
    d->ComboBox4->setCurrentIndex(4);
    d->ComboBox5->setCurrentIndex(0);
    d->ComboBox7->setCurrentIndex(2);
    // Button1 is 登録 and stores every box's index.
    d->Button1->click();
  });
  window_->Action("TabSet")->trigger();
  EXPECT_EQ(doc().Tablet, (TabletSettings{0, 1, 5, 0, 4, 0, 2}));
  EXPECT_EQ(doc().DocumentModified, 1);
  // Indices speed 5, parity 0, data bits 4 and stop bits 0 give "9600,N,8,1".
  EXPECT_EQ(TabletSettingsString(doc().Tablet), "9600,N,8,1");
}

TEST_F(TabletWindowTest, SettingsDialogRefusesWhatTheLineCannotDo) {
  const TabletSettings stored = doc().Tablet;
  struct Case {
    int dataBits, stopBits;
    const char* says;
  };
  // Data bits index 0 is refused with a データ長 message, and stop bits index 1 (1.5) with data bits
  // index 4 is refused with a 1.5 message.
  for (const Case& c : {Case{0, 0, "データ長"}, Case{4, 1, "1.5"}}) {
    WhenModal<TRS_Frm>([&](TRS_Frm* d) {
      d->ComboBox4->setCurrentIndex(c.dataBits);
      d->ComboBox5->setCurrentIndex(c.stopBits);
      // The message is scripted before 登録 because the refusal is shown during the click.
      messages_.Expect(MsgResult::Ok, c.says, "エラー");
      d->Button1->click();
      EXPECT_TRUE(d->isVisible());  // the dialog stays
      d->Button2->click();
    });
    window_->Action("TabSet")->trigger();
    EXPECT_EQ(doc().Tablet, stored);
    EXPECT_EQ(doc().DocumentModified, 0);
  }
}

TEST_F(TabletWindowTest, CornerDialogReadsCornersFromTheTabletAndStores) {
  // TRead enters tablet reading mode; Tab4Ten then opens the corner dialog.
  window_->Action("TRead")->trigger();
  ASSERT_EQ(window_->editor().UiMode, kUiTabletReading);
  WhenModal<THosei_Frm>([&](THosei_Frm* d) {
    // Edit1 and Edit2 hold H-Min and H-Max, Edit3 and Edit4 hold the L range, and Edit5 to Edit8
    // show the four corner readings.
    EXPECT_EQ(d->Edit1->text(), QStringLiteral("100.000"));
    EXPECT_EQ(d->Edit2->text(), QStringLiteral("150.000"));
    EXPECT_EQ(d->Edit3->text(), QStringLiteral("-100.000"));
    EXPECT_EQ(d->Edit4->text(), QStringLiteral("100.000"));
    EXPECT_EQ(d->Edit5->text(), QStringLiteral("X=00000 Y=00000"));
    EXPECT_EQ(d->Edit8->text(), QStringLiteral("X=00000 Y=00100"));
    // The dialog's own port is open and the tablet started.
    ASSERT_EQ(bench_.Count(), 1u);
    EXPECT_EQ(bench_.Line(0).written, "P");
    // Four records ending in CR alone, each with code 1, fill the four corners in order; Edit7
    // shows the third.
    bench_.Line(0).Receive("01000,01000,1\r05000,01400,1\r04800,04200,1\r00900,03900,1\r");
    EXPECT_EQ(d->Edit7->text(), QStringLiteral("X=04800 Y=04200"));
    d->Edit3->setText("-25");
    d->Edit4->setFocus();
    d->Edit4->setText("25.5");
    // Edit4 still has focus when 登録 is clicked, so its exit runs first and LMax becomes 25.5.
    d->Button1->click();  // the focused field's exit runs first
    EXPECT_FALSE(d->isVisible());
  });
  window_->Action("Tab4Ten")->trigger();
  // Closing the dialog sends "S", closes the line and leaves the tablet idle.
  EXPECT_EQ(bench_.Line(0).written, "PS");
  EXPECT_FALSE(bench_.Line(0).open);
  EXPECT_EQ(window_->tablet().TabletState, kTabletIdle);
  const FourPointCorrection& c = doc().FourPoint;
  EXPECT_EQ(c.LMin, -25.0);
  EXPECT_EQ(c.LMax, 25.5);
  EXPECT_EQ(CorrectionCorner(c, 2), (TabletPoint{5000, 1400}));
  EXPECT_EQ(CorrectionCorner(c, 4), (TabletPoint{900, 3900}));
  // The correction is stored but the document is not marked modified.
  EXPECT_EQ(doc().DocumentModified, 0);  // the correction is not saved
}

TEST_F(TabletWindowTest, CornerDialogRefusesBadInputAndCancelKeepsTheCorrection) {
  window_->Action("TRead")->trigger();
  const FourPointCorrection before = doc().FourPoint;
  WhenModal<THosei_Frm>([&](THosei_Frm* d) {
    // The same point read for every corner: no area to correct with.
    bench_.Line(0).Receive("00050,00050,1\r00050,00050,1\r00050,00050,1\r00050,00050,1\r");
    messages_.Expect(MsgResult::Ok, "４点の読み取り値が正しくありません", "エラー");
    d->Button1->click();
    EXPECT_TRUE(d->isVisible());
    // A range that is not a number.
    bench_.Line(0).Receive("00000,00000,1\r00100,00000,1\r00100,00100,1\r00000,00100,1\r");
    d->Edit1->setText("abc");
    d->Edit1->setFocus();
    messages_.Expect(MsgResult::Ok, "H-Minに数値を入力してください", "エラー");
    d->Button1->click();
    EXPECT_TRUE(d->isVisible());
    // 取り消し still closes the dialog and its line, and keeps the earlier correction.
    d->Button2->click();
  });
  window_->Action("Tab4Ten")->trigger();
  EXPECT_EQ(doc().FourPoint, before);
  EXPECT_FALSE(bench_.Line(0).open);
}

// A range field holding what its exit refuses never holds the user in the
// dialog: 取り消し (clicked), Esc and the close box leave without another
// message, and the correction stays as it was.
TEST_F(TabletWindowTest, CornerDialogIsLeftWhateverARangeFieldHolds) {
  window_->Action("TRead")->trigger();
  const FourPointCorrection before = doc().FourPoint;
  enum class Leave { kClickCancel, kEsc, kCloseBox };
  for (Leave leave : {Leave::kClickCancel, Leave::kEsc, Leave::kCloseBox}) {
    for (bool refusedFirst : {true, false}) {
      // The trace number 0 to 5 names the way of leaving and whether Tab was refused first.
      SCOPED_TRACE(static_cast<int>(leave) * 2 + refusedFirst);
      bool ran = false, left = false;
      const std::size_t shownBefore = messages_.shown().size();
      WhenModal<THosei_Frm>([&](THosei_Frm* d) {
        ran = true;
        QApplication::setActiveWindow(d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        d->Edit2->setFocus(Qt::OtherFocusReason);
        d->Edit2->selectAll();
        // "x9" is not a number, so Tab shows the H-Max message and the focus stays in Edit2.
        QTest::keyClicks(d->Edit2, "x9");
        if (refusedFirst) {
          messages_.Expect(MsgResult::Ok, "H-Maxに数値を入力してください", "エラー");
          QTest::keyClick(d->Edit2, Qt::Key_Tab);
          ASSERT_TRUE(d->Edit2->hasFocus());
        }
        switch (leave) {
          case Leave::kClickCancel:
            QTest::mouseClick(d->Button2, Qt::LeftButton);
            break;
          case Leave::kEsc:
            QTest::keyClick(d->Edit2, Qt::Key_Escape);
            break;
          case Leave::kCloseBox:
            d->close();
            break;
        }
        left = !d->isVisible();
        // A dialog still open is rejected so the loop goes on instead of blocking in the modal
        // dialog.
        if (!left) d->reject();
      });
      window_->Action("Tab4Ten")->trigger();
      EXPECT_TRUE(ran);
      EXPECT_TRUE(left);
      // Only the refusal triggered by Tab counts; leaving the dialog adds no message.
      EXPECT_EQ(messages_.shown().size() - shownBefore, refusedFirst ? 1u : 0u);
      EXPECT_EQ(doc().FourPoint, before);
    }
  }
}

TEST_F(TabletWindowTest, AReadingThroughTheMenusEndsInTheSection) {
  // Without a section the mode does not begin.
  doc().SectionList.CurrentSectionIndex = -1;
  window_->Action("TRead")->trigger();
  EXPECT_EQ(window_->editor().UiMode, kUiNormal);
  doc().SectionList.CurrentSectionIndex = 0;

  window_->Action("TRead")->trigger();
  EXPECT_EQ(window_->editor().UiMode, kUiTabletReading);
  EXPECT_TRUE(window_->Menu("TabEdit")->menuAction()->isVisible());
  // The layer is chosen before TabRead; the box is disabled while the tablet reads and enabled
  // again once the reading ends.
  window_->ComboBox_Ds->setCurrentIndex(kGroundLine);
  window_->Action("TabRead")->trigger();
  ASSERT_EQ(bench_.Count(), 1u);
  EXPECT_FALSE(window_->ComboBox_Ds->isEnabled());
  // ４点補正 is refused while the tablet reads.
  messages_.Expect(MsgResult::Ok, "読み取り中は４点補正できません");
  window_->Action("Tab4Ten")->trigger();

  // Default correction: X 45 is L -10, X 55 is L 10, between the ground's
  // points at -20 and 20.
  messages_.Expect(MsgResult::Yes, kAskAcceptTabletPoints);
  // X 45 and X 55 give L -10 and L 10 with the default correction; code 2 ends the reading, and
  // answering Yes adds both points, which gives four ground points with L -10 at index 1.
  bench_.Line(0).Receive("00045,00050,1\r00055,00050,1\r00000,00000,2\r");
  EXPECT_TRUE(window_->ComboBox_Ds->isEnabled());
  ASSERT_EQ(doc().WorkingSection.Lines[kGroundLine].Count(), 4);
  EXPECT_EQ(doc().WorkingSection.Lines[kGroundLine][1].L, -10.0);

  messages_.Expect(MsgResult::Yes, kAskKeepTabletEdits);
  // Ending the mode and keeping the edits stores the working copy into section 0 and marks the
  // document modified.
  window_->Action("TabEnd")->trigger();
  EXPECT_EQ(window_->editor().UiMode, kUiNormal);
  EXPECT_EQ(doc().Section(0)->Lines[kGroundLine].Count(), 4);
  EXPECT_EQ(doc().DocumentModified, 1);
}

}  // namespace
}  // namespace tindel
