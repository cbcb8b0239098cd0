/*
 * Tests the mouse editing of a section's current line, where a PickController's PickState, driven
 * by clicks, steers MouseEditing through move, add and delete picks. A move or add is previewed on
 * the working line and confirmed by a right click after a scripted Yes, which counts the edit in
 * SectionEdited. The fixture wires document, editor state, canvas, view, picks and edit together
 * and gathers every prompt text from both. It swaps in scripted messages for each test and
 * restores the earlier service afterwards.
 */
#include "tindel/core/MouseEditing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/RecordingCanvas.h"
#include "support/PlatformDoubles.h"
#include "tindel/core/SectionShape.h"

namespace tindel {
namespace {

using platform::MsgResult;

// One section with the ground (-10, 0), (0, 5), (10, 0) current, shown at
// 10 pixels a metre on a 400 x 300 image centred on (0, 0).
struct MouseFixture : ::testing::Test {
  SectionDocument doc;
  EditorState editor;
  platform::RecordingCanvas canvas{400, 300};
  // Members are built in declaration order, so doc, editor and canvas must stay above the view
  // that takes them, and the view and editor above picks and edit.
  SectionViewRenderer view{doc, editor, canvas};
  std::vector<std::string> prompts;
  // Picks and edit both append to prompts, so prompts.back() is the latest prompt from either.
  PickController picks{view, editor, [this](const std::string& t) { prompts.push_back(t); }};
  MouseEditing edit{doc, view, picks, [this](const std::string& t) { prompts.push_back(t); }};
  platform_test::ScriptedMessages messages;
  // Holds the service that SetMessages replaced, for TearDown to put back.
  platform::MessageService* previous = nullptr;

  // The section is stored in slot 0 and loaded back, so the record and the working copy hold the
  // same ground before any test edits it.
  void SetUp() override {
    previous = platform::SetMessages(&messages);
    doc.ClearWorkingSection();
    doc.WorkingSection.Name = "A";
    SetGround({{-10, 0}, {0, 5}, {10, 0}});
    doc.StoreWorkingSection(0);
    doc.SectionList.CrossSectionCount = 1;
    doc.SectionList.CurrentSectionIndex = 0;
    doc.LoadWorkingSection(0);
    doc.WorkingSection.CurrentLayer = kGroundLine;
    doc.View.Scale = 10.0;
    editor.UiMode = kUiMouseEditing;
    view.RedrawView();
  }
  void TearDown() override { platform::SetMessages(previous); }

