// Editing on the plan view: points of the four lists, lines, sections and
// frames, the typed coordinates and the number dialog's work.
#include "brasko/app/PlanEditing.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "brasko/app/RecordPicks.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/Project.h"
#include "platform/core/RasterCanvas.h"
#include "support/GeometryFixture.h"
#include "support/PlatformDoubles.h"
#include "support/RecordingPlanView.h"

namespace brasko {
namespace {

using platform::MsgResult;
using geometry_test::PutLine;
using geometry_test::PutPoint;

// Drives the plan editing functions directly: Enter sets the mode as the menu would, Click routes
// the click by mode, and doubles answer message boxes in queue order.
class PlanEditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p = geometry_test::NewProject();
    plan.Attach(*p);
    // Tests queue answers only for the messages they care about; any unused ones are allowed.
    doubles.messages.AllowUnusedAnswers();
  }
  PlanEditContext Context() {
    // Collects the prompt, the coordinate-button state, the dialog result and the section box
    // entries in the fixture's fields.
    PlanEditContext c{*p, e, plan.Marks(), [this](const std::string& t) { prompt = t; },
                      [this](bool shown) { button = shown; },
                      [this] {
                        ++dialogs;
                        // With no dialogAnswer set, every number dialog counts as cancelled.
                        return dialogAnswer ? dialogAnswer(*ctx) : kDialogCancel;
                      },
                      [this](const SectionBoxEntries& box) { sectionBox = box; }};
    return c;
  }
  void Enter(int32_t mode, int32_t sub) {
    e.PickMode = mode, e.EditSubMode = sub, e.PickStep = 0;
    // In the add sub-mode of a point list, takes the first free slot, as entry does. The button is
    // shown only if a slot exists.
    if (IsPointMode(mode) && sub == 0) {
      PointListInfo l = PointListOf(*p, mode);
      e.SelectedIndex = l.freeSlot(*p);
      button = e.SelectedIndex >= 0;
    }
  }
  void Click(MouseButton b, double x, double y) {
    PlanEditContext c = Context();
    // Published only during the click so the dialog callback can reach the click's context; reset
    // after because c is local.
    ctx = &c;
    if (IsPointMode(e.PickMode)) PickPoint(c, b, x, y);
    else if (IsLineMode(e.PickMode)) PickLine(c, b, x, y, x, y);
    else if (e.PickMode == 52) PickSection(c, b, x, y);
    else PickDrawingFrame(c, b, x, y);
    ctx = nullptr;
  }
  void Left(double x, double y) { Click(MouseButton::Left, x, y); }
  void Right() { Click(MouseButton::Right, 0, 0); }
  // Queues the answer to the next message box, so it must come before the click that asks.
  void Yes() { doubles.messages.Expect(MsgResult::Yes); }
  void No() { doubles.messages.Expect(MsgResult::No); }

  std::unique_ptr<Project> p;
  EditorState e;
  brasko_test::RecordingPlanView plan;
  platform_test::PlatformDoubles doubles;
  std::string prompt;
  bool button = false;
  int dialogs = 0;
  std::function<int(PlanEditContext&)> dialogAnswer;
  PlanEditContext* ctx = nullptr;
  SectionBoxEntries sectionBox;
};

// ---- Points, one table over the four lists ----------------------------------------

struct ListCase {
  int32_t mode;
  int32_t other;  // another list's mode
  const char* word;
};

class PointLists : public PlanEditingTest, public ::testing::WithParamInterface<ListCase> {
 protected:
  // Fresh view of the list for the parameter's mode; its status and coordinate arrays write
  // through into the project.
  PointListInfo L() { return PointListOf(*p, GetParam().mode); }
};

TEST_P(PointLists, TheLastSlotIsAcceptedAndTheNextClickEndsTheMode) {
  PointListInfo l = L();
  // Fills every slot but the last, each numbered k + 1, so the last free slot is capacity - 1.
  for (int k = 0; k < l.capacity - 1; ++k) l.status[k] = k + 1, l.x[k] = 10.0 * k, l.y[k] = 0;
  Enter(GetParam().mode, 0);
  ASSERT_EQ(e.SelectedIndex, l.capacity - 1);
  Left(5, 50);
  // The add is confirmed at the right click, which reads this queued Yes.
  Yes();
  Right();
  // A new point's number follows the highest in use: capacity.
  EXPECT_EQ(l.status[l.capacity - 1], l.capacity);
  // The button is hidden because no free slot remains.
  EXPECT_FALSE(button);
  EXPECT_EQ(p->ModifiedFlag, 1);
  doubles.messages.Expect(MsgResult::Ok, "最大値");
  // The next click in a full list shows the maximum message naming the list and its capacity, then
  // ends the mode.
  Left(5, 90);
  EXPECT_EQ(e.PickMode, kNoPickMode);
  ASSERT_FALSE(doubles.messages.shown().empty());
  EXPECT_EQ(doubles.messages.shown().back().text,
            std::string(GetParam().word) + "数が最大値( " + std::to_string(l.capacity) +
                " )に達しています。これ以上の追加はできません。");
}

