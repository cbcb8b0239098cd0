// Pick mode 90 driven by scripted clicks: the route with its detour points,
// the questions and their default buttons, the refusals, the placing of an
// accepted haul, correction, deletion and the steps back of right clicks.
// The entry dialog is stood in for by its working logic.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brasko/app/ManualHaulEntry.h"
#include "brasko/app/ManualHaulPick.h"
#include "brasko/app/RecordPicks.h"
#include "brasko/calc/ManualHaul.h"
#include "brasko/calc/ManualHaulGroups.h"
#include "brasko/app/PickModes.h"
#include "brasko/model/Tables.h"
#include "platform/core/RasterCanvas.h"
#include "support/ManualHaulInvariant.h"
#include "support/PlatformDoubles.h"
#include "support/RecordingPlanView.h"

using namespace brasko;
using brasko_test::ManualHaulInvariantFixture;
using platform::MsgResult;

namespace {

// Where things stand on the site of section 1 (site units).
struct Pt {
  double x, y;
};
constexpr Pt kCutAt{0, 0};        // block 0: cut
constexpr Pt kFillAt{100, 0};     // block 1: fill
constexpr Pt kFill2At{100, 60};   // block 2: fill
constexpr Pt kDetourAt[3] = {{30, 20}, {50, 20}, {70, 20}};

class ManualHaulPickTest : public ManualHaulInvariantFixture {
 protected:
  void SetUp() override {
    ManualHaulInvariantFixture::SetUp();
    Section(0, 1);
    p->ViewState.DisplaySection = 1;
    p->ViewState.DisplayHaulGroup = 1;
    Block(1, {{kSand, 100.0}}, {}, kCutAt.x, kCutAt.y, 10, kCutAt.x, kCutAt.y, 10);
    Block(1, {}, {{kFill, 80.0}}, kFillAt.x, kFillAt.y, 5, kFillAt.x, kFillAt.y, 5);
    Block(1, {}, {{kFill, 50.0}}, kFill2At.x, kFill2At.y, 5, kFill2At.x, kFill2At.y, 5);
    for (int k = 0; k < 3; ++k) Detour(k, kDetourAt[k].x, kDetourAt[k].y);
    editor.PickMode = kManualHaulPickMode;
    editor.EditSubMode = 0;
  }

  ManualHaulPickContext Context() {
    return ManualHaulPickContext{*p, editor, plan ? plan->Marks() : PlanMarks{}, [this] { return Dialog(); },
                                 [this](const std::string& s) { prompts.push_back(s); }};
  }

  // The entry dialog: OK with its proposal (or `volume` in layer 1), or Cancel.
  int Dialog() {
    ++dialogs;
    ManualHaulEntry e;
    if (BeginManualHaulEntry(*p, editor.SelectedIndex, editor.EditSubMode, e) != 0) return kDialogCancel;
    if (volume > 0) ChangeHaulLayerText(*p, e, 1, std::to_string(volume));
    int result = kDialogCancel;
    if (dialogOk && FinishManualHaulEntry(*p, e) >= 0) result = kDialogOk;
    CloseManualHaulEntry(*p, e);
    return result;
  }

  void Left(Pt at) {
    ManualHaulPickContext c = Context();
    PickManualHaul(c, MouseButton::Left, at.x, at.y);
  }
  void Right() {
    ManualHaulPickContext c = Context();
    PickManualHaul(c, MouseButton::Right, 0, 0);
  }
  const ManualHaulRecord& Last() const { return p->ManualHaulTable[p->ManualHaulCount - 1]; }

  // A whole haul from the cut block to `sink` through the detour points.
  void AddHaul(Pt sink, std::vector<int> detours = {}) {
    Left(kCutAt);
    for (int d : detours) Left(kDetourAt[d]);
    Left(sink);
  }

