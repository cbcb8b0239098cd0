// The ｺﾝﾀ図 menu from the main window: the contour conditions dialog, label
// placement with the level combo and the plan-view clicks, the contour
// drawing dialog and the perspective export.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <memory>

#include "brasko/app/CommandIds.h"
#include "brasko/app/ContourCommands.h"
#include "brasko/app/ContourConditions.h"
#include "brasko/app/ContourDrawing.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/ui/ContourConditionsDialog.h"
#include "brasko/ui/ContourDrawingDialog.h"
#include "brasko/ui/MainWindow.h"
#include "platform/qt/RadioGroup.h"
#include "support/FileTestSupport.h"
#include "support/MainWindowStart.h"
#include "support/PlatformDoubles.h"
#include "support/WhenModal.h"

namespace brasko {
namespace {

using platform::MsgResult;
using platform_test::WhenModal;

// Each test gets a fresh temporary folder, the platform doubles and a main window built on that
// folder. w is declared last, so it is destroyed before the doubles and the folder, and TearDown
// resets it earlier still.
struct ContourMenu : ::testing::Test {
  brasko_test::TempFolder folder;
  platform_test::PlatformDoubles doubles;
  std::unique_ptr<TFrm_Menu> w;

  void SetUp() override {
    Project q;
    DefaultConditions(q);
    // The window is built only after a pirndata.ini written from DefaultConditions exists in the
    // folder. A nonzero return stops SetUp before any window exists.
    ASSERT_EQ(WriteDataFile(q, folder / "pirndata.ini"), 0);
    w = std::make_unique<TFrm_Menu>(folder.path());
    w->show();
    Project& p = w->project();
    p.Design.MeshWidthI = p.Design.MeshWidthJ = 10.0;
    // Plan 100 + 2 I + 0.3 J, ground 98 + I + J on 8 x 8 points.
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j) {
        GridPointRecord g;
        g.I = i;
        g.J = j;
        // Worked values: plan runs from 100 at (0,0) to 100 + 14 + 2.1 = 116.1 at (7,7). Along I =
        // 2 it lies between 104 and 106.1, so level 105 crosses those cells, while 110 first
        // crosses at I = 4 (108 to 110.1).
        g.Value[0] = 100 + 2.0 * i + 0.3 * j;
        g.Value[1] = 98 + i + j;
        PutGridPoint(p, g);
      }
    // The field order follows the dialog test below: text size, thin interval, index interval, the
    // value shown in Edt_From, then a fifth value. Slot 0 is the one the dialog shows for
    // Rdo_Syurui index 0.
    p.ContourSettings[0] = ContourSettings{3.0, 1.0, 5.0, 0, 0};
    p.ContourSettings[1] = ContourSettings{3.0, 0.5, 2.0, 0, 0};
    p.CutFillMapTextSize = 3.0;
    p.ContourMapKind = kContourPlan;
    // The flag is cleared here so that each test can tell whether a command set it.
    p.ModifiedFlag = 0;
    w->Action(kMnu_DspAl)->trigger();
  }
  void TearDown() override { w.reset(); }

  // Runs `fn` on the dialog `item` opens, made the active window so that
  // focus moves between its fields as typing moves it.
  template <class D>
  void Open(const char* item, std::function<void(D*)> fn) {
    brasko_test::RunOnMenuDialog<D>(*w, item, fn);
  }

