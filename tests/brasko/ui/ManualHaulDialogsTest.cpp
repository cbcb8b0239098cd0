// The manual-haul forms offscreen: TFrm_UndSA (rows, refusals, a cancelled
// correction), TFrm_CalSC (group list, group and layer refusals) and
// TFrm_UndSD (list and deletion), and the menu items that open them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <cstring>
#include <memory>

#include "brasko/app/CommandIds.h"
#include "brasko/app/ManualHaulPick.h"
#include "brasko/app/PlanView.h"
#include "brasko/app/ManualHaulEntry.h"
#include "brasko/app/RecordPicks.h"
#include "brasko/calc/ManualHaul.h"
#include "brasko/calc/ManualHaulGroups.h"
#include "brasko/model/Tables.h"
#include "brasko/ui/MainWindow.h"
#include "brasko/ui/ManualHaulDeleteDialog.h"
#include "brasko/ui/ManualHaulEntryDialog.h"
#include "brasko/ui/ManualHaulGroupDialog.h"
#include "platform/qt/RadioGroup.h"
#include "support/FileTestSupport.h"
#include "support/MainWindowStart.h"
#include "support/ManualHaulInvariant.h"
#include "support/PlatformDoubles.h"
#include "support/WhenModal.h"

namespace {

using namespace brasko;
using platform::MsgResult;
using platform_test::WhenModal;

// Each test starts from the invariant fixture's project with one section, a cut block holding 60
// of sand and 40 of soft rock I, a fill block holding 500 of fill, and a carry-in of 30. `editor`
// is handed to TFrm_UndSA, and `doubles` checks each expected message box.
class ManualHaulDialogsTest : public brasko_test::ManualHaulInvariantFixture {
 protected:
  void SetUp() override {
    ManualHaulInvariantFixture::SetUp();
    Section(0, 1);
    // Section and haul group 1 are displayed, so the records that Picked and Laid place in group 1
    // fall in the shown group by default.
    p->ViewState.DisplaySection = 1;
    p->ViewState.DisplayHaulGroup = 1;
    Block(1, {{kSand, 60}, {kSoftRock1, 40}}, {}, 0, 0, 0, 0, 0, 0);
    Block(1, {}, {{kFill, 500}}, 100, 0, 0, 100, 0, 0);
    CarryIn(1, 30, -50, 0);
  }

  // A new record as the pick handler appends it; its slot.
  int Picked(int sourceKind, int source, int group = 1) {
    ManualHaulRecord m;
    m.SourceKind = sourceKind, m.SourceIndex = source;
    m.SinkKind = kBlockNode, m.SinkIndex = 1;
    m.Section = 1, m.Group = group, m.Order = NextManualHaulOrder(*p, 1, group);
    m.SinkX = 100;
    // A slot of -1 makes PutManualHaul append. The returned slot is what the tests keep in
    // editor.SelectedIndex.
    return PutManualHaul(*p, -1, m);
  }
  // A haul laid down through the entry logic with `sand` in layer 1.
  int Laid(double sand, int group = 1) {
    const int k = Picked(kBlockNode, 0, group);
    ManualHaulEntry e;
    EXPECT_EQ(BeginManualHaulEntry(*p, k, 0, e), 0);
    // Layers run from 1 to 13 here, while the dialog's row arrays start at 0. Only layer 1 gets
    // the volume, as std::to_string text such as "10.000000"; every other layer gets "0".
    for (int n = 1; n <= 13; ++n) ChangeHaulLayerText(*p, e, n, n == 1 ? std::to_string(sand) : "0");
    // FinishManualHaulEntry must return 1, and CloseManualHaulEntry follows before the record is
    // reordered.
    EXPECT_EQ(FinishManualHaulEntry(*p, e), 1);
    CloseManualHaulEntry(*p, e);
    // The slot returned here, not k, is the one handed back, because putting the record into order
    // may move it.
    return MoveManualHaulIntoOrder(*p, k);
  }
  static void Leave(QLineEdit* edit) {
    // A FocusOut is sent directly so each edit's leave handling runs without real window focus,
    // which an offscreen run cannot give.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
  }