  EditorState editor;
  brasko_test::RecordingPlanView* plan = nullptr;
  platform_test::PlatformDoubles doubles;
  std::vector<std::string> prompts;
  int dialogs = 0;
  bool dialogOk = true;
  double volume = 0;
};

TEST_F(ManualHaulPickTest, RightClicksStepBackThroughTheRouteThenAbandonThenEnd) {
  Left(kCutAt);
  for (int d = 0; d < 3; ++d) Left(kDetourAt[d]);
  ASSERT_EQ(Last().DetourCount, 3);
  struct Step {
    int hauls, detours, pickStep, pickMode;
  };
  const Step after[] = {
      {1, 2, 10, kManualHaulPickMode},
      {1, 1, 10, kManualHaulPickMode},
      {1, 0, 10, kManualHaulPickMode},
      {0, -1, 0, kManualHaulPickMode},  // the haul is abandoned
      {0, -1, 0, kNoPickMode},          // the mode ends
  };
  int n = 0;
  for (const Step& s : after) {
    SCOPED_TRACE("right click " + std::to_string(++n));
    Right();
    EXPECT_EQ(p->ManualHaulCount, s.hauls);
    if (s.detours >= 0) {
      EXPECT_EQ(Last().DetourCount, s.detours);
    }
    EXPECT_EQ(editor.PickStep, s.pickStep);
    EXPECT_EQ(editor.PickMode, s.pickMode);
  }
  EXPECT_EQ(prompts.back(), kHaulSourcePrompt);
}

TEST_F(ManualHaulPickTest, DetourPointsTakenInRouteOrderTwiceInARowCountsOnce) {
  struct Case {
    const char* name;
    std::vector<int> clicks;
    std::vector<int> route;
  };
  const Case cases[] = {
      {"same point twice in a row", {0, 0}, {0}},
      {"A, B, A", {0, 1, 0}, {0, 1, 0}},
      {"three in order", {2, 0, 1}, {2, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Left(kCutAt);
    for (int d : c.clicks) Left(kDetourAt[d]);
    ASSERT_EQ(Last().DetourCount, int(c.route.size()));
    for (size_t k = 0; k < c.route.size(); ++k) EXPECT_EQ(Last().Detour[k], c.route[k]);
    EXPECT_EQ(prompts.back(), kHaulSinkOrDetourPrompt);
    Right();
    for (size_t k = 0; k < c.route.size(); ++k) Right();
    ASSERT_EQ(p->ManualHaulCount, 0);
  }
}

TEST_F(ManualHaulPickTest, ARouteNeverPassesItsLastSlot) {
  Left(kCutAt);
  for (int k = 0; k < kHaulRouteSlots + 5; ++k) Left(kDetourAt[k % 2]);
  EXPECT_EQ(Last().DetourCount, kHaulRouteSlots);
  Left(kFillAt);  // the sink still ends the route
  ASSERT_EQ(p->ManualHaulCount, 1);
  EXPECT_EQ(p->ManualHaulTable[0].SinkIndex, 1);
  EXPECT_EQ(p->ManualHaulTable[0].DetourCount, kHaulRouteSlots);
}

TEST_F(ManualHaulPickTest, AnAcceptedHaulIsCompletedAlongItsRouteAndApplied) {
  volume = 30;
  AddHaul(kFillAt, {1});
  ASSERT_EQ(p->ManualHaulCount, 1);
  const ManualHaulRecord& r = p->ManualHaulTable[0];
  EXPECT_EQ(r.SourceIndex, 0);
  EXPECT_EQ(r.SinkIndex, 1);
  EXPECT_EQ(r.Order, 1);
  EXPECT_DOUBLE_EQ(r.Volume, 30);
  // (0,0) -> (50,20) -> (100,0): two legs of sqrt(2900).
  EXPECT_NEAR(r.Distance, 107.70, 1e-9);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[0].Volume[kSand], 70);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[1].Volume[kFill], 50);
  EXPECT_EQ(editor.PickStep, 0);
  EXPECT_EQ(editor.SelectedIndex, -1);
  EXPECT_EQ(prompts.back(), kHaulSourcePrompt);
}

TEST_F(ManualHaulPickTest, ACancelledEntryLeavesNoRecord) {
  dialogOk = false;
  AddHaul(kFillAt, {0});
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(p->ManualHaulCount, 0);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[0].Volume[kSand], 100);
}