TEST_P(PointLists, APointWithinOneOfItsOwnListIsRefusedAnotherListsDoesNotCount) {
  PointListInfo l = L();
  PointListInfo other = PointListOf(*p, GetParam().other);
  l.status[0] = 1, l.x[0] = 100, l.y[0] = 100;
  other.status[0] = 1, other.x[0] = 200, other.y[0] = 200;
  Enter(GetParam().mode, 0);
  // Exactly 1.0 from an existing point already counts as on it, so the add is refused.
  Left(101.0, 100);  // exactly 1.0 away
  Yes();
  Right();
  EXPECT_FALSE(l.InUse(1));
  EXPECT_EQ(p->ModifiedFlag, 0);
  EXPECT_TRUE(button);  // the slot stays free for the next point
  // A point of another list at the same place does not block the add.
  Left(200, 200);
  Yes();
  Right();
  EXPECT_TRUE(l.InUse(1));
  EXPECT_EQ(l.status[1], 2);
}

TEST_P(PointLists, AHeldPointNotMovedLeavesTheProjectUnmodified) {
  PointListInfo l = L();
  l.status[3] = 4, l.x[3] = 12.3456789, l.y[3] = 7;
  Enter(GetParam().mode, 1);
  Left(12, 7);
  EXPECT_EQ(l.status[3], -1);  // not found by pickers while held
  Right();
  EXPECT_EQ(l.status[3], 4);
  EXPECT_EQ(l.x[3], 12.3456789);
  EXPECT_EQ(p->ModifiedFlag, 0);
  EXPECT_EQ(e.PickStep, 0);
}

// Sub-mode 1 moves a point. A No answer puts it back at its exact stored coordinates, not rounded
// ones.
TEST_P(PointLists, ARefusedMoveReturnsToTheExactOrigin) {
  PointListInfo l = L();
  l.status[3] = 4, l.x[3] = 12.3456789, l.y[3] = 7.0000001;
  l.status[4] = 5, l.x[4] = 50, l.y[4] = 50;
  Enter(GetParam().mode, 1);
  Left(12, 7);
  Left(30, 30);
  No();
  Right();
  EXPECT_EQ(l.x[3], 12.3456789);
  EXPECT_EQ(l.y[3], 7.0000001);
  EXPECT_EQ(l.status[3], 4);
  // Moved onto another point of the list: refused though answered Yes.
  Left(12, 7);
  // (50.5, 50) is within 1.0 of point 4, so the move is refused despite Yes.
  Left(50.5, 50);
  Yes();
  Right();
  EXPECT_EQ(l.x[3], 12.3456789);
  EXPECT_EQ(p->ModifiedFlag, 0);
  Left(12, 7);
  Left(30, 30);
  Yes();
  Right();
  EXPECT_EQ(l.x[3], 30);
  EXPECT_EQ(p->ModifiedFlag, 1);
}