  EditorState editor;
  platform_test::PlatformDoubles doubles;
};

TEST_F(ManualHaulDialogsTest, EntryShowsTheLayerRowsAndTheProposal) {
  editor.SelectedIndex = Picked(kBlockNode, 0);
  editor.EditSubMode = 0;
  TFrm_UndSA d(*p, editor);
  // FormShow must succeed before anything is read from the rows.
  ASSERT_TRUE(d.FormShow());
  d.show();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("切土ﾌﾞﾛｯｸからの運土"));
  EXPECT_EQ(d.Grp_C->title(), QStringLiteral("切土ﾌﾞﾛｯｸ"));
  EXPECT_EQ(d.Grp_B->title(), QStringLiteral("盛土ﾌﾞﾛｯｸ"));
  EXPECT_EQ(d.LayerLabel[1]->text(), QStringLiteral("軟 岩 Ⅰ"));
  EXPECT_EQ(d.LayerLabel[12]->objectName(), QStringLiteral("Lbl_Kozo"));
  // The available row shows the 60 of sand and the proposal row shows the 40 of soft rock I.
  // Edt_CV is their total, 60 + 40 = 100.
  EXPECT_EQ(d.Edt_HG[0]->text(), QStringLiteral("60.00"));
  EXPECT_EQ(d.Edt_HU[1]->text(), QStringLiteral("40.00"));
  EXPECT_EQ(d.Edt_CV->text(), QStringLiteral("100.00"));
  // A layer typed: the total follows; leaving it lowers it to what the layer holds.
  d.Edt_HU[0]->setText(QStringLiteral("70"));
  // Typing 70 in row 0 makes the total 70 + 40 = 110 at once, before any range check.
  EXPECT_EQ(d.Edt_CV->text(), QStringLiteral("110.00"));
  Leave(d.Edt_HU[0]);
  // Leaving the edit clamps 70 to the 60 that layer holds, so the total returns to 100.
  EXPECT_EQ(d.Edt_HU[0]->text(), QStringLiteral("60.00"));
  EXPECT_EQ(d.Edt_CV->text(), QStringLiteral("100.00"));
  d.Btn_Cancel->click();
  // Cancel lays nothing down: the block's remaining sand is still 60.
  EXPECT_EQ(p->BlockRemainingTable[0].Volume[kSand], 60);
}

TEST_F(ManualHaulDialogsTest, ACarryInSourceShowsOnlyTheFirstRow) {
  editor.SelectedIndex = Picked(kCarryInNode, 0);
  TFrm_UndSA d(*p, editor);
  ASSERT_TRUE(d.FormShow());
  EXPECT_FALSE(d.Edt_CV->isEnabled());
  // isVisibleTo(&d) is used because the dialog itself is never shown, so isVisible would be false
  // for every child.
  EXPECT_FALSE(d.Btn_Cal->isVisibleTo(&d));
  EXPECT_TRUE(d.Edt_HU[0]->isVisibleTo(&d));
  for (int i = 1; i < TFrm_UndSA::kRows; ++i) EXPECT_FALSE(d.Edt_HU[i]->isVisibleTo(&d)) << i;
  EXPECT_EQ(d.Edt_HU[0]->text(), QStringLiteral("30.00"));
  d.Btn_Cancel->click();
}

TEST_F(ManualHaulDialogsTest, BadLayerValuesAreRefusedWithTheirMessage) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"-5", kHaulVolumeNegativeMessage},
      {"abc", kHaulVolumeNotNumberMessage},
      {"1e", kHaulVolumeNotNumberMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case picks a fresh record and deletes it again at the end, so the three passes never
    // share a slot.
    editor.SelectedIndex = Picked(kBlockNode, 0);
    TFrm_UndSA d(*p, editor);
    ASSERT_TRUE(d.FormShow());
    d.Edt_HU[1]->setText(QString::fromUtf8(c.text));
    doubles.messages.Expect(MsgResult::Ok, c.message, platform::kCaptionError);
    // A refused OK shows the error, leaves the dialog result at Rejected and DialogAccepted at 0,
    // and takes no sand from the block.
    d.Btn_Ok->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(editor.DialogAccepted, 0);
    EXPECT_EQ(p->BlockRemainingTable[0].Volume[kSand], 60);
    d.Btn_Cancel->click();
    DeleteManualHaul(*p, editor.SelectedIndex);
  }
  // Three refusals plus the deletions leave the project unmodified.
  EXPECT_EQ(p->ModifiedFlag, 0);
}