TEST_F(ManualHaulPickTest, TheSameHaulTwiceInAGroupIsRefusedWithItsMessage) {
  volume = 10;
  AddHaul(kFillAt);
  doubles.messages.Expect(MsgResult::Ok, kSameHaulInGroupMessage, platform::kCaptionError);
  AddHaul(kFillAt);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(p->ManualHaulCount, 1);
  EXPECT_EQ(editor.PickStep, 0);
  // Another group may hold it.
  p->ViewState.DisplayHaulGroup = 2;
  AddHaul(kFillAt);
  EXPECT_EQ(p->ManualHaulCount, 2);
}

TEST_F(ManualHaulPickTest, TheTwoCrossingQuestionsAndTheirDefaults) {
  Obstacle(40, -10, 40, 10);  // crosses (0,0)-(100,0), not the legs over y = 20
  Obstacle(20, 5, 20, 30);    // crosses (0,0)-(30,20)
  struct Case {
    const char* name;
    std::vector<int> detours;
    MsgResult answer;
    int defaultButton;
    int routeAfter;  // detour points left
    int sinkAfter;   // the sink index of the held record, -1 none
  };
  const Case cases[] = {
      {"detour leg, yes", {0}, MsgResult::Yes, 1, 1, -1},
      {"detour leg, no", {0}, MsgResult::No, 1, 0, -1},
      {"last leg, no", {}, MsgResult::No, 2, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doubles.messages.Expect(c.answer, kHaulCrossesObstacleQuestion, platform::kCaptionConfirm);
    Left(kCutAt);
    if (c.detours.empty()) Left(kFillAt);
    else Left(kDetourAt[c.detours[0]]);
    const platform_test::ShownMessage& asked = doubles.messages.shown().back();
    EXPECT_EQ(asked.buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(asked.defaultButton, c.defaultButton);
    ASSERT_EQ(p->ManualHaulCount, 1);
    EXPECT_EQ(Last().DetourCount, c.routeAfter);
    EXPECT_EQ(Last().SinkIndex, c.sinkAfter);
    EXPECT_EQ(editor.PickStep, 10);
    ManualHaulPickContext ctx = Context();
    CancelManualHaulPick(ctx);
    EXPECT_EQ(p->ManualHaulCount, 0);
    editor.PickMode = kManualHaulPickMode;
  }
  EXPECT_EQ(dialogs, 0);
  // The last leg accepted: the dialog opens.
  doubles.messages.Expect(MsgResult::Yes, kHaulCrossesObstacleQuestion);
  AddHaul(kFillAt);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(p->ManualHaulCount, 1);
}

TEST_F(ManualHaulPickTest, ANewHaulLandsAfterTheLowerGroupsOfItsSectionAndBeforeTheHigherOnes) {
  Section(1, 2);
  Haul(kBlockNode, 0, kBlockNode, 2, {}, {}, 1, 1, 1);
  Haul(kBlockNode, 0, kBlockNode, 2, {}, {}, 1, 1, 2);
  Haul(kBlockNode, 0, kBlockNode, 2, {}, {}, 1, 3, 1);
  Haul(kBlockNode, 0, kBlockNode, 2, {}, {}, 2, 1, 1);
  p->ViewState.DisplayHaulGroup = 2;
  volume = 5;
  AddHaul(kFillAt);
  ASSERT_EQ(p->ManualHaulCount, 5);
  const int expected[5][3] = {{1, 1, 1}, {1, 1, 2}, {1, 2, 1}, {1, 3, 1}, {2, 1, 1}};
  for (int i = 0; i < 5; ++i) {
    const ManualHaulRecord& r = p->ManualHaulTable[i];
    EXPECT_EQ(r.Section, expected[i][0]) << i;
    EXPECT_EQ(r.Group, expected[i][1]) << i;
    EXPECT_EQ(r.Order, expected[i][2]) << i;
  }
  EXPECT_EQ(p->ManualHaulTable[2].SinkIndex, 1);
}

TEST_F(ManualHaulPickTest, DeletingOrderTwoRenumbersTheGroupAndEmptiesTheAutomaticResults) {
  CarryIn(1, 40, -50, 0);
  volume = 10;
  AddHaul(kFillAt);
  AddHaul(kFill2At);
  Left({-50, 0});
  Left(kFillAt);
  ASSERT_EQ(p->ManualHaulCount, 3);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(p->ManualHaulTable[i].Order, i + 1);
  p->AutoHaulCount = 4;

  editor.EditSubMode = 2;
  doubles.messages.Expect(MsgResult::Yes, kDeleteHaulQuestion, platform::kCaptionConfirm);
  Left(kCutAt);
  Left(kFill2At);  // order 2
  ASSERT_EQ(p->ManualHaulCount, 2);
  EXPECT_EQ(p->ManualHaulTable[0].Order, 1);
  EXPECT_EQ(p->ManualHaulTable[1].Order, 2);
  EXPECT_EQ(p->ManualHaulTable[1].SourceKind, kCarryInNode);
  EXPECT_EQ(p->AutoHaulCount, 0);
  EXPECT_EQ(p->ModifiedFlag, 1);
  ExpectInvariant("after the deletion");

  editor.EditSubMode = 0;
  AddHaul(kFill2At);
  ASSERT_EQ(p->ManualHaulCount, 3);
  EXPECT_EQ(p->ManualHaulTable[2].Order, 3);
}

TEST_F(ManualHaulPickTest, DeleteAnsweredNoAndAHaulThatDoesNotExistChangeNothing) {
  volume = 10;
  AddHaul(kFillAt);
  editor.EditSubMode = 2;
  doubles.messages.Expect(MsgResult::No, kDeleteHaulQuestion);
  AddHaul(kFillAt);
  EXPECT_EQ(p->ManualHaulCount, 1);
  AddHaul(kFill2At);  // no such haul: dropped silently
  EXPECT_EQ(p->ManualHaulCount, 1);
  EXPECT_EQ(editor.PickStep, 0);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[0].Volume[kSand], 90);
}

TEST_F(ManualHaulPickTest, CorrectionOpensTheDialogOnTheExistingHaul) {
  volume = 10;
  AddHaul(kFillAt);
  editor.EditSubMode = 1;
  volume = 25;
  AddHaul(kFillAt);
  EXPECT_EQ(dialogs, 2);
  ASSERT_EQ(p->ManualHaulCount, 1);
  EXPECT_DOUBLE_EQ(p->ManualHaulTable[0].Volume, 25);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[0].Volume[kSand], 75);
  // Cancelled: the haul stays as it was.
  dialogOk = false;
  volume = 5;
  AddHaul(kFillAt);
  EXPECT_DOUBLE_EQ(p->ManualHaulTable[0].Volume, 25);
  EXPECT_DOUBLE_EQ(p->BlockRemainingTable[0].Volume[kSand], 75);
  ExpectInvariant("after the cancelled correction");
}

