// The main window offscreen: contour labels placed and removed through the
// 標高・土質の記入/削除 command and its level combo, and the area zoom with its
// exclusive-or rectangle, also inside a pick mode.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <memory>

#include "brasko/app/CommandIds.h"
#include "brasko/app/ContourCommands.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/ui/MainWindow.h"
#include "support/FileTestSupport.h"
#include "support/MainWindowStart.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

struct WindowFixture : ::testing::Test {
  brasko_test::TempFolder folder;
  platform_test::PlatformDoubles doubles;
  std::unique_ptr<TFrm_Menu> w;

  // Plan heights 10 J + base on 6 x 6 grid points, the contour map of the
  // plan with index levels every 5 m.
  void Start(double base = 0) {
    w = brasko_test::StartWithTemplate(folder);
    Project& p = w->project();
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) {
        GridPointRecord g;
        g.I = i;
        g.J = j;
        g.Value[0] = base + 10.0 * j;
        g.Value[1] = 3.0;
        PutGridPoint(p, g);
      }
    p.ContourMapKind = 0;
    p.ContourSettings[0] = {3, 1, 5, 0, 0};
    w->ZoomToFit();
  }
  void TearDown() override { w.reset(); }

  void Trigger(const char* name) { w->Action(name)->trigger(); }
  // The pixel of a fractional grid position.
  std::pair<int32_t, int32_t> At(double i, double j) {
    int32_t x = 0, y = 0;
    ModelToPixel(w->project(), w->view(), i, j, x, y, 0);
    return {x, y};
  }
  void Click(MouseButton b, std::pair<int32_t, int32_t> at) { w->Image1MouseDown(b, at.first, at.second); }
  void ChooseLevel(const char* text) {
    w->Cbo_Cont->setCurrentIndex(w->Cbo_Cont->findText(QString::fromUtf8(text)));
    w->Cbo_ContChange();
  }
  std::vector<std::uint32_t> Picture() const { return w->Image1->canvas().Snapshot(); }
};

TEST_F(WindowFixture, LabelsArePlacedAndRemovedFromTheMenu) {
  Start();
  Trigger(kMnu_ContI);
  EditorState& e = w->editor();
  ASSERT_EQ(e.PickMode, 20);
  EXPECT_TRUE(w->Cbo_Cont->isVisibleTo(w.get()));
  EXPECT_EQ(w->Cbo_Cont->count(), 11);  // 0, 5, ..., 50
  EXPECT_EQ(w->Cbo_Cont->itemText(3).toStdString(), "15");
  EXPECT_EQ(w->Lbl_Msg->text().toStdString(), kLabelPlacementPrompt);
  EXPECT_FALSE(w->IsCommandEnabled(kMnu_File));
  EXPECT_EQ(w->project().ContourMapShown, 1);

  ChooseLevel("15");
  EXPECT_EQ(e.CurrentContourLevel, 15);
  w->project().ModifiedFlag = 0;
  Click(MouseButton::Left, At(2.5, 1.5));
  ASSERT_EQ(w->project().PlanContourLabels.size(), 1u);
  EXPECT_EQ(w->project().PlanContourLabels[0], (ContourLabel{15, 2, 1, 1}));
  EXPECT_EQ(w->project().ModifiedFlag, 1);
  Click(MouseButton::Left, At(2.4, 1.6));  // the same cell, without a move before the click
  EXPECT_EQ(w->project().PlanContourLabels[0].Level, kFreeContourLevel);

  Click(MouseButton::Right, At(2.5, 1.5));
  EXPECT_EQ(e.PickMode, kNoPickMode);
  EXPECT_FALSE(w->Cbo_Cont->isVisibleTo(w.get()));
  EXPECT_TRUE(w->IsCommandEnabled(kMnu_File));
}

TEST_F(WindowFixture, ComboTextIsReadStrictly) {
  Start();
  Trigger(kMnu_ContI);
  ChooseLevel("15");
  w->Cbo_Cont->setEditable(true);
  w->Cbo_Cont->setEditText("20abc");
  w->Cbo_ContChange();
  EXPECT_EQ(w->editor().CurrentContourLevel, 15);
}