TEST_F(ManualHaulDialogsTest, OkLaysTheHaulDownAndACancelledCorrectionPutsItBackExactly) {
  editor.SelectedIndex = Picked(kBlockNode, 0);
  // A nonzero automatic-haul count is set so the test can show that a laid manual haul clears it.
  p->AutoHaulCount = 3;
  {
    TFrm_UndSA d(*p, editor);
    ASSERT_TRUE(d.FormShow());
    d.Edt_HU[0]->setText(QStringLiteral("12.5"));
    d.Edt_HU[1]->setText(QStringLiteral("0"));
    d.Btn_Ok->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  EXPECT_EQ(editor.DialogAccepted, 1);
  EXPECT_EQ(p->AutoHaulCount, 0);
  EXPECT_EQ(p->ManualHaulTable[0].Volume, 12.5);
  // 12.5 of sand is laid from layer 0 and 0 from layer 1, so the remaining sand is 60 - 12.5 =
  // 47.5.
  EXPECT_EQ(p->BlockRemainingTable[0].Volume[kSand], 47.5);
  const ManualHaulRecord before = p->ManualHaulTable[0];
  const BlockRecord source = p->BlockRemainingTable[0], sink = p->BlockRemainingTable[1];

  // Sub-mode 1 opens the existing record for correction instead of as a new entry.
  editor.EditSubMode = 1;
  {
    TFrm_UndSA d(*p, editor);
    ASSERT_TRUE(d.FormShow());
    // Only 47.5 remains, but the haul's own 12.5 is counted back, so the available figure is
    // 60.00.
    EXPECT_EQ(d.Edt_HG[0]->text(), QStringLiteral("60.00"));  // its own volume is shown as there
    d.Edt_HU[0]->setText(QStringLiteral("30"));
    d.Btn_Cancel->click();
  }
  // memcmp compares the records byte for byte, so a cancelled correction must restore every field,
  // not only the volumes.
  EXPECT_EQ(std::memcmp(&p->ManualHaulTable[0], &before, sizeof before), 0);
  EXPECT_EQ(std::memcmp(&p->BlockRemainingTable[0], &source, sizeof source), 0);
  EXPECT_EQ(std::memcmp(&p->BlockRemainingTable[1], &sink, sizeof sink), 0);
  ExpectInvariant("cancelled correction");
}

TEST_F(ManualHaulDialogsTest, AHaulWhoseEndsAreGoneIsRefusedBeforeTheDialogOpens) {
  editor.SelectedIndex = Laid(10);
  editor.EditSubMode = 1;
  // Cutting BlockCount to 1 drops block 1, the haul's sink.
  p->BlockCount = 1;  // the sink block is gone
  // The message is expected before Run, because Run shows it and returns kDialogCancel without
  // ever making the dialog visible.
  doubles.messages.Expect(MsgResult::Ok, kHaulEndsGoneMessage, platform::kCaptionError);
  TFrm_UndSA d(*p, editor);
  EXPECT_EQ(d.Run(), kDialogCancel);
  EXPECT_FALSE(d.isVisible());
}

TEST_F(ManualHaulDialogsTest, GroupDialogListsTheGroupsAndRefusesAGroupBelowOne) {
  for (int g : {1, 2, 10}) Laid(1, g);
  TFrm_CalSC d(*p);
  int redraws = 0;
  d.SetRedrawPlanView([&] { ++redraws; });
  d.show();
  QStringList items;
  for (int i = 0; i < d.Cbo_GroupNo->count(); ++i) items << d.Cbo_GroupNo->itemText(i);
  // The combo lists the groups as text in sorted order, so "10" comes before "2". The current item
  // is the displayed group.
  EXPECT_EQ(items, (QStringList{"1", "10", "2"}));
  EXPECT_EQ(d.Cbo_GroupNo->currentText(), QStringLiteral("1"));

  struct Case {
    const char* text;
    bool enter;  // Return in the box, else OK clicked
  };
  // Zero, a negative number, a non-number and a padded zero are each refused with the same
  // message. The cases alternate between Return in the box and a click on OK.
  for (const Case& c : {Case{"0", true}, Case{"-3", false}, Case{"x", true}, Case{" 0 ", false}}) {
    SCOPED_TRACE(c.text);
    const size_t shown = doubles.messages.shown().size();
    d.Cbo_GroupNo->setEditText(QString::fromUtf8(c.text));
    doubles.messages.Expect(MsgResult::Ok, kHaulGroupPositiveMessage, platform::kCaptionError);
    if (c.enter) {
      d.Cbo_GroupNo->setFocus();
      QTest::keyClick(d.Cbo_GroupNo->lineEdit(), Qt::Key_Return);
    } else {
      d.Btn_Ok->setFocus();
      d.Btn_Ok->click();
    }
    // Each refusal shows exactly one message, keeps displayed group 1 and leaves the dialog open.
    EXPECT_EQ(doubles.messages.shown().size(), shown + 1);
    EXPECT_EQ(p->ViewState.DisplayHaulGroup, 1);
    EXPECT_TRUE(d.isVisible());
  }
  EXPECT_EQ(doubles.messages.remaining(), 0u);

  // 土層指定 する with no layer: refused.
  d.Cbo_GroupNo->setEditText(QStringLiteral("2"));
  // Button 1 of Rdo_Shitei turns on layer selection and shows the layer check boxes.
  d.Rdo_Shitei->Button(1)->click();
  EXPECT_TRUE(d.Grp_Dosou->isVisible());
  for (QCheckBox* c : d.Chk_H) c->setChecked(false);
  doubles.messages.Expect(MsgResult::Ok, kHaulLayerRequiredMessage, platform::kCaptionError);
  d.Btn_Ok->click();
  EXPECT_TRUE(d.isVisible());
  // Once layer 1 alone is checked, OK is accepted. It stores group 2 and the layer switches, marks
  // the project modified and redraws the plan view exactly once; the refused OKs never redrew.
  d.Chk_H[1]->setChecked(true);
  d.Btn_Ok->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(p->ViewState.DisplayHaulGroup, 2);
  EXPECT_EQ(p->HaulLayerSelect, 1);
  EXPECT_EQ(p->HaulLayerSwitches[0], 0);
  EXPECT_EQ(p->HaulLayerSwitches[1], 1);
  EXPECT_EQ(p->ModifiedFlag, 1);
  EXPECT_EQ(redraws, 1);
}

TEST_F(ManualHaulDialogsTest, GroupDialogCancelStoresOnlyTheNormalisation) {
  // Item 3 is unused and its switch holds 5, while method 7 is also set, so Cancel's write-back of
  // the corrected values can be seen.
  p->SoilLayers.ItemUsed[3] = 0;
  p->HaulLayerSwitches[2] = 5;
  p->HaulDistributionMethod = 7;
  TFrm_CalSC d(*p);
  d.show();
  d.Cbo_GroupNo->setEditText(QStringLiteral("4"));
  d.Rdo_Houhou->Button(0)->click();
  d.Btn_Cancel->click();
  // The typed group 4 and the radio click are dropped. Only the switch forced back to 0 and the
  // method forced back to 1 are stored, and ModifiedFlag stays 0.
  EXPECT_EQ(p->ViewState.DisplayHaulGroup, 1);
  EXPECT_EQ(p->HaulLayerSwitches[2], 0);
  EXPECT_EQ(p->HaulDistributionMethod, 1);
  EXPECT_EQ(p->ModifiedFlag, 0);
}

TEST_F(ManualHaulDialogsTest, DeletionDialogListsAndRemovesWhatIsChosen) {
  // Two of the four hauls are in group 10, each with 2 of sand in layer 1.
  for (int g : {1, 2, 10, 10}) Laid(2, g);
  p->ViewState.DisplayHaulGroup = 10;
  struct Case {
    int choose;
    int left;
  };
  {
    TFrm_UndSD d(*p);
    d.show();
    QStringList items;
    for (int i = 0; i < d.Cbo_GroupNo->count(); ++i) items << d.Cbo_GroupNo->itemText(i);
    // The two fixed entries come first, then the groups in numeric order, unlike the text order of
    // TFrm_CalSC. Index 4 is the displayed group 10.
    EXPECT_EQ(items, (QStringList{"全工区", "全ｸﾞﾙｰﾌﾟ", "1", "2", "10"}));
    EXPECT_EQ(d.Cbo_GroupNo->currentIndex(), 4);
    // OK on group 10 removes both of its records and leaves 2.
    d.Btn_Ok->click();
  }
  EXPECT_EQ(p->ManualHaulCount, 2);
  ExpectInvariant("group 10");
  {
    TFrm_UndSD d(*p);
    d.show();
    // Index 0, the all-sections entry, removes every remaining record.
    d.Cbo_GroupNo->setCurrentIndex(0);
    d.Btn_Ok->click();
  }
  EXPECT_EQ(p->ManualHaulCount, 0);
  ExpectInvariant("all");
}

TEST_F(ManualHaulDialogsTest, MenuItemsOpenTheGroupAndDeletionDialogs) {
  brasko_test::TempFolder folder;
  std::unique_ptr<TFrm_Menu> w = brasko_test::StartWithTemplate(folder);
  Project& q = w->project();
  // Manual haul is switched on and one record is added so UpdateMenuStates enables both commands.
  q.Calc.ManualHaulOn = 1;
  ManualHaulRecord m;
  m.Section = 0, m.Group = 1, m.Order = 1;
  PutManualHaul(q, -1, m);
  q.AutoHaulCount = 2;
  w->UpdateMenuStates();
  ASSERT_TRUE(w->IsCommandEnabled(kMnu_UndoG));
  ASSERT_TRUE(w->IsCommandEnabled(kMnu_UndoSDP));

  // The handler is registered before the trigger, because the dialog runs modally inside
  // trigger().
  WhenModal<TFrm_CalSC>([](TFrm_CalSC* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("運土ｸﾞﾙｰﾌﾟ"));
    d->Btn_Cancel->click();
  });
  w->Action(kMnu_UndoG)->trigger();
  // Opening the group dialog turns the manual-haul layer on even though it was cancelled.
  EXPECT_EQ(q.ViewState.LayerFlags[kLayerManualHaul], 1);

  WhenModal<TFrm_UndSD>([](TFrm_UndSD* d) {
    d->Cbo_GroupNo->setCurrentIndex(0);
    d->Btn_Ok->click();
  });
  w->Action(kMnu_UndoSDP)->trigger();
  EXPECT_EQ(q.ManualHaulCount, 0);
  // Deleting every manual haul also clears the automatic-haul count of 2.
  EXPECT_EQ(q.AutoHaulCount, 0);
}