// The haul that took the whole volume of one of its ends (the dialog's
// proposal does that whenever one end is the smaller) is corrected and
// deleted by clicking that end, although another end with soil left lies
// next to it.
TEST_F(ManualHaulPickTest, AHaulThatSpentAnEndIsCorrectedAndDeletedThroughThatEnd) {
  constexpr Pt kOtherCutAt{8, 4};      // block 3: cut left, the next source to kCutAt
  constexpr Pt kBigOutAt{-40, 40};     // carry-out 0: takes everything
  constexpr Pt kSmallOutAt{-40, -40};  // carry-out 1: takes 40
  Block(1, {{kSand, 30.0}}, {}, kOtherCutAt.x, kOtherCutAt.y, 10, kOtherCutAt.x, kOtherCutAt.y, 10);
  CarryOut(1, 500, kBigOutAt.x, kBigOutAt.y);
  CarryOut(1, 40, kSmallOutAt.x, kSmallOutAt.y);
  struct Case {
    const char* name;
    Pt sink;
    std::function<double()> left;  // what the spent end has left
    double before;
  };
  const Case cases[] = {
      {"the whole cut of the source block", kBigOutAt, [&] { return p->BlockRemainingTable[0].CutTotal; }, 100},
      {"the whole fill of the sink block", kFillAt, [&] { return p->BlockRemainingTable[1].FillTotal; }, 80},
      {"the whole capacity of a carry-out block", kSmallOutAt, [&] { return p->CarryOutRemainingTable[1].Volume; }, 40},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    editor.EditSubMode = 0;
    AddHaul(k.sink);
    ASSERT_EQ(p->ManualHaulCount, 1);
    ASSERT_LT(k.left(), 1e-7);

    editor.EditSubMode = 1;
    const int opened = dialogs;
    AddHaul(k.sink);
    EXPECT_EQ(dialogs, opened + 1) << "the correction dialog did not open on the haul";
    ASSERT_EQ(p->ManualHaulCount, 1);
    EXPECT_LT(k.left(), 1e-7);

    editor.EditSubMode = 2;
    doubles.messages.Expect(MsgResult::Yes, kDeleteHaulQuestion);
    AddHaul(k.sink);
    EXPECT_EQ(p->ManualHaulCount, 0) << "the haul was not deleted";
    EXPECT_DOUBLE_EQ(k.left(), k.before);
    EXPECT_EQ(editor.PickStep, 0);
    ExpectInvariant("after the deletion");
    DeleteAllManualHauls(*p);
  }
}