// A negative highlighted level goes back to normal when another is chosen:
// the picture equals a fresh redraw with only the new level highlighted.
TEST_F(WindowFixture, NegativeHighlightIsTakenBack) {
  Start(-50);
  Trigger(kMnu_ContI);
  ChooseLevel("-15");
  ChooseLevel("-30");
  const auto changed = Picture();
  Trigger(kMnu_DspRl);
  EXPECT_EQ(Picture(), changed);
}

TEST_F(WindowFixture, NoUsableIndexIntervalEntersNoMode) {
  Start();
  w->project().ContourSettings[0].IndexInterval = 0;
  Trigger(kMnu_ContI);
  EXPECT_EQ(w->editor().PickMode, kNoPickMode);
  EXPECT_FALSE(w->Cbo_Cont->isVisibleTo(w.get()));
}

TEST_F(WindowFixture, AreaZoomBandVanishesOnARightClick) {
  Start();
  const auto before = Picture();
  const double scale = w->project().ViewState.ViewScale;
  Trigger(kMnu_DspZIA);
  EXPECT_EQ(w->editor().AreaZoomMode, 1);
  EXPECT_FALSE(w->IsCommandEnabled(kMnu_File));
  w->Image1MouseMove(30, 30);
  EXPECT_FALSE(w->Edt_XI->text().isEmpty());
  w->Image1MouseDown(MouseButton::Left, 40, 40);
  for (auto [x, y] : {std::pair{120, 90}, {60, 200}, {300, 150}}) w->Image1MouseMove(x, y);
  EXPECT_NE(Picture(), before);
  w->Image1MouseDown(MouseButton::Right, 10, 10);
  EXPECT_EQ(Picture(), before);
  EXPECT_EQ(w->editor().AreaZoomMode, 0);
  EXPECT_EQ(w->project().ViewState.ViewScale, scale);
  EXPECT_TRUE(w->IsCommandEnabled(kMnu_File));
  EXPECT_TRUE(w->Edt_XI->text().isEmpty());
}

// The second click lands elsewhere than the last move: the band is erased
// where it was drawn, so a refused zoom leaves the picture as it was.
TEST_F(WindowFixture, RefusedZoomLeavesThePicture) {
  Start();
  Project& p = w->project();
  p.ViewState.ViewScale = w->view().FitScale * 0.011;
  w->RedrawPlanView();
  const auto before = Picture();
  Trigger(kMnu_DspZIA);
  w->Image1MouseDown(MouseButton::Left, 40, 40);
  w->Image1MouseMove(45, 44);
  w->Image1MouseDown(MouseButton::Left, 42, 41);
  EXPECT_EQ(Picture(), before);
  EXPECT_DOUBLE_EQ(p.ViewState.ViewScale, w->view().FitScale * 0.011);
  EXPECT_EQ(w->editor().AreaZoomMode, 0);
}

TEST_F(WindowFixture, AreaZoomInsideAPickModeKeepsTheMode) {
  Start();
  Trigger(kMnu_ContI);
  ChooseLevel("15");
  const double scale = w->project().ViewState.ViewScale;
  w->ToolButton(kSpd_Zin2)->click();
  ASSERT_EQ(w->editor().AreaZoomMode, 1);
  w->Image1MouseDown(MouseButton::Left, 100, 100);
  w->Image1MouseMove(200, 180);
  w->Image1MouseDown(MouseButton::Left, 200, 180);
  EXPECT_LT(w->project().ViewState.ViewScale, scale);
  EXPECT_EQ(w->editor().PickMode, 20);
  EXPECT_EQ(w->Lbl_Msg->text().toStdString(), kLabelPlacementPrompt);
  EXPECT_FALSE(w->IsCommandEnabled(kMnu_File));
  // Zoom out by an area, then the labels still work.
  Trigger(kMnu_DspZOA);
  EXPECT_EQ(w->editor().AreaZoomMode, 2);
  w->Image1MouseDown(MouseButton::Right, 0, 0);
  Click(MouseButton::Left, At(2.5, 1.5));
  EXPECT_EQ(w->project().PlanContourLabels.size(), 1u);
}

}  // namespace
}  // namespace brasko
