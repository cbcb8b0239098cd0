/*
 * Checks the geometry behind line fitting and the mouse-driven fits that use it. The pure helpers
 * (vertical intersection, extension crossing, nearest line and segment, projection) are called
 * directly on lines built from (L, H) pairs. A fixture wires a document, a renderer on a recording
 * canvas, the pick controller, mouse editing and LineFitting together. It scripts the answers to
 * confirmation and error messages and clicks in metres through the view's pixel mapping. Each fit
 * steps through pick states: pick on the current line, pick the target, confirm, edit, then return
 * to the state for the next fit.
 */
#include "tindel/core/LineFitting.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/RecordingCanvas.h"
#include "support/PlatformDoubles.h"
#include "tindel/core/SectionShape.h"

namespace tindel {
namespace {

using platform::MsgResult;
using LH = std::vector<std::pair<double, double>>;

// RecomputeDeltas gives each point the dL and dH an edited line would have. This lets lines built
// here compare with lines changed by the fits.
LayerLine MakeLine(const LH& pts) {
  LayerLine line;
  for (const auto& [l, h] : pts) line.Append(InsertedPoint(l, h));
  RecomputeDeltas(line);
  return line;
}

// Reducing a line to (L, H) pairs lets a whole line be checked with one EXPECT_EQ.
LH Points(const LayerLine& line) {
  LH out;
  for (const SectionPoint& p : line.Points()) out.emplace_back(p.L, p.H);
  return out;
}

struct VerticalCase {
  double hp;
  double want;
};

// The step holds two points at L=5, with heights 0 and 10. The height nearer hp is taken: 7 gives
// 10 and 3 gives 0, while the tie at 5 gives 0. L=11 lies past the line's end at 10 and returns
// -1.
TEST(FitGeometry, VerticalFitOntoAStepTakesTheNearerHeight) {
  const LayerLine step = MakeLine({{0, 0}, {5, 0}, {5, 10}, {10, 10}});
  for (const VerticalCase& c : {VerticalCase{7, 10}, VerticalCase{3, 0}, VerticalCase{5, 0}}) {
    double h = -1;
    ASSERT_EQ(VerticalIntersection(step, 5, c.hp, h), 1) << c.hp;
    EXPECT_EQ(h, c.want) << c.hp;
  }
  double h = 0;
  EXPECT_EQ(VerticalIntersection(step, 11, 0, h), -1);
}

// The current segment runs from (0,0) to (2,1), a slope of 0.5. Extended, it meets the vertical
// target at L=5, H=2.5.
TEST(FitGeometry, SegmentExtensionCrossingTheTarget) {
  const LayerLine current = MakeLine({{0, 0}, {2, 1}});
  double l = 0;
  double h = 0;
  ASSERT_EQ(SegmentLineIntersection(MakeLine({{5, -10}, {5, 10}}), current, 0, 1, l, h), 1);
  EXPECT_DOUBLE_EQ(l, 5.0);
  EXPECT_DOUBLE_EQ(h, 2.5);
  // Beyond the target's own segments: not taken.
  EXPECT_EQ(SegmentLineIntersection(MakeLine({{5, 10}, {5, 20}}), current, 0, 1, l, h), -1);
  // Parallel: none.
  EXPECT_EQ(SegmentLineIntersection(MakeLine({{0, 5}, {2, 6}}), current, 0, 1, l, h), -1);
}

TEST(FitGeometry, NearestSegmentAndLine) {
  SectionWorkingCopy ws;
  ws.Lines[1] = MakeLine({{-10, 0}, {10, 0}});
  ws.Lines[2] = MakeLine({{-10, -2}, {10, -2}});
  ws.Lines[3] = MakeLine({{-10, 2}, {10, 2}});
  EXPECT_EQ(NearestLayerLine(ws, 1, 0, 1), 3);
  EXPECT_EQ(NearestLayerLine(ws, 1, 0, -1.5), 2);
  EXPECT_EQ(NearestLayerLine(ws, 1, 0, 0), 2);  // equally near: the lower index
  // The point (1.9, 4) lies nearer segment 1, from (1,0) to (2,5), than segment 0 along H=0.
  EXPECT_EQ(NearestSegment(MakeLine({{0, 0}, {1, 0}, {2, 5}}), 1.9, 4), 1);
  double fl = 0;
  double fh = 0;
  // A segment with both ends at one point gives -1. The foot from (3,1) onto the line through
  // (0,0)-(2,0) lands at L=3, past the end, and is not clamped.
  EXPECT_EQ(ProjectPointOnSegment(0, 0, 0, 0, 1, 1, fl, fh), -1);
  EXPECT_EQ(ProjectPointOnSegment(0, 0, 2, 0, 3, 1, fl, fh), 1);
  EXPECT_EQ(fl, 3.0);
}

// A section with the ground current at 10 pixels a metre.
struct FitFixture : ::testing::Test {
  SectionDocument doc;
  EditorState editor;
  platform::RecordingCanvas canvas{400, 300};
  SectionViewRenderer view{doc, editor, canvas};
  std::vector<std::string> prompts;
  PickController picks{view, editor, [this](const std::string& t) { prompts.push_back(t); }};
  MouseEditing edit{doc, view, picks, [this](const std::string& t) { prompts.push_back(t); }};
  LineFitting fit{doc, view, picks, edit, [this](const std::string& t) { prompts.push_back(t); }};
  platform_test::ScriptedMessages messages;
  platform::MessageService* previous = nullptr;