TEST_F(ManualHaulPickTest, CancelDropsTheHaulBeingEntered) {
  Left(kCutAt);
  Left(kDetourAt[0]);
  ASSERT_EQ(p->ManualHaulCount, 1);
  ManualHaulPickContext c = Context();
  CancelManualHaulPick(c);
  EXPECT_EQ(p->ManualHaulCount, 0);
  EXPECT_EQ(editor.PickMode, kNoPickMode);
  EXPECT_EQ(editor.SelectedIndex, -1);
}

// The rubber band runs from the last point of the route; every band drawn
// is drawn again with the same ends to erase it, so stepping back and
// abandoning the haul leaves no band on the picture.
TEST_F(ManualHaulPickTest, TheRubberBandStartsAtTheLastPointAndIsAlwaysErased) {
  brasko_test::RecordingPlanView view;
  view.Attach(*p);
  view.renderer->SetEditorState(&editor);
  plan = &view;
  auto pixel = [&](Pt at) {
    int32_t x = 0, y = 0;
    ModelToPixel(*p, view.view, at.x, at.y, x, y, 1);
    return platform::Point{x, y};
  };
  auto bands = [&] {
    std::vector<platform::CanvasOp> out;
    for (const platform::CanvasOp& op : view.canvas.OpsOf(platform::CanvasOp::Kind::Line))
      if (op.pen.mode == platform::PenMode::Xor) out.push_back(op);
    return out;
  };
  Left(kCutAt);
  ASSERT_FALSE(bands().empty());
  EXPECT_EQ(bands().back().points[0], pixel(kCutAt));
  Left(kDetourAt[1]);
  EXPECT_EQ(bands().back().points[0], pixel(kDetourAt[1]));
  Right();  // back to the source
  EXPECT_EQ(bands().back().points[0], pixel(kCutAt));
  Right();  // abandoned
  EXPECT_EQ(p->ManualHaulCount, 0);
  std::map<std::pair<int, int>, std::map<std::pair<int, int>, int>> drawn;
  for (const platform::CanvasOp& op : bands()) ++drawn[{op.points[0].x, op.points[0].y}][{op.points[1].x, op.points[1].y}];
  for (const auto& [from, ends] : drawn)
    for (const auto& [to, times] : ends) EXPECT_EQ(times % 2, 0) << from.first << "," << from.second;
}