TEST_P(PointLists, ADeleteFreesExactlyItsLinesAndItsNumberIsTheNextAdds) {
  PointListInfo l = L();
  // Points 0 to 7 lie at x = 10k and are numbered k + 1; the click at (40, 1) is within 1.0 of
  // point 4.
  for (int k = 0; k < 8; ++k) l.status[k] = k + 1, l.x[k] = 10.0 * k, l.y[k] = 0;
  LineList spare;  // another list's lines must stay
  if (l.lines) {
    PutLine(*l.lines, 0, 4, 1);
    PutLine(*l.lines, 1, 4, 2);
    PutLine(*l.lines, 2, 3, 4);
    PutLine(*l.lines, 3, 1, 2);
  }
  // Picks a line list other than this list's own, whose line names the same index 4 and must
  // survive the delete.
  LineList& otherLines = GetParam().mode == 55 ? p->PlanBoundaryLines : p->ObstacleLines;
  PutLine(otherLines, 0, 4, 1);
  Enter(GetParam().mode, 2);
  // The delete is confirmed at the click itself.
  Yes();
  Left(40, 1);
  EXPECT_FALSE(l.InUse(4));
  if (l.lines) {
    for (int n : {0, 1, 2}) EXPECT_FALSE(l.lines->InUse(n)) << n;
    EXPECT_TRUE(l.lines->InUse(3));
  }
  EXPECT_TRUE(otherLines.InUse(0));
  Enter(GetParam().mode, 0);
  // The freed slot 4 is the first free slot again.
  EXPECT_EQ(e.SelectedIndex, 4);
  Left(400, 400);
  Yes();
  Right();
  // The re-added point gets number 5, one above the highest remaining number, 8 minus the deleted
  // one.
  EXPECT_EQ(l.status[4], 5);
  EXPECT_EQ(l.x[4], 400);
}

TEST_P(PointLists, CancelPutsBackAHeldPointAndKeepsAPendingSlotFree) {
  PointListInfo l = L();
  l.status[2] = 3, l.x[2] = 1.25, l.y[2] = 2.5;
  // A free slot holds stale coordinates; cancelling a pending add must restore them rather than
  // clear them.
  l.x[0] = 77, l.y[0] = 88;  // a free slot's old contents
  Enter(GetParam().mode, 1);
  Left(1, 2);
  Left(60, 60);
  PlanEditContext c = Context();
  // Cancelling while a point is held ends the mode and puts the point back with its number.
  CancelPointEdit(c);
  EXPECT_EQ(e.PickMode, kNoPickMode);
  EXPECT_EQ(l.status[2], 3);
  EXPECT_EQ(l.x[2], 1.25);
  EXPECT_EQ(l.y[2], 2.5);
  Enter(GetParam().mode, 0);
  Left(5, 5);
  // Cancelling a pending add frees the slot and restores its prior contents.
  CancelPointEdit(c);
  EXPECT_FALSE(l.InUse(0));
  EXPECT_EQ(l.x[0], 77);
  EXPECT_EQ(l.y[0], 88);
  EXPECT_FALSE(button);
  EXPECT_EQ(p->ModifiedFlag, 0);
}

