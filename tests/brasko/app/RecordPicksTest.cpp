// The record picks: which grid point, mesh or carry block a click hands to
// its dialog, and the marker left behind.
#include "brasko/app/RecordPicks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"
#include "platform/core/Cp932.h"
#include "support/RecordingPlanView.h"

namespace brasko {
namespace {

class RecordPicksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p = std::make_unique<Project>();
    // With three coordinate decimals, a click at X 12.34567 is stored as 12.346.
    p->Calc.Decimals[kCoordinate] = 3;
    p->Design.MeshWidthI = p->Design.MeshWidthJ = 10;
    plan.Attach(*p);
  }
  RecordPickContext Context(int result) {
    // The dialog callback counts its calls, captures editor.SelectedIndex at the moment the dialog
    // opens, and returns the scripted result; the second callback counts clears of the read-out.
    return RecordPickContext{*p, editor, plan.Marks(),
                             [this, result] {
                               ++dialogs;
                               selected = editor.SelectedIndex;
                               return result;
                             },
                             [this] { ++readOutCleared; }, nullptr};
  }
  std::vector<platform::TColor> SquareColours() const {
    // Returns the pen colours of the rectangles the plan drew, in drawing order.
    return plan.Colours(platform::CanvasOp::Kind::Rectangle, [](const platform::CanvasOp& op) { return op.pen.color; });
  }

  std::unique_ptr<Project> p;
  EditorState editor;
  brasko_test::RecordingPlanView plan;
  int dialogs = 0, readOutCleared = 0, selected = -2;
};

struct GridPickCase {
  int32_t status;
  int32_t subMode;
  int result;
  bool opened;
  std::vector<platform::TColor> squares;
};

class GridPicks : public RecordPicksTest, public ::testing::WithParamInterface<GridPickCase> {};

TEST_P(GridPicks, OnlyLivePointsOpenTheDialog) {
  GridPointRecord r;
  r.I = 2, r.J = 3, r.Status = GetParam().status;
  // A point with the deleted status or -9999 opens no dialog and draws nothing. A live point is
  // the only record, so the dialog sees index 0.
  PutGridPoint(*p, r);
  editor.EditSubMode = GetParam().subMode;
  RecordPickContext c = Context(GetParam().result);
  PickGridPoint(c, MouseButton::Left, 2, 3);
  EXPECT_EQ(dialogs, GetParam().opened ? 1 : 0);
  if (GetParam().opened) {
    EXPECT_EQ(selected, 0);
  }
  EXPECT_EQ(SquareColours(), GetParam().squares);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridPicks,
    ::testing::Values(GridPickCase{kDeletedGridPoint, 1, kDialogOk, false, {}},
                      GridPickCase{-9999, 1, kDialogOk, false, {}},
                      GridPickCase{0, 1, kDialogCancel, true, {kMarkYellow, kMarkCyan}},
                      GridPickCase{0, 1, kDialogOk, true, {kMarkYellow, kMarkCyan}},
                      GridPickCase{0, 2, kDialogOk, true, {kMarkYellow}},  // the dialog erased it
                      GridPickCase{0, 2, kDialogCancel, true, {kMarkYellow, kMarkCyan}}));

TEST_F(RecordPicksTest, ANewCarryBlockWhenTheWholeSiteIsShownIsInSectionZero) {
  p->ViewState.DisplaySection = 0;
  editor.PickMode = 66;
  editor.EditSubMode = 0;
  RecordPickContext c = Context(kDialogOk);
  // With DisplaySection 0, the new block goes in section 0 and is numbered 1. Its twin in the
  // remaining table must match byte for byte, and the read-out is cleared once.
  PickCarryBlock(c, MouseButton::Left, 12.34567, 8.1);
  ASSERT_EQ(p->CarryOutCount, 1);
  const CarryBlockRecord& r = p->CarryOutTable[0];
  EXPECT_EQ(r.Section, 0);
  EXPECT_EQ(r.BlockNumber, 1);
  EXPECT_DOUBLE_EQ(r.X, 12.346);
  EXPECT_EQ(platform::ToUtf8(r.Name), "搬出土ブロック［1］");
  EXPECT_EQ(std::memcmp(&p->CarryOutRemainingTable[0], &r, sizeof r), 0);
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(readOutCleared, 1);
}

TEST_F(RecordPicksTest, MeshPickTakesTheNearestCentroidWithVolume) {
  for (int k = 0; k < 2; ++k) {
    MeshRecord m;
    m.I = 1, m.J = k + 1;
    // The first mesh sits at (0,0) with no cut; the second sits at (10,0) with volume 5.
    m.Xc = 10.0 * k, m.Yc = 0, m.CutTotal = m.Volume[15] = k == 0 ? 0 : 5;  // the first has no cut
    ASSERT_EQ(AppendMesh(*p, m), 1);
  }
  SortMeshIndex(*p);
  editor.PickMode = 70;
  RecordPickContext c = Context(kDialogCancel);
  // The click at (1,0) is nearer the first centroid, but the pick skips it because it has no
  // volume and selects index 1.
  PickMeshVolume(c, MouseButton::Left, 1, 0);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(readOutCleared, 1);
  // A right click ends the pick mode without opening a dialog, so the count stays 1.
  PickMeshVolume(c, MouseButton::Right, 1, 0);
  EXPECT_EQ(editor.PickMode, kNoPickMode);
  EXPECT_EQ(dialogs, 1);
}

}  // namespace
}  // namespace brasko