// Answers message boxes through the scripted doubles and keeps the picture
// as it stood while the last box was open.
class PictureAtQuestion : public platform::MessageService {
 public:
  explicit PictureAtQuestion(const platform::RasterCanvas& canvas)
      : canvas_(canvas), scripted_(platform::SetMessages(this)) {}
  ~PictureAtQuestion() override { platform::SetMessages(scripted_); }
  MsgResult Show(std::string_view text, std::string_view caption, platform::MsgButtons buttons, platform::MsgIcon icon,
                 int defaultButton) override {
    seen = canvas_.Snapshot();
    return scripted_->Show(text, caption, buttons, icon, defaultButton);
  }
  std::vector<uint32_t> seen;

 private:
  const platform::RasterCanvas& canvas_;
  platform::MessageService* scripted_;
};

// The plan view drawn in software, 400 x 300 pixels at one metre a pixel,
// with grid lines on its background so that black drawn over them shows.
struct SoftwarePicture {
  SoftwarePicture(Project& p, EditorState& editor) : project(p) {
    geometry.Attach(p);
    renderer = std::make_unique<PlanViewRenderer>(p, geometry.view, raster);
    renderer->SetEditorState(&editor);
  }
  void Paint() {
    renderer->RedrawPlanView();
    for (int y = 0; y < raster.Height(); ++y)
      for (int x = 0; x < raster.Width(); ++x)
        if ((x % 10 == 0 || y % 10 == 0) && raster.Pixel(x, y) == 0) raster.SetPixel(x, y, 0x808080);
  }
  platform::Point Pixel(Pt at) const {
    int32_t x = 0, y = 0;
    ModelToPixel(project, geometry.view, at.x, at.y, x, y, 1);
    return platform::Point{x, y};
  }
  // The site point under the pixel of `at`, as a click there reads it.
  Pt Clicked(Pt at) const {
    Pt site;
    PixelToModel(project, geometry.view, Pixel(at).x, Pixel(at).y, site.x, site.y, 0);
    return site;
  }

  Project& project;
  brasko_test::RecordingPlanView geometry;
  platform::RasterCanvas raster{400, 300};
  std::unique_ptr<PlanViewRenderer> renderer;
};