  // Select-all makes the keystrokes replace the old text. The Tab moves focus out of the field,
  // and the tests read a field's corrected text only after it, for example 2.2 shown as 2.0.
  static void Type(QLineEdit* e, const char* text) {
    e->setFocus(Qt::OtherFocusReason);
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
  }
  // The 0.5 offset aims at the middle of cell (I, J) rather than its corner point, so a click
  // picks that cell.
  QPoint CellPixel(double I, double J) {
    int32_t x = 0, y = 0;
    ModelToPixel(w->project(), w->view(), I + 0.5, J + 0.5, x, y, 0);
    return {x, y};
  }
  // Clicks land on Image1 with no keyboard modifiers, at pixel coordinates from CellPixel.
  void Click(QPoint at, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(w->Image1, b, {}, at); }
};

TEST_F(ContourMenu, ConditionsShowSnapAndStoreTheChosenKind) {
  Open<TFrm_Cnt>(kMnu_ContE, [&](TFrm_Cnt* d) {
    EXPECT_EQ(d->Rdo_Syurui->ItemIndex(), 0);
    EXPECT_EQ(d->Edt_Size->text(), QStringLiteral("3.0"));
    EXPECT_EQ(d->Edt_Msh1->text(), QStringLiteral("1.0"));
    EXPECT_EQ(d->Edt_Msh2->text(), QStringLiteral("5.0"));
    EXPECT_EQ(d->Lbl_ExtP->text(), QStringLiteral("計画標高の範囲"));
    // The expected texts fit a value cut down to a whole multiple of the new 0.5 thin interval.
    // 2.2 holds 4.4 steps, so 4 steps give 2.0, and 101.04 holds 202.08 steps, so 202 steps give
    // 101.0.
    Type(d->Edt_Msh1, "0.5");
    Type(d->Edt_Msh2, "2.2");
    EXPECT_EQ(d->Edt_Msh2->text(), QStringLiteral("2.0"));
    Type(d->Edt_From, "101.04");
    EXPECT_EQ(d->Edt_From->text(), QStringLiteral("101.0"));
    d->Btn_Ok->click();
    EXPECT_FALSE(d->isVisible());
  });
  const Project& p = w->project();
  // The stored record carries the corrected 2.0 and 101.0, not the typed texts.
  EXPECT_EQ(p.ContourSettings[0], (ContourSettings{3.0, 0.5, 2.0, 101.0, 0}));
  EXPECT_EQ(p.ModifiedFlag, 1);
  EXPECT_EQ(p.ContourMapShown, 1);  // switched to the contour display
}

TEST_F(ContourMenu, ConditionsRefuseAThickIntervalBelowTheThin) {
  Open<TFrm_Cnt>(kMnu_ContE, [&](TFrm_Cnt* d) {
    Type(d->Edt_Msh1, "0.5");
    // With the same cut-down rule, 0.3 holds 0.6 steps of 0.5, so 0 steps give 0.0. That is below
    // the thin interval, so OK must refuse it.
    Type(d->Edt_Msh2, "0.3");
    EXPECT_EQ(d->Edt_Msh2->text(), QStringLiteral("0.0"));
    doubles.messages.Expect(MsgResult::Ok, kContourIntervalMessage, "ｴﾗｰ");
    d->Btn_Ok->click();
    // A refused OK leaves the dialog open with focus back on the bad field. Cancel then leaves the
    // settings and ModifiedFlag as SetUp left them.
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->Edt_Msh2->hasFocus());
    d->Btn_Cancel->click();
  });
  EXPECT_EQ(w->project().ContourSettings[0], (ContourSettings{3.0, 1.0, 5.0, 0, 0}));
  EXPECT_EQ(w->project().ModifiedFlag, 0);
}

TEST_F(ContourMenu, ConditionsCutFillChecksTheSizeOnlyAndCancelKeepsAll) {
  Open<TFrm_Cnt>(kMnu_ContE, [&](TFrm_Cnt* d) {
    Type(d->Edt_Msh1, "0.0");  // the plan row, then the cut/fill map chosen
    // Switching Rdo_Syurui to index 2 hides the interval field and the Pnl_ExtH panel, so only the
    // text size is checked. The 0.0 typed before the switch must not reach the plan interval, as
    // the check below confirms.
    d->Rdo_Syurui->Button(2)->click();
    EXPECT_FALSE(d->Edt_Msh1->isVisible());
    EXPECT_FALSE(d->Pnl_ExtH->isVisible());
    Type(d->Edt_Size, "x");
    doubles.messages.Expect(MsgResult::Ok, kContourTextSizeMessage, "ｴﾗｰ");
    d->Btn_Ok->click();
    EXPECT_TRUE(d->Edt_Size->hasFocus());
    Type(d->Edt_Size, "4.5");
    d->Btn_Ok->click();
  });
  EXPECT_EQ(w->project().ContourMapKind, kCutFillMap);
  EXPECT_EQ(w->project().CutFillMapTextSize, 4.5);
  // The plan thin interval is still 1.0, so the 0.0 typed on the plan row was discarded.
  EXPECT_EQ(w->project().ContourSettings[0].Interval, 1.0);

  Open<TFrm_Cnt>(kMnu_ContE, [&](TFrm_Cnt* d) {
    EXPECT_EQ(d->Rdo_Syurui->ItemIndex(), 2);
    // The reopened dialog shows the stored kind 2. Cancel after switching kind and typing 9.0
    // keeps both the kind and the slot 1 text size.
    d->Rdo_Syurui->Button(1)->click();
    Type(d->Edt_Size, "9.0");
    d->Btn_Cancel->click();
  });
  EXPECT_EQ(w->project().ContourMapKind, kCutFillMap);
  EXPECT_EQ(w->project().ContourSettings[1].TextSize, 3.0);
}