// Closing the window while a haul is being entered drops the half-built
// record before the save question, so it can never be stored.
TEST_F(ManualHaulDialogsTest, ClosingTheWindowDropsTheHaulBeingEntered) {
  brasko_test::TempFolder folder;
  std::unique_ptr<TFrm_Menu> w = brasko_test::StartWithTemplate(folder);
  Project& q = w->project();
  // The fixture's project is copied into the window. Every block and the carry-in are then moved
  // to section 0, which is also the displayed section.
  q = *p;
  q.ViewState.DisplaySection = 0;
  q.SectionCount = 0;
  for (int k = 0; k < q.BlockCount; ++k) q.BlockRemainingTable[k].Section = q.BlockAfterHaulTable[k].Section = 0;
  q.CarryInRemainingTable[0].Section = q.CarryInTable[0].Section = 0;
  w->UpdateMenuStates();
  w->Action(kMnu_UndoSA)->trigger();
  ASSERT_EQ(w->editor().PickMode, kManualHaulPickMode);
  int32_t x = 0, y = 0;
  ModelToPixel(q, w->view(), 0, 0, x, y, 1);
  // The click at model point 0,0 in manual-haul pick mode appends a record whose sink is still -1,
  // that is, one that is half-built.
  w->Image1MouseDown(MouseButton::Left, x, y);
  ASSERT_EQ(q.ManualHaulCount, 1);
  EXPECT_EQ(q.ManualHaulTable[0].SinkIndex, -1);

  // Any unexpected question, here the save question, is answered No.
  doubles.messages.AnswerUnexpectedWith(MsgResult::No);  // do not save
  EXPECT_TRUE(w->FormCloseQuery());
  // After the close, the half-built record is gone and pick mode is reset.
  EXPECT_EQ(q.ManualHaulCount, 0);
  EXPECT_EQ(w->editor().PickMode, kNoPickMode);
}

}  // namespace