// A coordinate typed beyond the value limit, which the project file cannot
// hold, is refused naming its field when the field is left (as OK leaves it
// first): the field shows the point where it was and nothing is stored. One
// at the limit is stored.
TEST_P(PointLists, ATypedCoordinateBeyondTheLimitIsRefusedNamingTheField) {
  struct Case {
    bool isX;
    const char* text;
    const char* message;  // null: stored
  } cases[] = {
      {true, "2e9", "Ｘ座標の値が大きすぎます。"},
      {false, "-1000000000.5", "Ｙ座標の値が大きすぎます。"},
      {true, "-1000000000", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case starts from a fresh project and context.
    SetUp();
    Enter(GetParam().mode, 0);
    const int32_t k = e.SelectedIndex;
    PlanEditContext context = Context();
    BeginTypedCoordinates(context);
    {
      CoordinateEntry entry(context);
      if (c.message) doubles.messages.Expect(MsgResult::Ok, c.message, platform::kCaptionError);
      std::string shown;
      // The commit stands for leaving the field. When refused, shown returns the field's previous
      // text.
      const bool accepted = c.isX ? entry.CommitX(c.text, shown) : entry.CommitY(c.text, shown);
      EXPECT_EQ(accepted, c.message == nullptr);
      // OK goes on only from a field that was left.
      if (accepted) {
        entry.Ok();
      } else {
        EXPECT_EQ(shown, "0.000");
        entry.Cancel();
      }
      entry.Close();
    }
    EXPECT_EQ(L().InUse(k), c.message == nullptr);
    EXPECT_EQ(p->ModifiedFlag, c.message ? 0 : 1);
    EXPECT_EQ(doubles.messages.remaining(), 0u);
    // An empty problem string means the project can still be written after the accepted
    // coordinate.
    EXPECT_EQ(FindProjectFileProblem(*p), "");
  }
}

// Each list is paired with a different list, used for points and lines that must not interfere.
INSTANTIATE_TEST_SUITE_P(Lists, PointLists,
                         ::testing::Values(ListCase{55, 80, "障害点"}, ListCase{60, 55, "迂回点"},
                                           ListCase{50, 55, "工区境界点"}, ListCase{80, 50, "計画境界点"}));

TEST_F(PlanEditingTest, ADetourPointOnAHaulRouteIsNotDeleted) {
  PutPoint(p->DetourPoints, 2, 10, 10);
  // Two haul routes pass through detour point 2, so it cannot be deleted.
  p->ManualHaulCount = 2;
  for (int h = 0; h < 2; ++h) {
    p->ManualHaulTable[h].DetourCount = 2;
    p->ManualHaulTable[h].Detour[0] = 5;
    p->ManualHaulTable[h].Detour[1] = 2;
  }
  Enter(60, 2);
  // The refusal message gives the number of routes that use the point.
  doubles.messages.Expect(MsgResult::Ok, "2 件");
  Left(10, 10);
  EXPECT_TRUE(p->DetourPoints.InUse(2));
  EXPECT_EQ(p->ModifiedFlag, 0);
  // With no routes left, the same click asks for confirmation and deletes the point.
  p->ManualHaulCount = 0;
  Yes();
  Left(10, 10);
  EXPECT_FALSE(p->DetourPoints.InUse(2));
}

// ---- Lines ---------------------------------------------------------------------------

TEST_F(PlanEditingTest, PointsThreeSevenThreeStoreOneLineAndTheChainGoesOnFromThree) {
  // Points 0 to 9 lie at x = 10k, so a click at x = 30 picks point 3.
  for (int k = 0; k < 10; ++k) PutPoint(p->ObstaclePoints, k, 10.0 * k, 0);
  Enter(56, 0);
  Left(30, 0);
  Left(70, 0);
  Left(30, 0);
  int live = 0;
  for (int n = 0; n < kListLines; ++n) live += p->ObstacleLines.InUse(n);
  EXPECT_EQ(live, 1);
  EXPECT_EQ(p->ObstacleLines.Start[0], 3);
  EXPECT_EQ(p->ObstacleLines.End[0], 7);
  // The chain continues from the last point clicked, with PickStep 10 marking a fixed first end.
  EXPECT_EQ(e.SelectedIndex, 3);
  EXPECT_EQ(e.PickStep, 10);
  Left(90, 0);
  EXPECT_EQ(p->ObstacleLines.Start[1], 3);
  // Stored with the smaller index first, as AddLine does.
  EXPECT_EQ(p->ObstacleLines.End[1], 9);
}

TEST_F(PlanEditingTest, ALineStoredEndFirstIsNotAddedAgain) {
  LineList lines;
  PutLine(lines, 0, 7, 3);
  // A line whose start equals its end counts as a free slot whatever its status.
  lines.Status[1] = 2, lines.Start[1] = 5, lines.End[1] = 5;  // start = end: free
  int32_t slot = -1;
  // Finds the pair whichever way round it is stored.
  EXPECT_EQ(AddLine(lines, 3, 7, slot), LineAdd::Exists);
  EXPECT_EQ(AddLine(lines, 9, 2, slot), LineAdd::Added);
  EXPECT_EQ(slot, 1);
  // Adding (9, 2) stores the smaller index first.
  EXPECT_EQ(lines.Start[1], 2);
  EXPECT_EQ(lines.End[1], 9);
}

TEST_F(PlanEditingTest, AtAThousandLinesANewPairGivesTheMessageAnExistingPairNothing) {
  for (int k = 0; k < 3; ++k) PutPoint(p->SectionBoundaryPoints, k, 10.0 * k, 0);
  // Every one of kListLines slots holds the pair 0 to 1.
  for (int n = 0; n < kListLines; ++n) PutLine(p->SectionBoundaryLines, n, 0, 1);
  Enter(51, 0);
  Left(0, 0);
  // A pair that already exists is accepted without a message even when the list is full.
  Left(10, 0);  // existing pair
  EXPECT_TRUE(doubles.messages.shown().empty());
  EXPECT_EQ(e.PickMode, 51);
  doubles.messages.Expect(MsgResult::Ok, "最大値");
  // Any new pair needs a slot, so the maximum message appears and the mode ends.
  Left(20, 0);  // new pair
  ASSERT_EQ(doubles.messages.shown().size(), 1u);
  EXPECT_EQ(doubles.messages.shown()[0].text, "工区境界線数が最大値( 1000 )に達しています。これ以上の追加はできません。");
  EXPECT_EQ(e.PickMode, kNoPickMode);
}

TEST_F(PlanEditingTest, TheRubberBandDrawnAndErasedLeavesTheImageIdentical) {
  platform::RasterCanvas raster(400, 300);
  PlanViewRenderer r(*p, plan.view, raster);
  PutPoint(p->ObstaclePoints, 0, 10, 10);
  PutPoint(p->ObstaclePoints, 1, 80, 40);
  r.RedrawPlanView();
  const auto before = raster.Snapshot();
  e.PickMode = 56, e.SelectedIndex = 0, e.RubberBandEndX = 73.4, e.RubberBandEndY = -20.1;
  PlanEditContext c = Context();
  c.marks.renderer = &r;
  // The band is drawn by exclusive-or, so the second call erases the first exactly.
  DrawLineBand(c);
  EXPECT_NE(raster.Snapshot(), before);
  DrawLineBand(c);
  EXPECT_EQ(raster.Snapshot(), before);
}

// ---- Sections ------------------------------------------------------------------------------

class SectionTest : public PlanEditingTest {
 protected:
  // A closed square of boundary lines from (0, 0) to (100, 100).
  void Square() {
    PutPoint(p->SectionBoundaryPoints, 0, 0, 0);
    PutPoint(p->SectionBoundaryPoints, 1, 100, 0);
    PutPoint(p->SectionBoundaryPoints, 2, 100, 100);
    PutPoint(p->SectionBoundaryPoints, 3, 0, 100);
    // Line n joins point n to point n + 1 modulo 4, closing the square.
    for (int n = 0; n < 4; ++n) PutLine(p->SectionBoundaryLines, n, n, (n + 1) % 4);
  }
  void Sections(std::initializer_list<int> numbers) {
    p->SectionCount = 0;
    // Section n gets its label at X = 10n, Y = 50.
    for (int n : numbers) p->SectionTable[p->SectionCount++] = SectionRecord{n, 10.0 * n, 50};
  }
  std::vector<int> Numbers() const {
    std::vector<int> out;
    for (int s = 0; s < p->SectionCount; ++s) out.push_back(p->SectionTable[s].SectionNumber);
    return out;
  }
};

TEST_F(SectionTest, TheProposedNumberFollowsTheLargest) {
  // With no sections the number proposed is 1; otherwise it is the largest number plus one, even
  // when there are gaps.
  EXPECT_EQ(NextSectionNumber(*p), 1);
  Sections({1, 2, 5});
  EXPECT_EQ(NextSectionNumber(*p), 6);
}

struct InsertCase {
  std::vector<int> before;
  int number;
  std::vector<int> after;
  int at;
};

class SectionInsertion : public SectionTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(SectionInsertion, KeepsNumberOrderAndDuplicates) {
  Sections({});
  for (int n : GetParam().before) p->SectionTable[p->SectionCount++] = SectionRecord{n, 1, 1};
  // The pending record lies just past the last live one; InsertSection moves it into place with
  // the given number.
  p->SectionTable[p->SectionCount] = SectionRecord{0, 42, 43};
  EXPECT_EQ(InsertSection(*p, GetParam().number), GetParam().at);
  EXPECT_EQ(Numbers(), GetParam().after);
  // The returned slot holds the pending record, as its X of 42 shows.
  EXPECT_EQ(p->SectionTable[GetParam().at].X, 42);
}

// A duplicate number goes after its equals: inserting 2 into 1, 2, 3 gives slot 2. A number below
// all others goes to slot 0.
INSTANTIATE_TEST_SUITE_P(Cases, SectionInsertion,
                         ::testing::Values(InsertCase{{1, 3}, 2, {1, 2, 3}, 1}, InsertCase{{1, 2, 3}, 2, {1, 2, 2, 3}, 2},
                                           InsertCase{{}, 7, {7}, 0}, InsertCase{{4, 5}, 1, {1, 4, 5}, 0}));

TEST_F(SectionTest, RegisteringInsideTheSquareStoresTheTypedNumber) {
  Square();
  Sections({1, 3});
  // Labels at X 10 and 90, both at Y 50.
  p->SectionTable[0].X = 10, p->SectionTable[1].X = 90;
  dialogAnswer = [](PlanEditContext& c) {
    NumberEntry entry(c);
    std::string shown;
    EXPECT_TRUE(entry.Commit("2", shown));
    EXPECT_TRUE(entry.Ok());
    entry.Close();
    return kDialogOk;
  };
  Enter(52, 0);
  // 0.5 from the label of section 1: a click within 1.0 of a label registers nothing.
  Left(10.5, 50);  // within 1.0 of a label: nothing
  EXPECT_EQ(dialogs, 0);
  Left(200, 200);  // outside every polygon: nothing
  EXPECT_EQ(dialogs, 0);
  Left(50, 50);
  EXPECT_EQ(dialogs, 1);
  // The typed 2 is inserted between 1 and 3, at the clicked position.
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p->SectionTable[1].X, 50);
  // The section box is refilled with a leading entry followed by every number in order.
  EXPECT_EQ(sectionBox.entries, (std::vector<std::string>{"全体", "1", "2", "3"}));
  EXPECT_EQ(p->ModifiedFlag, 1);
}