TEST_F(ContourMenu, LabelPlacementFromTheMenuToTheRightClick) {
  Project& p = w->project();
  w->Action(kMnu_ContI)->trigger();
  EXPECT_EQ(p.ContourMapShown, 1);
  EXPECT_EQ(w->editor().PickMode, kLabelPickMode);
  ASSERT_TRUE(w->Cbo_Cont->isVisible());
  // Plan 100 .. 116.1, index interval 5.
  ASSERT_EQ(w->Cbo_Cont->count(), 4);
  EXPECT_EQ(w->Cbo_Cont->itemText(0), QStringLiteral("100"));
  EXPECT_EQ(w->Cbo_Cont->itemText(3), QStringLiteral("115"));
  EXPECT_EQ(w->editor().CurrentContourLevel, 100.0);
  w->Cbo_Cont->setCurrentIndex(1);
  EXPECT_EQ(w->editor().CurrentContourLevel, 105.0);
  EXPECT_EQ(w->Lbl_Msg->text(), QString::fromUtf8(kLabelPlacementPrompt));
  EXPECT_FALSE(w->Cbo_KoukuNo->isEnabled());

  // Level 105 runs through the cells (2, j): the click places, the second removes.
  Click(CellPixel(2, 3));
  ASSERT_EQ(p.PlanContourLabels.size(), 1u);
  // The cell corners (2,3) to (3,4) span 104.9 to 107.2, which contains 105. The record stores the
  // level, the cell and a final 1.
  EXPECT_EQ(p.PlanContourLabels[0], (ContourLabel{105.0, 2, 3, 1}));
  Click(CellPixel(2, 3));
  // A second click on the same cell frees the slot by setting its level to kFreeContourLevel. The
  // vector keeps its size.
  EXPECT_EQ(p.PlanContourLabels[0].Level, kFreeContourLevel);
  // Another level from the combo: the same cell does not carry 110.
  w->Cbo_Cont->setCurrentIndex(2);
  EXPECT_EQ(w->editor().CurrentContourLevel, 110.0);
  // Cell (2,3) spans only 104.9 to 107.2, so a click there for level 110 places nothing. Cell
  // (4,3) spans 108.9 to 111.2, which contains 110.
  Click(CellPixel(2, 3));
  EXPECT_EQ(p.PlanContourLabels[0].Level, kFreeContourLevel);
  Click(CellPixel(4, 3));
  EXPECT_EQ(p.PlanContourLabels[0], (ContourLabel{110.0, 4, 3, 1}));  // the free slot reused

  // The right click ends the pick mode and hides the combo. The placements made earlier leave
  // ModifiedFlag set.
  Click(CellPixel(4, 3), Qt::RightButton);
  EXPECT_EQ(w->editor().PickMode, kNoPickMode);
  EXPECT_FALSE(w->Cbo_Cont->isVisible());
  EXPECT_EQ(p.ModifiedFlag, 1);
}

TEST_F(ContourMenu, LabelPlacementNeedsAPositiveIndexIntervalAndStopsWhenFull) {
  Project& p = w->project();
  // With an index interval of 0 there are no levels to list, so the command does not enter the
  // pick mode.
  p.ContourSettings[0].IndexInterval = 0;
  w->Action(kMnu_ContI)->trigger();
  EXPECT_EQ(w->editor().PickMode, kNoPickMode);
  EXPECT_FALSE(w->Cbo_Cont->isVisible());

  p.ContourSettings[0].IndexInterval = 5;
  // Every slot holds a real level, so there is no free slot to reuse. The next placement must
  // report the limit and leave the pick mode.
  p.PlanContourLabels.assign(kContourLabelLimit, ContourLabel{50.0, 40, 40, 1});
  w->Action(kMnu_ContI)->trigger();
  ASSERT_EQ(w->editor().PickMode, kLabelPickMode);
  w->Cbo_Cont->setCurrentIndex(1);
  doubles.messages.Expect(MsgResult::Ok, "コンタ記入位置が最大値( 1024 )", "ｴﾗｰ");
  Click(CellPixel(2, 3));
  EXPECT_EQ(w->editor().PickMode, kNoPickMode);
  EXPECT_FALSE(w->Cbo_Cont->isVisible());
}