  // Deltas are recomputed after Assign so the derived columns match the new L and H values.
  void SetGround(const std::vector<std::pair<double, double>>& pts) {
    std::vector<SectionPoint> v;
    for (const auto& [l, h] : pts) v.push_back(InsertedPoint(l, h));
    doc.WorkingSection.Lines[kGroundLine].Assign(v);
    RecomputeDeltas(doc.WorkingSection.Lines[kGroundLine]);
  }
  // Converts metres to pixels through the current doc.View and returns whatever popup name
  // MouseDown gives, or null.
  const char* Click(MouseButton b, double l, double h) {
    return picks.MouseDown(b, PixelX(doc.View, l), PixelY(doc.View, h));
  }
  std::vector<std::pair<double, double>> Ground() const {
    std::vector<std::pair<double, double>> out;
    for (const SectionPoint& p : doc.WorkingSection.Lines[kGroundLine].Points()) out.emplace_back(p.L, p.H);
    return out;
  }
};

// Each left click in the target state replaces the preview, so only the last target (3, 8) is on
// the line; the Yes-confirmed right click keeps it, counts one edit and returns to source picking.
TEST_F(MouseFixture, MovePreviewedThreeTimesThenConfirmedMovesOnePoint) {
  edit.StartMove();
  EXPECT_EQ(picks.PickState, kPickMoveSource);
  // (0.2, 4.8) lies nearest to (0, 5), so that point is the one picked.
  Click(MouseButton::Left, 0.2, 4.8);
  EXPECT_EQ(picks.PickState, kPickMoveTarget);
  Click(MouseButton::Left, 1, 6);
  Click(MouseButton::Left, 2, 7);
  Click(MouseButton::Left, 3, 8);
  EXPECT_EQ(Ground(), (std::vector<std::pair<double, double>>{{-10, 0}, {3, 8}, {10, 0}}));
  messages.Expect(MsgResult::Yes, "点を移動してよろしいですか？", "確認");
  Click(MouseButton::Right, 0, 0);
  EXPECT_EQ(Ground(), (std::vector<std::pair<double, double>>{{-10, 0}, {3, 8}, {10, 0}}));
  EXPECT_EQ(doc.SectionEdited, 1);
  EXPECT_EQ(picks.PickState, kPickMoveSource);
  EXPECT_EQ(prompts.back(), kPromptMoveSource);
}

// Answering No drops the preview and leaves SectionEdited at 0.
TEST_F(MouseFixture, AnsweringNoLeavesTheLine) {
  const auto before = Ground();
  edit.StartMove();
  Click(MouseButton::Left, 0, 5);
  Click(MouseButton::Left, 3, 8);
  messages.Expect(MsgResult::No, "点を移動");
  Click(MouseButton::Right, 0, 0);
  EXPECT_EQ(Ground(), before);
  EXPECT_EQ(doc.SectionEdited, 0);
}

// The view changes after the preview, yet the confirmed point is (4, 2): the preview's metres
// stand, not the right click's pixels read through the new scale and centre.
TEST_F(MouseFixture, ConfirmUsesThePreviewedPositionAfterAZoom) {
  edit.StartMove();
  Click(MouseButton::Left, 0, 5);
  Click(MouseButton::Left, 4, 2);
  doc.View.Scale = 3.0;  // zoomed between preview and confirmation
  doc.View.CentreL = 50.0;
  messages.Expect(MsgResult::Yes);
  picks.MouseDown(MouseButton::Right, 0, 0);
  EXPECT_EQ(Ground()[1], (std::pair<double, double>{4, 2}));
}

struct AddCase {
  double clickL;
  int insertedAt;
};

// The reference is (0, 5) at index 1: a click at L 3 lands at index 2, while L -3 and the equal L
// 0 land at index 1; the new point is valid and numbered index + 1.
TEST_F(MouseFixture, AddGoesAfterTheReferenceOnlyWhenTheClickIsToItsRight) {
  for (const AddCase& c : {AddCase{3, 2}, AddCase{-3, 1}, AddCase{0, 1}}) {
    SetGround({{-10, 0}, {0, 5}, {10, 0}});
    edit.StartAdd();
    Click(MouseButton::Left, 0, 5);
    Click(MouseButton::Left, c.clickL, 7);
    messages.Expect(MsgResult::Yes, "点を追加してよろしいですか？");
    Click(MouseButton::Right, 0, 0);
    ASSERT_EQ(Ground().size(), 4u) << c.clickL;
    EXPECT_EQ(Ground()[static_cast<std::size_t>(c.insertedAt)], (std::pair<double, double>{c.clickL, 7}))
        << c.clickL;
    const SectionPoint& p = doc.WorkingSection.Lines[kGroundLine][c.insertedAt];
    EXPECT_TRUE(p.Valid());
    EXPECT_EQ(p.Number, c.insertedAt + 1);
    EXPECT_EQ(picks.PickState, kPickAddReference);
  }
}

// With kMaxLinePoints already on the line, the first click shows the limit error, ends picking and
// adds nothing.
TEST_F(MouseFixture, AddToAFullLineIsRefused) {
  std::vector<std::pair<double, double>> full;
  for (int k = 0; k < kMaxLinePoints; ++k) full.emplace_back(k * 0.01, 0.0);
  SetGround(full);
  edit.StartAdd();
  messages.Expect(MsgResult::Ok, kLinePointLimitMessage, "エラー");
  Click(MouseButton::Left, 0, 0);
  EXPECT_EQ(picks.PickState, kPickNone);
  EXPECT_EQ(doc.WorkingSection.Lines[kGroundLine].Count(), kMaxLinePoints);
}

// Deleting the only point keeps the delete state; the next click finds no point on the empty line,
// so picking ends and the default prompt returns.
TEST_F(MouseFixture, DeleteTheOnlyPointThenTheNextClickGivesUp) {
  SetGround({{1, 1}});
  edit.StartDelete();
  messages.Expect(MsgResult::Yes, "点を削除してよろしいですか？");
  Click(MouseButton::Left, 0, 0);
  EXPECT_TRUE(doc.WorkingSection.Lines[kGroundLine].Empty());
  EXPECT_EQ(picks.PickState, kPickDelete);
  Click(MouseButton::Left, 0, 0);
  EXPECT_EQ(picks.PickState, kPickNone);
  EXPECT_EQ(prompts.back(), kDefaultPrompt);
}

struct DispatchCase {
  int32_t state;
  int markState;
  MouseButton button;
  int32_t stateAfter;
  const char* popup;
};

TEST_F(MouseFixture, DispatcherRoutesByStateAndButton) {
  const std::vector<DispatchCase> cases = {
      {kPickNone, 0, MouseButton::Right, kPickNone, "PopupMenu2"},
      {kPickNone, 0, MouseButton::Middle, kPickNone, nullptr},
      {kPickNone, 0, MouseButton::Left, kPickNone, nullptr},
      {kPickMoveSource, 0, MouseButton::Right, kPickNone, nullptr},
      {kPickMoveSource, 0, MouseButton::Middle, kPickNone, nullptr},
      {kPickMoveSource, 0, MouseButton::Left, kPickMoveTarget, nullptr},
      {kPickAddReference, 0, MouseButton::Left, kPickAddTarget, nullptr},
      {kPickAddReference, 0, MouseButton::Right, kPickNone, nullptr},
      {kPickMoveTarget, 1, MouseButton::Right, kPickMoveSource, nullptr},  // no preview yet
      {kPickAddTarget, 1, MouseButton::Middle, kPickAddReference, nullptr},
      {kPickMoveTarget, 1, MouseButton::Left, kPickMoveTarget, nullptr},
      {kPickDelete, 0, MouseButton::Right, kPickNone, nullptr},
  };
  // Each case resets PickState, MarkState and PickedPoint and copies the working section into
  // SavedWorkingSection, so every case starts from the same state.
  for (const DispatchCase& c : cases) {
    picks.PickState = c.state;
    edit.MarkState = c.markState;
    edit.PickedPoint = 1;
    doc.SavedWorkingSection = doc.WorkingSection;
    const char* popup = Click(c.button, 0, 5);
    EXPECT_EQ(picks.PickState, c.stateAfter) << c.state << " button " << static_cast<int>(c.button);
    EXPECT_STREQ(popup, c.popup) << c.state;
  }
}

// A layer change during an add target drops the fourth, previewed point and ends picking, so the
// following click leaves the plan line at one point.
TEST_F(MouseFixture, ChangingTheLineMidPickEndsThePickAndDropsThePreview) {
  SetGround({{-10, 0}, {0, 5}, {10, 0}});
  std::vector<SectionPoint> plan = {InsertedPoint(-1, 9)};
  doc.WorkingSection.Lines[kPlanLine].Assign(plan);
  const auto before = Ground();
  edit.StartAdd();
  Click(MouseButton::Left, 10, 0);
  Click(MouseButton::Left, 12, 1);
  ASSERT_EQ(Ground().size(), 4u);
  doc.WorkingSection.CurrentLayer = kPlanLine;  // the layer box changed
  edit.LayerChanged();
  EXPECT_EQ(picks.PickState, kPickNone);
  EXPECT_EQ(Ground(), before);
  EXPECT_EQ(doc.WorkingSection.CurrentLayer, kPlanLine);
  // The next click is no edit of the new line.
  Click(MouseButton::Left, -1, 9);
  EXPECT_EQ(doc.WorkingSection.Lines[kPlanLine].Count(), 1);
}

struct EndCase {
  int edited;
  MsgResult answer;
  bool ends;
  double storedH;  // H of point 1 in the record afterwards
  double workingH;
};

// With an edit, Yes stores the working H 9 and marks the document modified, No reloads the stored
// 5, and Cancel keeps the mode and the working 9; with no edit nothing is asked and the working 9
// stays.
TEST_F(MouseFixture, EndOfTheModeStoresReloadsOrStays) {
  const std::vector<EndCase> cases = {
      {1, MsgResult::Yes, true, 9, 9},
      {1, MsgResult::No, true, 5, 5},
      {1, MsgResult::Cancel, false, 5, 9},
      {0, MsgResult::Ok, true, 5, 9},  // nothing confirmed: no question
  };
  for (const EndCase& c : cases) {
    doc.LoadWorkingSection(0);
    doc.Section(0)->Lines[kGroundLine][1].H = 5;
    doc.WorkingSection.Lines[kGroundLine][1].H = 9;
    doc.WorkingSection.CurrentLayer = kGroundLine;
    doc.SectionEdited = c.edited;
    doc.DocumentModified = 0;
    picks.PickState = kPickDelete;
    if (c.edited) messages.Expect(c.answer, kAskKeepMouseEdits, "確認");
    EXPECT_EQ(edit.EndMode(), c.ends);
    EXPECT_EQ(picks.PickState, kPickNone);
    EXPECT_EQ(doc.Section(0)->Lines[kGroundLine][1].H, c.storedH) << static_cast<int>(c.answer);
    EXPECT_EQ(doc.WorkingSection.Lines[kGroundLine][1].H, c.workingH) << static_cast<int>(c.answer);
    EXPECT_EQ(doc.DocumentModified, c.answer == MsgResult::Yes ? 1 : 0);
  }
}

// BeginMode fails once CurrentSectionIndex is -1.
TEST_F(MouseFixture, ModeNeedsACurrentSection) {
  EXPECT_TRUE(edit.BeginMode());
  doc.SectionList.CurrentSectionIndex = -1;
  EXPECT_FALSE(edit.BeginMode());
}

// Points 0 and 1 both lie 1 from the origin and point 2 lies 0.5 away; giving point 2 a negative
// Number makes it invalid, which leaves the tie to the lower index. A point with |L| over 9000 is
// skipped, while one with H 9999 still counts, and an empty line gives -1.
TEST(NearestPointTest, TiesKeepTheLowerIndexAndInvalidPointsTakeNoPart) {
  LayerLine line;
  for (auto [l, h] : std::vector<std::pair<double, double>>{{-1, 0}, {1, 0}, {0, 0.5}, {9500, 0}, {0.2, 9999}})
    line.Append(InsertedPoint(l, h));
  EXPECT_EQ(NearestPoint(line, 0, 0), 2);
  line[2].Number = -3;
  EXPECT_EQ(NearestPoint(line, 0, 0), 0);          // tie between 0 and 1
  EXPECT_EQ(NearestPoint(line, 9400, 0), 1);       // |L| > 9000 takes no part
  EXPECT_EQ(NearestPoint(line, 0.2, 9998), 4);     // |H| > 9000 does
  EXPECT_EQ(NearestPoint(LayerLine{}, 0, 0), -1);
}

}  // namespace
}  // namespace tindel