TEST_F(SectionTest, ANumberDialogClosedWithoutOkStoresNothing) {
  Square();
  // Two OK answers are queued for the two messages this dialog raises.
  doubles.messages.Expect(MsgResult::Ok).Expect(MsgResult::Ok);
  dialogAnswer = [](PlanEditContext& c) {
    NumberEntry entry(c);
    std::string shown;
    EXPECT_FALSE(entry.Commit("x", shown));  // strict: refused with a message
    EXPECT_TRUE(entry.Commit("0", shown));
    // "0" passes the field check but OK refuses it with the section-number message.
    EXPECT_FALSE(entry.Ok());
    entry.Close();
    return kDialogCancel;
  };
  Enter(52, 0);
  Left(50, 50);
  EXPECT_EQ(p->SectionCount, 0);
  EXPECT_EQ(doubles.messages.Texts(),
            (std::vector<std::string>{kNotNumberMessage, kSectionNumberMessage}));
}

struct DeleteSectionCase {
  int shown;
  int deleted;  // slot
  int shownAfter;
};

class SectionDeletion : public SectionTest, public ::testing::WithParamInterface<DeleteSectionCase> {};

TEST_P(SectionDeletion, DeletingTheShownSectionShowsTheWholeSite) {
  Square();
  Sections({1, 2, 3});
  p->ViewState.DisplaySection = GetParam().shown;
  Enter(52, 1);
  Yes();
  // Clicks on the label of the slot being deleted, at X = 10 * (slot + 1).
  Left(10.0 * (GetParam().deleted + 1), 50);
  EXPECT_EQ(p->SectionCount, 2);
  EXPECT_EQ(p->ViewState.DisplaySection, GetParam().shownAfter);
}