  void SetUp() override {
    // The scripted service replaces the global one, and TearDown puts the previous service back so
    // later tests see the original.
    previous = platform::SetMessages(&messages);
    doc.WorkingSection.CurrentLayer = kGroundLine;
    doc.View.Scale = 10.0;
    editor.UiMode = kUiMouseEditing;
    view.RedrawView();
  }
  void TearDown() override { platform::SetMessages(previous); }
  LayerLine& Ground() { return doc.WorkingSection.Lines[kGroundLine]; }
  // Converting through the document's view settings lets the tests click in section metres instead
  // of pixels.
  void Click(MouseButton b, double l, double h) { picks.MouseDown(b, PixelX(doc.View, l), PixelY(doc.View, h)); }
};

// The soft-rock line runs from (-10,1) to (10,3), so it has H=2 at L=0. Fitting ground point (0,5)
// keeps that point and inserts (0,2). A click at L=3 places it after, at index 2, and a click at
// -3 places it before, at index 1.
TEST_F(FitFixture, VerticalFitInsertsOnTheSideOfTheClick) {
  for (auto [clickL, at] : std::vector<std::pair<double, int>>{{3, 2}, {-3, 1}}) {
    Ground() = MakeLine({{-10, 5}, {0, 5}, {10, 5}});
    doc.WorkingSection.Lines[kSoftRock1Line] = MakeLine({{-10, 1}, {10, 3}});
    fit.StartPointFit();
    Click(MouseButton::Left, 0, 5);
    EXPECT_EQ(picks.PickState, kPickFitPointTarget);
    messages.Expect(MsgResult::Yes, kAskFitPoint, "確認");
    Click(MouseButton::Left, clickL, 2);
    ASSERT_EQ(Ground().Count(), 4);
    EXPECT_EQ(Points(Ground())[static_cast<std::size_t>(at)], (std::pair<double, double>{0, 2}));
    EXPECT_EQ(picks.PickState, kPickFitPoint);
    EXPECT_EQ(doc.SectionEdited, 1);
  }
}

// The target begins at L=2, so the vertical through the picked point at L=-10 misses it. The error
// is shown and the ground keeps its three points.
TEST_F(FitFixture, VerticalFitThatMissesTheTargetShowsItsError) {
  Ground() = MakeLine({{-10, 5}, {0, 5}, {10, 5}});
  doc.WorkingSection.Lines[kSoftRock1Line] = MakeLine({{2, 1}, {10, 3}});
  fit.StartPointFit();
  Click(MouseButton::Left, -10, 5);
  messages.Expect(MsgResult::Ok, kFitPointFailed, "エラー");
  Click(MouseButton::Left, 5, 2);
  EXPECT_EQ(Ground().Count(), 3);
  EXPECT_EQ(picks.PickState, kPickFitPoint);
}

// The click nearer (2,1) picks point 2. The segment from (0,0) extended meets the target at
// (5,2.5), and only that end moves.
TEST_F(FitFixture, SegmentEndMovesToTheCrossingOfItsExtension) {
  Ground() = MakeLine({{-10, 0}, {0, 0}, {2, 1}});
  doc.WorkingSection.Lines[kSoftRock1Line] = MakeLine({{5, -10}, {5, 10}});
  fit.StartSegmentFit();
  Click(MouseButton::Left, 1.8, 0.9);  // nearer the segment's second end
  EXPECT_EQ(edit.PickedPoint, 2);
  messages.Expect(MsgResult::Yes, kAskFitSegment);
  Click(MouseButton::Left, 5, 8);
  EXPECT_EQ(Points(Ground()), (LH{{-10, 0}, {0, 0}, {5, 2.5}}));
  EXPECT_EQ(picks.PickState, kPickFitSegment);
}

struct RangeCase {
  const char* name;
  double startL, endL;
  LH want;
};

// The source points lying between the two picked ground points replace the ground points there.
// From 0 to 10 nothing lies between, so 2, 4 and 8 are only inserted. From -10 to 10, ground point
// 0 gives way to -5, 2, 4 and 8. With the end before the start, the copies follow the start point
// at 10.
TEST_F(FitFixture, RangeCopy) {
  const std::vector<RangeCase> cases = {
      {"neighbours: only inserts", 0, 10, {{-10, 0}, {0, 0}, {2, 5}, {4, 6}, {8, 5}, {10, 0}}},
      {"points between are replaced", -10, 10, {{-10, 0}, {-5, 5}, {2, 5}, {4, 6}, {8, 5}, {10, 0}}},
      {"end before start: after the start", 10, 0, {{-10, 0}, {0, 0}, {10, 0}, {2, 5}, {4, 6}, {8, 5}}},
  };
  for (const RangeCase& c : cases) {
    Ground() = MakeLine({{-10, 0}, {0, 0}, {10, 0}});
    LayerLine source = MakeLine({{-15, 5}, {-5, 5}, {2, 5}, {4, 6}, {8, 5}, {12, 5}});
    source[3].Number = -4;  // invalid: copied as invalid
    source[2].Phi = 15.0;
    doc.WorkingSection.Lines[kSoftRock1Line] = source;
    // Only the second case moves source point 1 to L=-5, so it falls inside the -10..10 range.
    if (c.startL == -10) doc.WorkingSection.Lines[kSoftRock1Line][1].L = -5;
    fit.StartRangeCopy();
    Click(MouseButton::Left, c.startL, 0);
    Click(MouseButton::Left, c.endL, 0);
    EXPECT_EQ(picks.PickState, kPickRangeSource) << c.name;
    messages.Expect(MsgResult::Yes, kAskFitRange);
    Click(MouseButton::Left, 3, 5.5);
    EXPECT_EQ(Points(Ground()), c.want) << c.name;
    int invalid = 0;
    for (const SectionPoint& p : Ground().Points()) {
      if (!p.Valid()) {
        ++invalid;
        EXPECT_EQ(p.L, 4.0) << c.name;
      }
      if (p.L == 2.0) {
        EXPECT_EQ(p.Phi, 15.0) << c.name;
      }
    }
    EXPECT_EQ(invalid, 1) << c.name;
    EXPECT_EQ(picks.PickState, kPickRangeStart) << c.name;
  }
}

// The ground already holds kMaxLinePoints points, so inserting three more is refused after the
// confirmation. The line and SectionEdited stay unchanged.
TEST_F(FitFixture, RangeCopyPastThePointLimitIsRefused) {
  LH many;
  for (int k = 0; k < kMaxLinePoints - 2; ++k) many.emplace_back(-10 + k * 0.001, 0);
  many.emplace_back(0, 0);
  many.emplace_back(10, 0);
  Ground() = MakeLine(many);
  doc.WorkingSection.Lines[kSoftRock1Line] = MakeLine({{-15, 5}, {2, 5}, {4, 6}, {12, 5}});
  const LH before = Points(Ground());
  fit.StartRangeCopy();
  Click(MouseButton::Left, 0, 0);
  Click(MouseButton::Left, 10, 0);
  messages.Expect(MsgResult::Yes, kAskFitRange);
  messages.Expect(MsgResult::Ok, kLinePointLimitMessage, "エラー");
  Click(MouseButton::Left, 3, 5.5);
  EXPECT_EQ(Points(Ground()), before);
  EXPECT_EQ(doc.SectionEdited, 0);
}

// A source click where no other line lies falls back to picking the range end, with its prompt.
// Each right click steps back one state, first to the range start and then to no pick.
TEST_F(FitFixture, RangeSourceWithoutALineReturnsToTheRangeEnd) {
  Ground() = MakeLine({{-10, 0}, {0, 0}, {10, 0}});
  fit.StartRangeCopy();
  Click(MouseButton::Left, 0, 0);
  Click(MouseButton::Left, 10, 0);
  Click(MouseButton::Left, 3, 5);
  EXPECT_EQ(picks.PickState, kPickRangeEnd);
  EXPECT_EQ(prompts.back(), kPromptRangeEnd);
  Click(MouseButton::Right, 0, 0);
  EXPECT_EQ(picks.PickState, kPickRangeStart);
  Click(MouseButton::Right, 0, 0);
  EXPECT_EQ(picks.PickState, kPickNone);
}

}  // namespace
}  // namespace tindel
