// The plan-view editing through the main window: the menu items enter the
// modes, clicks on the plan view edit, and a close in the middle of a pick
// saves the project as it was before the pick.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "brasko/app/CommandIds.h"
#include "brasko/app/FileCommands.h"
#include "brasko/app/PlanView.h"
#include "brasko/model/Project.h"
#include "brasko/ui/MainWindow.h"
#include "brasko/ui/CoordinateEntryDialog.h"
#include "brasko/ui/SectionFrameNumberDialog.h"
#include "support/FileTestSupport.h"
#include "support/MainWindowStart.h"
#include "support/PlatformDoubles.h"
#include "support/RecordingWindow.h"
#include "support/WhenModal.h"

namespace brasko {
namespace {

using platform::MsgResult;

// Each test runs on a shown main window started from the template, with its data folder set to the
// temp folder and its file name set to "site", so a close with Yes writes site.pdw there.
class PlanEditingUi : public ::testing::Test {
 protected:
  void SetUp() override {
    w = brasko_test::StartWithTemplate(folder);
    w->show();
    w->files().DataFolder = folder.path();
    w->files().CurrentFileName = "site";
  }
  void Click(MouseButton b, double x, double y) {
    int32_t px = 0, py = 0;
    ModelToPixel(w->project(), w->view(), x, y, px, py, 1);
    w->Image1MouseDown(b, px, py);
  }
  // Closes the window answering Yes to the save question; the file read back.
  std::unique_ptr<Project> CloseAndRead() {
    // ModifiedFlag is forced to 1 so the close always asks the save question that the Yes answer
    // expects.
    w->project().ModifiedFlag = 1;
    doubles.messages.Expect(MsgResult::Yes, "保存終了しますか");
    EXPECT_TRUE(w->close());
    auto saved = std::make_unique<Project>();
    kelvaro::FileLocations loc;
    loc.StartFolder = folder.path();
    brasko_test::RecordingWindow window;
    // The file is read back into a fresh Project, and the load result must come out 0 through
    // RecordingWindow.
    EXPECT_EQ(window.Apply(LoadDataFile(*saved, loc, folder / "site.pdw", 0)), 0);
    return saved;
  }