// DisplaySection holds a section number. Deleting section 2 (slot 1) while it is shown returns to
// 0; deleting another section leaves the shown one; 0 stays 0.
INSTANTIATE_TEST_SUITE_P(Cases, SectionDeletion,
                         ::testing::Values(DeleteSectionCase{2, 1, 0}, DeleteSectionCase{2, 0, 2},
                                           DeleteSectionCase{0, 2, 0}));

// ---- Frames ---------------------------------------------------------------------------------

class FrameTest : public PlanEditingTest {
 protected:
  void SetUp() override {
    PlanEditingTest::SetUp();
    // Two meshes each way give the frame cells used by the clicks below.
    p->Drawing.FrameMeshesI = p->Drawing.FrameMeshesJ = 2;
  }
  void Frames(int count) {
    // Frame f + 1 is centred at X = 100f.
    for (int f = 0; f < count; ++f) p->FrameTable[f] = FrameRecord{f + 1, 100.0 * f, 0};
    p->FrameCount = count;
  }
  std::vector<std::pair<int, double>> Table() const {
    std::vector<std::pair<int, double>> out;
    for (int f = 0; f < p->FrameCount; ++f) out.emplace_back(p->FrameTable[f].FrameNumber, p->FrameTable[f].X);
    return out;
  }
};

TEST_F(FrameTest, InsertingFrameTwoRenumbersTheRest) {
  Frames(3);
  std::vector<int> renumbered;
  // Insertion at number 2 takes slot 1 and pushes frames 2 and 3 up to 3 and 4. The callback is
  // called once per moved frame with the values listed.
  EXPECT_EQ(InsertFrame(*p, 2, 555, 0, [&](int32_t old) { renumbered.push_back(old); }), 1);
  EXPECT_EQ(Table(), (std::vector<std::pair<int, double>>{{1, 0}, {2, 555}, {3, 100}, {4, 200}}));
  EXPECT_EQ(renumbered, (std::vector<int>{2, 1}));
  // A number above the count is appended at the end and numbered count + 1.
  EXPECT_EQ(InsertFrame(*p, 99, 777, 0), 4);  // above the count: appended
  EXPECT_EQ(p->FrameTable[4].FrameNumber, 5);
}