// A leg refused at the obstacle question is taken off the picture without a
// trace: the pixels under it (grid lines here) come back as they were, and
// the band that follows the mouse afterwards is the only thing drawn. While
// the question is open the leg in question is shown, from the end of the
// route to the picked point itself.
TEST_F(ManualHaulPickTest, ALegRefusedAtTheObstacleQuestionLeavesNothingOnThePicture) {
  Obstacle(20, 2, 20, 30);  // crosses (0,0)-(30,20) and (0,0)-(100,60)
  SoftwarePicture picture(*p, editor);
  brasko_test::RecordingPlanView& geometry = picture.geometry;
  platform::RasterCanvas& raster = picture.raster;
  PlanViewRenderer& renderer = *picture.renderer;
  PictureAtQuestion question(raster);
  auto paint = [&] { picture.Paint(); };
  auto pixel = [&](Pt at) { return picture.Pixel(at); };
  auto context = [&] {
    return ManualHaulPickContext{*p, editor, PlanMarks{&renderer, nullptr, nullptr}, [this] { return Dialog(); },
                                 nullptr};
  };
  // What the main window does with the mouse: a move before every click.
  auto move = [&](platform::Point at) { PickMouseMove(*p, geometry.view, renderer, editor, at.x, at.y); };
  auto click = [&](Pt at) {
    move(pixel(at));
    ManualHaulPickContext c = context();
    double x = 0, y = 0;
    PixelToModel(*p, geometry.view, pixel(at).x, pixel(at).y, x, y, 0);
    PickManualHaul(c, MouseButton::Left, x, y);
  };
  auto band = [&](Pt to) {
    DrawRubberBand(*p, renderer, kManualHaulPickMode, editor.SelectedIndex, to.x, to.y);
  };
  auto changedPixels = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
  };

  struct Case {
    const char* name;
    Pt refused;  // the point whose leg crosses the obstacle line
    Pt clickedAt;  // where the click picks it
  };
  const Case cases[] = {
      {"the last leg, to a sink", kFill2At, {kFill2At.x - 3, kFill2At.y + 2}},
      {"a leg to a detour point", kDetourAt[0], {kDetourAt[0].x + 2, kDetourAt[0].y - 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    paint();
    click(kCutAt);
    ASSERT_EQ(editor.PickStep, 10);
    const std::vector<uint32_t> held = raster.Snapshot();  // the source in yellow, no band yet
    move(pixel(k.clickedAt));
    EXPECT_NE(raster.Snapshot(), held);
    doubles.messages.Expect(MsgResult::No, kHaulCrossesObstacleQuestion);
    const std::size_t asked = doubles.messages.shown().size();
    click(k.clickedAt);
    ASSERT_EQ(doubles.messages.shown().size(), asked + 1);
    ASSERT_EQ(p->ManualHaulCount, 1);
    EXPECT_EQ(Last().SinkIndex, -1);
    EXPECT_EQ(Last().DetourCount, 0);
    // The mouse goes on, then the band still drawn is taken off.
    move(pixel({60, -40}));
    move(pixel({-30, 50}));
    band({editor.RubberBandEndX, editor.RubberBandEndY});
    EXPECT_EQ(changedPixels(raster.Snapshot(), held), 0) << "pixels left changed by the refused leg";
    // What the question showed: the band to the picked point and nothing else.
    band(k.refused);
    EXPECT_EQ(changedPixels(raster.Snapshot(), question.seen), 0) << "pixels unlike the leg in question";
    band(k.refused);

    ManualHaulPickContext c = context();
    CancelManualHaulPick(c);
    editor.PickMode = kManualHaulPickMode;
  }
}

// To correct or delete, the two clicks only name a haul: the source click
// marks the source in yellow and nothing else. When the pair names no haul
// (or, adding, names one the group has), or the right click gives the source
// up, that mark alone is erased: the
// picture is as it was before the source click (with the hauls of the group
// drawn, and grid lines under everything so black shows). A source with
// nothing left has black for its own colour, so there the erased dot stays
// black over what lay under it, and nothing beyond the dot changes.
TEST_F(ManualHaulPickTest, APairNamingNoHaulLeavesThePictureAsItWas) {
  constexpr Pt kCarryInAt{-50, 0};    // carry-in 0
  constexpr Pt kSpentCutAt{40, -40};  // block 3, its cut all hauled to carry-out 0
  constexpr Pt kCarryOutAt{-40, 40};
  CarryIn(1, 20, kCarryInAt.x, kCarryInAt.y);
  Block(1, {{kSand, 30.0}}, {}, kSpentCutAt.x, kSpentCutAt.y, 10, kSpentCutAt.x, kSpentCutAt.y, 10);
  CarryOut(1, 500, kCarryOutAt.x, kCarryOutAt.y);
  volume = 10;
  AddHaul(kFillAt);
  volume = 0;
  Left(kSpentCutAt);
  Left(kCarryOutAt);
  ASSERT_EQ(p->ManualHaulCount, 2);
  ASSERT_LT(p->BlockRemainingTable[3].CutTotal, 1e-7);
  p->ViewState.LayerFlags[kLayerManualHaul] = 1;
  p->ViewState.ShowPointNumbers = 1;

  SoftwarePicture picture(*p, editor);
  platform::RasterCanvas& raster = picture.raster;
  auto paint = [&] { picture.Paint(); };
  auto click = [&](MouseButton button, Pt at) {
    ManualHaulPickContext c{*p, editor, PlanMarks{picture.renderer.get(), nullptr, paint},
                            [this] { return Dialog(); }, nullptr};
    const Pt site = picture.Clicked(at);
    PickManualHaul(c, button, site.x, site.y);
  };
  auto changedPixels = [&](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
  };

  struct Case {
    const char* name;
    int subMode;
    Pt source;
    std::optional<Pt> sink;  // none: a right click gives the source up
    const char* message = nullptr;
  };
  const Case cases[] = {
      {"delete, a block source at the site's origin", 2, kCutAt, kFill2At},
      {"delete, a carry-in source away from the origin", 2, kCarryInAt, kFillAt},
      {"correct, a carry-in source away from the origin", 1, kCarryInAt, kFill2At},
      {"delete, a source whose cut is all hauled", 2, kSpentCutAt, kFill2At},
      {"delete, the source given up", 2, kCarryInAt, std::nullopt},
      {"correct, a source with nothing left given up", 1, kSpentCutAt, std::nullopt},
      {"add, the same haul again in the group", 0, kCutAt, kFillAt, kSameHaulInGroupMessage},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    editor.EditSubMode = k.subMode;
    paint();
    const std::vector<uint32_t> before = raster.Snapshot();
    if (k.message) doubles.messages.Expect(MsgResult::Ok, k.message);
    click(MouseButton::Left, k.source);
    ASSERT_EQ(editor.PickStep, 10);
    EXPECT_EQ(Last().SourceX, k.source.x);
    EXPECT_EQ(Last().SourceY, k.source.y);
    EXPECT_GT(changedPixels(raster.Snapshot(), before), 0) << "the source was not marked";
    if (k.sink)
      click(MouseButton::Left, *k.sink);
    else
      click(MouseButton::Right, {0, 0});
    EXPECT_EQ(editor.PickStep, 0);
    EXPECT_EQ(editor.PickMode, kManualHaulPickMode);
    ASSERT_EQ(p->ManualHaulCount, 2);
    EXPECT_EQ(changedPixels(raster.Snapshot(), before), 0) << "pixels left changed";
  }
  EXPECT_EQ(dialogs, 2);  // the two hauls entered, none since
}

// Any mix of new hauls, corrections (accepted or cancelled), deletions one by
// one, by group and all at once keeps the remaining tables right.
TEST_F(ManualHaulPickTest, RemainingTablesStayRightThroughAMixOfEdits) {
  CarryIn(1, 200, -50, 0);
  CarryOut(1, 200, 150, 0);
  doubles.messages.AnswerUnexpectedWith(MsgResult::Ok);  // the same haul twice in a group
  const Pt sources[] = {kCutAt, {-50, 0}};
  const Pt sinks[] = {kFillAt, kFill2At, {150, 0}};
  for (int round = 0; round < 3; ++round) {
    for (int g = 1; g <= 2; ++g) {
      p->ViewState.DisplayHaulGroup = g;
      editor.EditSubMode = 0;
      for (const Pt& s : sources) {
        for (const Pt& t : sinks) {
          volume = 3 + round;
          Left(s);
          Left(t);
          ExpectInvariant("add");
        }
      }
      editor.EditSubMode = 1;
      dialogOk = round % 2 == 0;
      volume = 2;
      Left(kCutAt);
      Left(kFill2At);
      ExpectInvariant("correct");
      dialogOk = true;
    }
    editor.EditSubMode = 2;
    doubles.messages.Expect(MsgResult::Yes, kDeleteHaulQuestion);
    Left({-50, 0});
    Left({150, 0});
    ExpectInvariant("delete one");
    DeleteManualHaulGroup(*p, 1, 1);
    ExpectInvariant("delete a group");
  }
  DeleteAllManualHauls(*p);
  ExpectInvariant("delete all");
  EXPECT_EQ(p->ManualHaulCount, 0);
}

}  // namespace