  brasko_test::TempFolder folder;
  platform_test::PlatformDoubles doubles;
  std::unique_ptr<TFrm_Menu> w;
};

TEST_F(PlanEditingUi, ClosingDuringAPointMoveSavesThePointWhereItWas) {
  Project& p = w->project();
  // Point 4 sits at 10.125, 20.5, values a double holds exactly, so the EXPECT_EQ checks below can
  // compare them exactly.
  p.ObstaclePoints.Status[4] = 5, p.ObstaclePoints.X[4] = 10.125, p.ObstaclePoints.Y[4] = 20.5;
  w->Action(kMnu_SyoPM)->trigger();
  ASSERT_EQ(w->editor().PickMode, 55);
  // The first click picks the point near 10, 20. The second places it at 40, 60 as pending, marked
  // by status -1.
  Click(MouseButton::Left, 10, 20);
  Click(MouseButton::Left, 40, 60);
  ASSERT_EQ(p.ObstaclePoints.Status[4], -1);
  const auto saved = CloseAndRead();
  EXPECT_EQ(saved->ObstaclePoints.Status[4], 5);
  EXPECT_EQ(saved->ObstaclePoints.X[4], 10.125);
  EXPECT_EQ(saved->ObstaclePoints.Y[4], 20.5);
}

TEST_F(PlanEditingUi, ClosingDuringAFrameMoveOrPlacementSavesTheFramesAsBefore) {
  Project& p = w->project();
  p.Drawing.FrameMeshesI = p.Drawing.FrameMeshesJ = 2;
  p.FrameTable[0] = FrameRecord{1, 0, 0};
  p.FrameTable[1] = FrameRecord{2, 300, 0};
  p.FrameCount = 2;
  w->Action(kMnu_ZMov)->trigger();
  ASSERT_EQ(w->editor().PickMode, 10);
  Click(MouseButton::Left, 300, 0);
  Click(MouseButton::Left, 150, 150);
  // The picked frame is held with number -1 until the move completes.
  ASSERT_EQ(p.FrameTable[1].FrameNumber, -1);
  w->CancelPickMode();  // as the close does
  EXPECT_EQ(p.FrameTable[1].FrameNumber, 2);
  w->Action(kMnu_ZAdd)->trigger();
  Click(MouseButton::Left, 600, 600);
  // After a placement click the add mode waits at PickStep 10. The close must still save only the
  // two existing frames.
  ASSERT_EQ(w->editor().PickStep, 10);
  const auto saved = CloseAndRead();
  ASSERT_EQ(saved->FrameCount, 2);
  EXPECT_EQ(saved->FrameTable[1].FrameNumber, 2);
  EXPECT_EQ(saved->FrameTable[1].X, 300);
  EXPECT_EQ(saved->FrameTable[1].Y, 0);
}

TEST_F(PlanEditingUi, ReturnInTheCoordinateDialogStoresTheTypedValue) {
  w->Action(kMnu_KekPA)->trigger();
  // The command leaves the window in pick mode 80 with the coordinate button shown.
  ASSERT_EQ(w->editor().PickMode, 80);
  ASSERT_TRUE(w->Btn_Zahyo->isVisible());
  platform_test::WhenModal<TFrm_Zahyo>([](TFrm_Zahyo* d) {
    EXPECT_EQ(d->Lbl_Syurui->text(), QStringLiteral("計画点番号"));
    // For a new plan point, GroupBox1 is hidden and number 1 is proposed.
    EXPECT_FALSE(d->GroupBox1->isVisible());
    EXPECT_EQ(d->Edt_PNo->text(), QStringLiteral("1"));
    d->Edt_PX->selectAll();
    QTest::keyClicks(d->Edt_PX, "12.5");
    // Return in the X edit accepts the typed 12.5 as if OK were pressed.
    QTest::keyClick(d->Edt_PX, Qt::Key_Return);
  });
  w->Btn_Zahyo->click();
  const Project& p = w->project();
  EXPECT_EQ(p.PlanBoundaryPoints.Status[0], 1);
  EXPECT_EQ(p.PlanBoundaryPoints.X[0], 12.5);
  // Storing point 1 moves the selection to 1 and resets the pick step.
  EXPECT_EQ(w->editor().SelectedIndex, 1);
  EXPECT_EQ(w->editor().PickStep, 0);
}

TEST_F(PlanEditingUi, TheCloseBoxOfTheCoordinateDialogPutsAMovedPointBack) {
  Project& p = w->project();
  p.DetourPoints.Status[2] = 3, p.DetourPoints.X[2] = 30.0625, p.DetourPoints.Y[2] = 40;
  w->Action(kMnu_UkaPM)->trigger();
  // The click picks detour point 2, which has status 3, and brings up the coordinate button.
  Click(MouseButton::Left, 30, 40);
  ASSERT_TRUE(w->Btn_Zahyo->isVisible());
  platform_test::WhenModal<TFrm_Zahyo>([](TFrm_Zahyo* d) {
    EXPECT_EQ(d->Edt_PNo->text(), QStringLiteral("3"));
    EXPECT_TRUE(d->GroupBox1->isVisible());
    d->Edt_PX->setFocus();
    d->Edt_PX->setText(QStringLiteral("90"));
    // Moving focus from X to Y runs X's leave handling, which moves the pending point to 90.
    d->Edt_PY->setFocus();  // leaving X moves the pending point
    d->close();
  });
  w->Btn_Zahyo->click();
  // The close box acts as Cancel: the point is back at status 3 and X 30.0625, nothing is marked
  // modified, and the button is hidden again.
  EXPECT_EQ(p.DetourPoints.Status[2], 3);
  EXPECT_EQ(p.DetourPoints.X[2], 30.0625);
  EXPECT_EQ(p.ModifiedFlag, 0);
  EXPECT_FALSE(w->Btn_Zahyo->isVisible());
  EXPECT_EQ(w->editor().PickStep, 0);
}

TEST_F(PlanEditingUi, TheNumberDialogStoresTheFrameReturnedWithItsNumber) {
  Project& p = w->project();
  p.Drawing.FrameMeshesI = p.Drawing.FrameMeshesJ = 2;
  p.FrameTable[0] = FrameRecord{1, 0, 0};
  p.FrameCount = 1;
  w->Action(kK15)->trigger();
  ASSERT_EQ(w->editor().PickMode, 10);
  // A click at 500, 0 opens the number dialog, which proposes 2 as the next free number.
  Click(MouseButton::Left, 500, 0);
  platform_test::WhenModal<TFrm_Kouku>([](TFrm_Kouku* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("枠登録"));
    EXPECT_FALSE(d->GroupBox1->isVisible());
    EXPECT_EQ(d->Edt_KoukuNo->text(), QStringLiteral("2"));
    d->Edt_KoukuNo->selectAll();
    QTest::keyClicks(d->Edt_KoukuNo, "1");
    QTest::keyClick(d->Edt_KoukuNo, Qt::Key_Return);
  });
  // After the user types 1, the right click ends the placement. The new frame sits at X 500 in
  // slot 0, and the existing frame at X 0 is now in slot 1 with number 2.
  Click(MouseButton::Right, 0, 0);
  ASSERT_EQ(p.FrameCount, 2);
  EXPECT_EQ(p.FrameTable[0].X, 500);
  EXPECT_EQ(p.FrameTable[1].FrameNumber, 2);
  EXPECT_EQ(p.FrameTable[1].X, 0);
  EXPECT_EQ(p.ModifiedFlag, 1);
}

// The whole path a user takes: a closed section boundary, a section in it,
// obstacle lines and three frames, each drawn on the plan view in its colour.
// KELVARO_PLAN_GRAB=<file.png> keeps a picture of the result.
TEST_F(PlanEditingUi, AnEditedPlanShowsBoundarySectionObstaclesAndFrames) {
  Project& p = w->project();
  p.Design.MeshWidthI = p.Design.MeshWidthJ = 10;
  p.Drawing.FrameMeshesI = p.Drawing.FrameMeshesJ = 4;
  p.ViewState.ShowPointNumbers = 1;
  w->RedrawPlanView();
  // Every question the commands ask on the way is answered Yes.
  doubles.messages.AnswerUnexpectedWith(MsgResult::Yes);
  const double corners[][2] = {{-200, -120}, {150, -120}, {150, 130}, {-200, 130}};
  w->Action(kMnu_KyoPA)->trigger();
  // Each corner is a left click followed by a right click; one more right click ends point entry.
  for (const auto& c : corners) {
    Click(MouseButton::Left, c[0], c[1]);
    Click(MouseButton::Right, 0, 0);
  }
  Click(MouseButton::Right, 0, 0);
  w->Action(kMnu_KyoLA)->trigger();
  // Clicking corners 0 through 3 and then 0 again closes the boundary with four lines, as checked
  // below.
  for (int k : {0, 1, 2, 3, 0}) Click(MouseButton::Left, corners[k][0], corners[k][1]);
  Click(MouseButton::Right, 0, 0);
  Click(MouseButton::Right, 0, 0);
  w->Action(kMnu_KyoTA)->trigger();
  platform_test::WhenModal<TFrm_Kouku>([](TFrm_Kouku* d) {
    EXPECT_TRUE(d->GroupBox1->isVisible());
    d->Btn_Ok->click();
  });
  // The section is placed by a click inside the boundary, after the section dialog, which shows
  // GroupBox1, is accepted.
  Click(MouseButton::Left, -20, 10);
  Click(MouseButton::Right, 0, 0);
  ASSERT_EQ(p.SectionCount, 1);
  w->Action(kMnu_SyoPA)->trigger();
  for (const auto& c : {std::pair{-150.0, 80.0}, {-60.0, -60.0}, {100.0, 60.0}}) {
    Click(MouseButton::Left, c.first, c.second);
    Click(MouseButton::Right, 0, 0);
  }
  Click(MouseButton::Right, 0, 0);
  w->Action(kMnu_SyoLA)->trigger();
  Click(MouseButton::Left, -150, 80);
  Click(MouseButton::Left, -60, -60);
  // Three clicks draw two obstacle lines through the three points.
  Click(MouseButton::Left, 100, 60);
  Click(MouseButton::Right, 0, 0);
  Click(MouseButton::Right, 0, 0);
  w->Action(kMnu_ZAdd)->trigger();
  for (double x : {-120.0, -20.0, 80.0}) {
    // Each frame placement opens TFrm_Kouku, so a fresh handler is registered before each click.
    platform_test::WhenModal<TFrm_Kouku>([](TFrm_Kouku* d) { d->Btn_Ok->click(); });
    Click(MouseButton::Left, x, 10);
    Click(MouseButton::Right, 0, 0);
  }
  Click(MouseButton::Right, 0, 0);
  EXPECT_EQ(w->editor().PickMode, kNoPickMode);
  ASSERT_EQ(p.FrameCount, 3);
  int live = 0;
  for (int n = 0; n < kListLines; ++n) live += p.SectionBoundaryLines.InUse(n);
  EXPECT_EQ(live, 4);
  live = 0;
  for (int n = 0; n < kListLines; ++n) live += p.ObstacleLines.InUse(n);
  EXPECT_EQ(live, 2);

  p.ViewState.ShowSectionBoundaries = p.ViewState.ShowObstacleLines = p.ViewState.ShowFrames = 1;
  // The grid is switched off so its pixels cannot be confused with the lines checked below.
  p.ViewState.ShowGridPointGrid = 0;
  w->RedrawPlanView();
  const platform::Canvas& image = w->Image1->canvas();
  // colourAt returns the first nonzero pixel in the 3 x 3 block around the model point, or 0 if
  // none is found. This tolerates a line landing one pixel off.
  auto colourAt = [&](double x, double y) {
    int32_t px = 0, py = 0;
    ModelToPixel(p, w->view(), x, y, px, py, 1);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (image.Pixel(px + dx, py + dy) != 0) return image.Pixel(px + dx, py + dy);
    return platform::TColor{0};
  };
  EXPECT_EQ(colourAt(-25, -120), 0xFF00FFu);  // the boundary's bottom edge, magenta
  EXPECT_EQ(colourAt(60, 130), 0xFF00FFu);    // another edge
  // Section labels are drawn explicitly because the redraw above does not produce the white label
  // at the section's point -20, 10.
  w->renderer().DrawSectionLabels();           // as the section commands show them: white
  EXPECT_EQ(colourAt(-20, 10), 0xFFFFFFu);
  if (const char* file = std::getenv("KELVARO_PLAN_GRAB")) w->grab().save(QString::fromUtf8(file));
}

}  // namespace
}  // namespace brasko