TEST_F(FrameTest, DeletingFrameTwoOfFourMovesTheLaterCentresDown) {
  Frames(4);
  Enter(10, 2);
  Yes();
  Left(100, 0);
  // Frame 2 is removed; later frames are numbered down and keep their own centres.
  EXPECT_EQ(Table(), (std::vector<std::pair<int, double>>{{1, 0}, {2, 200}, {3, 300}}));
  EXPECT_EQ(p->ModifiedFlag, 1);
}

TEST_F(FrameTest, TheHundredFirstFrameIsRefusedAtTheClickAndInTheDialog) {
  Frames(kFrameSlots);
  const FrameRecord last = p->FrameTable[kFrameSlots - 1];
  doubles.messages.Expect(MsgResult::Ok, "配置枠数").Expect(MsgResult::Ok, "配置枠数");
  Enter(10, 0);
  // At kFrameSlots frames, the click already shows the maximum message and ends the mode.
  Left(123456, 0);
  EXPECT_EQ(e.PickMode, kNoPickMode);
  EXPECT_EQ(doubles.messages.shown().at(0).text, "配置枠数が最大値( 100 )に達しています。これ以上の追加はできません。");
  e.PickMode = 10, e.SelectedIndex = kFrameSlots - 1, e.NewPointNumber = 1;
  PlanEditContext c = Context();
  NumberEntry entry(c);
  // The number dialog's OK refuses too, raising the second message and leaving the table and the
  // last frame untouched.
  EXPECT_FALSE(entry.Ok());
  EXPECT_EQ(p->FrameCount, kFrameSlots);
  EXPECT_EQ(p->FrameTable[kFrameSlots - 1].X, last.X);
}

TEST_F(FrameTest, PlacedFrameGetsTheTypedPosition) {
  Frames(2);
  dialogAnswer = [](PlanEditContext& c) {
    NumberEntry entry(c);
    std::string shown;
    entry.Commit("1", shown);
    EXPECT_TRUE(entry.Ok());
    return kDialogOk;
  };
  Enter(10, 0);
  // The second left click moves the pending frame before it is confirmed.
  Left(500, 0);
  Left(600, 0);  // re-placed
  // The right click opens the dialog, whose number 1 inserts the frame first; the existing frames
  // become 2 and 3.
  Right();
  EXPECT_EQ(Table(), (std::vector<std::pair<int, double>>{{1, 600}, {2, 0}, {3, 100}}));
  // The mode stays on for the next placement.
  EXPECT_EQ(e.PickMode, 10);
}

TEST_F(FrameTest, AMoveRefusedOrCancelledReturnsToTheOldCentre) {
  Frames(3);
  p->FrameTable[1].X = 100.123456;
  Enter(10, 1);
  Left(100, 0);
  Left(400, 0);
  No();
  Right();
  // A No answer returns the frame to its exact stored centre.
  EXPECT_EQ(p->FrameTable[1].X, 100.123456);
  EXPECT_EQ(p->FrameTable[1].FrameNumber, 2);
  Left(100, 0);
  Left(200, 0);  // the cell of frame 3
  // The cell of another frame is refused even when answered Yes.
  Yes();
  Right();
  EXPECT_EQ(p->FrameTable[1].X, 100.123456);
  Left(100, 0);
  Left(400, 0);
  PlanEditContext c = Context();
  // Cancelling a move in progress restores both centre and number.
  CancelFrameEdit(c);
  EXPECT_EQ(p->FrameTable[1].X, 100.123456);
  EXPECT_EQ(p->FrameTable[1].FrameNumber, 2);
  EXPECT_EQ(p->ModifiedFlag, 0);
}

TEST_F(FrameTest, ThePreviewDrawnAndErasedLeavesTheImageIdentical) {
  platform::RasterCanvas raster(400, 300);
  PlanViewRenderer r(*p, plan.view, raster);
  Frames(1);
  r.RedrawPlanView();
  const auto before = raster.Snapshot();
  Enter(10, 0);
  PlanEditContext c = Context();
  c.marks.renderer = &r;
  PickDrawingFrame(c, MouseButton::Left, 40, 30);
  // Each placement click erases the previous preview by exclusive-or before drawing the new one.
  PickDrawingFrame(c, MouseButton::Left, -60, 10);
  EXPECT_NE(raster.Snapshot(), before);
  // Cancelling erases the last preview, leaving the image as before.
  CancelFrameEdit(c);
  EXPECT_EQ(raster.Snapshot(), before);
}