TEST_F(ContourMenu, CutFillLabelsNeedNoLevel) {
  Project& p = w->project();
  // A cut/fill map needs no level, so no combo is shown, and each click appends just the cell.
  p.ContourMapKind = kCutFillMap;
  w->Action(kMnu_ContI)->trigger();
  ASSERT_EQ(w->editor().PickMode, kLabelPickMode);
  EXPECT_FALSE(w->Cbo_Cont->isVisible());
  Click(CellPixel(1, 1));
  EXPECT_EQ(p.CutFillLabels, (std::vector<CutFillLabel>{{1, 1}}));
  Click(CellPixel(1, 1), Qt::RightButton);
  EXPECT_EQ(w->editor().PickMode, kNoPickMode);
}

TEST_F(ContourMenu, DrawingDialogWritesPerFrameAndDeletesOnClose) {
  Project& p = w->project();
  // The settings give plot scale 500, 4 x 4 meshes per frame and two frames, so the drawing is
  // expected to produce one PLT file per frame.
  p.Drawing.PlotScale = 500;
  p.Drawing.FrameMeshesI = p.Drawing.FrameMeshesJ = 4;
  p.FrameTable[0] = FrameRecord{1, 20, 20};
  p.FrameTable[1] = FrameRecord{2, 50, 50};
  p.FrameCount = 2;
  std::vector<std::string> written;
  // The callback runs when the external program is launched. It records which files exist at that
  // moment, so the PLT files must be present then even though they are gone afterwards.
  doubles.runner.OnRun([&](const platform_test::RunRequest& r) {
    EXPECT_EQ(r.commandLine, "Drevik.exe");
    for (const char* f : {"pdata000.PLT", "pdata001.PLT", "DirPath2.inf"})
      if (std::filesystem::exists(folder / f)) written.push_back(f);
  });
  Open<TCont_Draw>(kMnu_ZSetCo, [&](TCont_Draw* d) {
    EXPECT_TRUE(d->CheckBox17->isChecked());  // none stored: 格子点
    EXPECT_FALSE(d->CheckBox18->isChecked());
    d->CheckBox19->setChecked(true);
    // OK runs the drawing and Cancel closes the dialog. The checks after Open see the state once
    // the dialog has closed.
    d->Btn_Ok->click();
    d->Btn_Cancel->click();
  });
  EXPECT_EQ(written, (std::vector<std::string>{"pdata000.PLT", "pdata001.PLT", "DirPath2.inf"}));
  EXPECT_FALSE(std::filesystem::exists(folder / "pdata000.PLT"));
  EXPECT_FALSE(std::filesystem::exists(folder / "pdata001.PLT"));
  // Index 0 matches CheckBox17, which is checked when nothing is stored, and index 2 matches
  // CheckBox19, which the test set.
  EXPECT_EQ(p.ContourPlotFrameOptions[0], 1);
  EXPECT_EQ(p.ContourPlotFrameOptions[2], 1);
}

TEST_F(ContourMenu, DrawingWithoutAFrameSaysSo) {
  // FrameCount is still the value SetUp left, with no frames registered. OK must then show the
  // frame message and launch nothing.
  doubles.messages.Expect(MsgResult::Ok, kPlaceFrameMessage, "ｴﾗｰ");
  Open<TCont_Draw>(kK20, [&](TCont_Draw* d) {
    d->Btn_Ok->click();
    d->Btn_Cancel->click();
  });
  EXPECT_TRUE(doubles.runner.runs().empty());
}

TEST_F(ContourMenu, PerspectiveExportFromTheMenuAndThePopup) {
  for (const char* item : {kMnu_ZSetP, kK19}) {
    w->Action(item)->trigger();
    // Each trigger rewrites parth.dat. The expected size is 44 plus 24 for each of the 64 points
    // of the 8 x 8 grid, whichever item ran.
    EXPECT_EQ(brasko_test::ReadWholeFile(folder / "parth.dat").size(), 44u + 64u * 24u);
  }
  ASSERT_EQ(doubles.runner.runs().size(), 2u);
  EXPECT_EQ(doubles.runner.runs()[0].commandLine, "PirnPar.exe");
}

}  // namespace
}  // namespace brasko