TEST_F(FrameTest, AChangedNumberThenCancelLeavesNoLabel) {
  Enter(10, 0);
  Left(40, 30);
  dialogAnswer = [](PlanEditContext& c) {
    NumberEntry entry(c);
    std::string shown;
    entry.Commit("7", shown);
    entry.Commit("3", shown);
    entry.Close();
    return kDialogCancel;
  };
  Right();
  // A cancelled dialog adds no frame, whatever numbers were typed.
  EXPECT_EQ(p->FrameCount, 0);
  // The last text drawn at each place for each number is black.
  std::map<std::pair<std::string, std::pair<int, int>>, platform::TColor> last;
  for (const platform::CanvasOp& op : plan.canvas.OpsOf(platform::CanvasOp::Kind::TextOut))
    last[{op.text, {op.points.at(0).x, op.points.at(0).y}}] = op.font.color;
  // At least three distinct text and position pairs, so more than one number was drawn before the
  // cancel.
  EXPECT_GE(last.size(), 3u);
  for (const auto& [key, colour] : last) EXPECT_EQ(colour, kMarkBlack) << key.first;
}

// ---- Typed coordinates ------------------------------------------------------------------------

TEST_F(PlanEditingTest, TypedCoordinatesAddAPointAndCancelRestoresAMove) {
  Enter(55, 0);
  // One message is queued for "nan" and one for the empty text, both refused as not numbers.
  doubles.messages.Expect(MsgResult::Ok, kNotNumberMessage).Expect(MsgResult::Ok, kNotNumberMessage);
  PlanEditContext c = Context();
  BeginTypedCoordinates(c);
  {
    CoordinateEntry entry(c);
    EXPECT_EQ(entry.TextX(), "0.000");
    std::string shown;
    c.project.ModifiedFlag = 0;
    EXPECT_FALSE(entry.CommitX("nan", shown));
    EXPECT_FALSE(entry.CommitX("", shown));
    EXPECT_TRUE(entry.CommitX("12.34567", shown));
    // The field shows the value rounded to three decimals, and that rounded value is what gets
    // stored.
    EXPECT_EQ(shown, "12.346");
    entry.Ok();
    entry.Close();
  }
  EXPECT_EQ(p->ObstaclePoints.Status[0], 1);
  EXPECT_EQ(p->ObstaclePoints.X[0], 12.346);
  // The next free slot is 1, so the button stays shown for a further typed point.
  EXPECT_EQ(e.SelectedIndex, 1);
  EXPECT_TRUE(button);

  Enter(55, 1);
  // (12, 0) lies within 1.0 of the point at 12.346, which picks it for the move.
  Left(12, 0);
  {
    CoordinateEntry entry(c);
    std::string shown;
    entry.CommitX("50", shown);
    entry.CommitY("60", shown);
    // Cancel discards both typed values and returns the held point to where it was.
    entry.Cancel();
    entry.Close();
  }
  EXPECT_EQ(p->ObstaclePoints.Status[0], 1);
  EXPECT_EQ(p->ObstaclePoints.X[0], 12.346);
  EXPECT_EQ(p->ObstaclePoints.Y[0], 0);
}

TEST_F(PlanEditingTest, ATypedPositionOnAnotherPointIsRefusedAndTheSlotStaysFree) {
  PutPoint(p->PlanBoundaryPoints, 0, 0, 0);
  Enter(80, 0);
  PlanEditContext c = Context();
  BeginTypedCoordinates(c);
  CoordinateEntry entry(c);
  std::string shown;
  // X 0.5 with Y left at 0.000 lies within 1.0 of plan boundary point 0, so the add is refused.
  entry.CommitX("0.5", shown);
  entry.Ok();
  entry.Close();
  EXPECT_FALSE(p->PlanBoundaryPoints.InUse(1));
  // The refused slot keeps its old contents and stays free, and the button stays shown.
  EXPECT_EQ(p->PlanBoundaryPoints.X[1], 0);
  EXPECT_TRUE(button);
}

}  // namespace
}  // namespace brasko
