// The pick-mode table and its entry pattern against a recording window, the
// read-out of mouse moves and the exclusive-or feedback on a raster canvas.
#include "brasko/app/PickModes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "brasko/app/CommandIds.h"
#include "brasko/app/PlanView.h"
#include "brasko/app/PlanViewRenderer.h"
#include "brasko/model/Project.h"
#include "platform/core/RasterCanvas.h"
#include "platform/core/RecordingCanvas.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

// A recording double of the pick-mode window. It logs the guard and disable calls in order, counts
// redraws and coordinate-button shows, and keeps the last prompt and caption choice.
class EntryWindow final : public PickModeWindow {
 public:
  explicit EntryWindow(PlanViewRenderer& r) : r_(r) {}
  int RequireSectionSelected() override {
    calls.push_back("guard");
    // Setting guardResult to -1 makes the guard refuse, as in
    // RefusedGuardLeavesModeAndDisplayUntouched.
    return guardResult;
  }
  void SetDisplayMode(int32_t kind) override { kinds.push_back(kind); }
  void RedrawPlanView() override { ++redraws; }
  void SetReadOutCaptions(bool grid) override { gridCaptions = grid; }
  void ShowPrompt(const std::string& text) override { prompt = text; }
  void DisableAllCommands() override { calls.push_back("disable"); }
  void ShowCoordinateButton() override { ++coordinateButton; }
  // Hands back the fixture's renderer so entry code can draw on the recording canvas.
  PlanViewRenderer& Renderer() override { return r_; }

  int guardResult = 0;
  std::vector<std::string> calls;
  std::vector<int32_t> kinds;
  int redraws = 0;
  bool gridCaptions = false;
  std::string prompt;
  int coordinateButton = 0;

 private:
  PlanViewRenderer& r_;
};

// 数学 axes, 10 m meshes; a 200 x 100 canvas centred on (50, 20) at 1 m per
// pixel: X = 10 J, Y = 10 I, px = 50 + X, py = 70 - Y.
struct PickFixture : ::testing::Test {
  Project p;
  PlanView v;
  // Records drawing operations instead of pixels, so drawing during entry can be inspected or
  // cleared.
  platform::RecordingCanvas image{200, 100};
  PlanViewRenderer r{p, v, image};
  EditorState e;
  EntryWindow w{r};
  platform_test::PlatformDoubles doubles;

  void SetUp() override {
    p.Design.MeshWidthI = 10.0;
    p.Design.MeshWidthJ = 10.0;
    p.Design.GridAxes = kAxesMath;
    p.Design.CoordAxes = kAxesMath;
    p.Calc.VolumeFormula = 2;
    p.Calc.Decimals[kCoordinate] = 3;
    p.ViewState.ViewScale = 1.0;
    v.ViewCentreX = 50.0;
    v.ViewCentreY = 20.0;
    // Canvas size and centre must be set before UpdateViewGeometry, which fixes the pixel mapping
    // described above.
    SetCanvasSize(v, 200, 100);
    UpdateViewGeometry(p, v);
  }

  // Dereferences the lookup result, so item must be a row of PickModeCommands.
  bool Enter(const char* item) { return EnterPickMode(w, p, e, *FindPickModeCommand(item)); }
};

// Checks every table row: its item and its (mode, subMode) pair are unique, both lookups return
// that very row, and its prompt contains the shared request phrase.
TEST(PickModeTable, EveryRowIsUniqueAndFindable) {
  std::set<std::string> items;
  std::set<std::pair<int32_t, int32_t>> keys;
  for (const PickModeCommand& c : PickModeCommands()) {
    EXPECT_TRUE(items.insert(c.item).second) << c.item;
    EXPECT_TRUE(keys.insert({c.mode, c.subMode}).second) << c.item;
    EXPECT_EQ(FindPickModeCommand(c.item), &c);
    EXPECT_EQ(FindPickModeCommand(c.mode, c.subMode), &c);
    EXPECT_NE(std::string(c.prompt).find("指定して下さい。"), std::string::npos) << c.item;
  }
  // The table holds exactly 48 rows; adding or removing one must update this count.
  EXPECT_EQ(PickModeCommands().size(), 48u);
  EXPECT_EQ(FindPickModeCommand(kMnu_KAdd), nullptr);  // opens its dialog, enters no mode
  EXPECT_EQ(FindPickModeCommand(20, 0), nullptr);      // label placement has its own entry
}

// One row per family: where the display starts, what the command forces.
struct ForcedCase {
  // The name becomes the parameterised test's suffix.
  const char* name;
  const char* item;
  // Sets up the layers shown before the command is entered.
  void (*start)(Project&);
  // Whether entry must redraw the plan view exactly once (true) or not at all (false).
  bool redraw;
  int32_t kind;  // -1: none set
  // Optional extra checks on the view flags after entry; null means none.
  void (*check)(const Project&);
};

void Nothing(Project&) {}
void GridShown(Project& p) { p.ViewState.LayerFlags[kLayerGridPoints] = 1; }
void MeshBeforeShown(Project& p) { p.ViewState.LayerFlags[kLayerMeshesBefore] = 1; }
void MeshBeforeNumbered(Project& p) { p.ViewState.LayerFlags[kLayerMeshesBefore] = 2; }
void MeshAfterNoLines(Project& p) { p.ViewState.LayerFlags[kLayerMeshesAfter] = 1; }
void MeshAfterWithLines(Project& p) {
  p.ViewState.LayerFlags[kLayerMeshesAfter] = 1;
  p.ViewState.ShowSectionBoundaries = 1;
}
void BlockAfterWithLines(Project& p) {
  p.ViewState.LayerFlags[kLayerBlocksAfter] = 1;
  p.ViewState.ShowSectionBoundaries = 1;
}
void ObstacleView(Project& p) {
  p.ViewState.ShowObstacleLines = 1;
  p.ViewState.ShowDetourPoints = 1;
}
void ObstacleViewWithSections(Project& p) {
  ObstacleView(p);
  p.ViewState.ShowSectionBoundaries = 1;
}
void SectionView(Project& p) {
  GridShown(p);
  p.ViewState.ShowSectionBoundaries = 1;
}
void SectionViewWithObstacles(Project& p) {
  SectionView(p);
  p.ViewState.ShowObstacleLines = 1;
}
void HaulShown(Project& p) {
  p.ViewState.LayerFlags[kLayerManualHaul] = 1;
  p.ViewState.ShowSectionBoundaries = 1;
}
void HaulShownWithObstacles(Project& p) {
  HaulShown(p);
  ObstacleView(p);
}

// Each family is paired with a starting display that needs changing and one already correct. For
// example, "MeshBeforeNumberedIsNotInPlace" shows that layer value 2 still forces a switch, while
// value 1 counts as in place.
const ForcedCase kForcedCases[] = {
    {"GridFromMesh", kMnu_KTei, MeshBeforeShown, true, kShowGridPoints,
     [](const Project& p) { EXPECT_EQ(p.ViewState.ShowGridPointGrid, 1); }},
    {"GridInPlace", kMnu_KDel, GridShown, false, -1, nullptr},
    {"MeshBeforeFromGrid", kMnu_MB, GridShown, true, kShowMeshesBefore,
     [](const Project& p) { EXPECT_EQ(p.ViewState.ShowMeshGrid, 1); }},
    {"MeshBeforeNumberedIsNotInPlace", kMnu_MU, MeshBeforeNumbered, true, kShowMeshesBefore, nullptr},
    {"MeshBeforeInPlace", kMnu_MU, MeshBeforeShown, false, -1, nullptr},
    {"MeshAfterNeedsSectionLines", kMnu_MA, MeshAfterNoLines, true, kShowMeshesAfter,
     [](const Project& p) { EXPECT_EQ(p.ViewState.ShowSectionBoundaries, 1); }},
    {"MeshAfterInPlace", kMnu_MA, MeshAfterWithLines, false, -1, nullptr},
    {"BlockBeforeFromGrid", kMnu_BB, GridShown, true, kShowBlocksBefore,
     [](const Project& p) { EXPECT_EQ(p.ViewState.ShowBlockGrid, 1); }},
    {"BlockAfterInPlace", kMnu_BA, BlockAfterWithLines, false, -1, nullptr},
    {"CarryFromGrid", kMnu_HIAdd, GridShown, true, kShowBlocksAfter,
     [](const Project& p) { EXPECT_EQ(p.ViewState.ShowSectionBoundaries, 1); }},
    {"CarryInPlace", kMnu_SDel, BlockAfterWithLines, false, -1, nullptr},
    {"ObstaclesSwitchSectionLinesOff", kMnu_SyoPA, ObstacleViewWithSections, true, -1,
     [](const Project& p) {
       // Entering the obstacle command with section lines shown switches those lines off and turns
       // on the block grid.
       EXPECT_EQ(p.ViewState.ShowSectionBoundaries, 0);
       EXPECT_EQ(p.ViewState.ShowBlockGrid, 1);
     }},
    {"DetoursInPlace", kMnu_UkaPD, ObstacleView, false, -1, nullptr},
    {"SectionsFromNothing", kMnu_KyoPA, Nothing, true, kShowGridPoints,
     [](const Project& p) { EXPECT_EQ(p.ViewState.ShowSectionBoundaries, 1); }},
    {"SectionsHideObstacles", kMnu_KyoTA, SectionViewWithObstacles, true, kShowGridPoints,
     [](const Project& p) { EXPECT_EQ(p.ViewState.ShowObstacleLines, 0); }},
    {"SectionsInPlace", kMnu_KyoLD, SectionView, false, -1, nullptr},
    {"PlanBoundariesInPlace", kMnu_KekPA, GridShown, false, -1, nullptr},
    {"PlanBoundariesFromMesh", kMnu_KekLA, MeshBeforeShown, true, kShowGridPoints, nullptr},
    {"PlanHeightsHideSectionLines", kMnu_KekSK, SectionView, true, kShowGridPoints,
     [](const Project& p) { EXPECT_EQ(p.ViewState.ShowSectionBoundaries, 0); }},
    {"PlanHeightsInPlace", kMnu_KekCR, GridShown, false, -1, nullptr},
    {"HaulAddWantsObstacles", kMnu_UndoSA, HaulShown, true, kShowManualHaul,
     [](const Project& p) { EXPECT_EQ(p.ViewState.ShowDetourPoints, 1); }},
    {"HaulAddInPlace", kMnu_UndoSA, HaulShownWithObstacles, false, -1, nullptr},
    {"HaulCorrectAsTheDisplayCommand", kMnu_UndoST, HaulShown, false, -1, nullptr},
    {"HaulDeleteFromGrid", kMnu_UndoSDS, GridShown, true, kShowManualHaul,
     [](const Project& p) { EXPECT_EQ(p.ViewState.ShowObstacleLines, 0); }},
    {"FramesForceNothing", kMnu_ZMov, MeshBeforeShown, false, -1, nullptr},
};

class ForcedDisplayTest : public PickFixture, public ::testing::WithParamInterface<ForcedCase> {};

// Runs one row of kForcedCases through entry and checks the redraw count, the display kind set,
// the optional flag checks, and the mode, prompt, captions and call order.
TEST_P(ForcedDisplayTest, ForcesItsDisplayOnceAndLeavesTheModifiedFlag) {
  const ForcedCase& c = GetParam();
  // Enabling manual haul lets the haul families enter instead of refusing silently.
  p.Calc.ManualHaulOn = 1;
  c.start(p);
  // Cleared after the start display is set, so that any display change made during entry that
  // marked the project modified would show up.
  p.ModifiedFlag = 0;
  ASSERT_TRUE(Enter(c.item));
  const PickModeCommand& row = *FindPickModeCommand(c.item);
  EXPECT_EQ(w.redraws, c.redraw ? 1 : 0);
  if (c.kind >= 0) EXPECT_EQ(w.kinds, std::vector<int32_t>{c.kind});
  else EXPECT_TRUE(w.kinds.empty());
  if (c.check) c.check(p);
  EXPECT_EQ(p.ModifiedFlag, 0);
  EXPECT_EQ(e.PickMode, row.mode);
  EXPECT_EQ(w.prompt, row.prompt);
  // Grid-number read-out captions are used exactly when the mode is below 50.
  EXPECT_EQ(w.gridCaptions, row.mode < 50);
  // Disabling all commands is the last thing entry does.
  EXPECT_EQ(w.calls.back(), "disable");
  // The guard runs first, and only for the guarded families.
  const bool guarded = FamilyIsGuarded(row.family);
  EXPECT_EQ(!w.calls.empty() && w.calls.front() == "guard", guarded);
}

INSTANTIATE_TEST_SUITE_P(Families, ForcedDisplayTest, ::testing::ValuesIn(kForcedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Enters each row in turn and checks which editor fields that row resets.
TEST_F(PickFixture, EveryCommandEntersItsModeWithItsSubModeAndStep) {
  p.Calc.ManualHaulOn = 1;
  for (const PickModeCommand& c : PickModeCommands()) {
    SCOPED_TRACE(c.item);
    e = EditorState{};
    // Sentinel values of 20 and 7 show whether a row resets the step and sets the sub-mode, or
    // leaves them as they were.
    e.PickStep = 20;
    e.EditSubMode = 7;
    ASSERT_TRUE(Enter(c.item));
    EXPECT_EQ(e.PickMode, c.mode);
    EXPECT_EQ(e.PickStep, c.resetStep ? 0 : 20);
    // Rows with a volume basis set the project's volume edit basis and stage instead of the
    // sub-mode.
    if (c.volumeBasis >= 0) {
      EXPECT_EQ(e.EditSubMode, 7);
      EXPECT_EQ(p.Calc.VolumeEditBasis, c.volumeBasis);
      EXPECT_EQ(p.Calc.VolumeEditStage, c.volumeStage);
    } else if (c.subMode != kNoSubMode) {
      EXPECT_EQ(e.EditSubMode, c.subMode);
    } else {
      EXPECT_EQ(e.EditSubMode, 7);
    }
  }
}

TEST_F(PickFixture, RefusedGuardLeavesModeAndDisplayUntouched) {
  w.guardResult = -1;
  // One command from each guarded family is tried; every one must be refused when the guard
  // returns -1.
  for (const char* item : {kMnu_MB, kMnu_BA, kMnu_HOTei, kMnu_KekCA, kMnu_UndoSA}) {
    EXPECT_FALSE(Enter(item)) << item;
  }
  EXPECT_EQ(e.PickMode, kNoPickMode);
  EXPECT_EQ(w.redraws, 0);
  EXPECT_TRUE(w.prompt.empty());
}

// With manual haul off, the haul command returns false without a message, mode or redraw.
TEST_F(PickFixture, ManualHaulSwitchedOffEntersNothingSilently) {
  p.Calc.ManualHaulOn = 0;
  EXPECT_FALSE(Enter(kMnu_UndoSA));
  EXPECT_EQ(e.PickMode, kNoPickMode);
  EXPECT_EQ(w.redraws, 0);
  EXPECT_TRUE(doubles.messages.shown().empty());
}

TEST_F(PickFixture, AddCommandsTakeTheFreeSlotAndOfferTypedCoordinates) {
  // Obstacle slots 0 and 1 are in use, so the first free slot is 2.
  p.ObstaclePoints.Status[0] = 1;
  p.ObstaclePoints.Status[1] = 2;
  ASSERT_TRUE(Enter(kMnu_SyoPA));
  EXPECT_EQ(e.SelectedIndex, 2);
  EXPECT_EQ(w.coordinateButton, 1);
  // A full list: no slot, no button; the click handler refuses.
  for (int k = 0; k < BoundaryPointList::kSlots; ++k) p.PlanBoundaryPoints.Status[k] = k + 1;
  e.SelectedIndex = -1;
  ASSERT_TRUE(Enter(kMnu_KekPA));
  EXPECT_EQ(e.SelectedIndex, -1);
  // With the list full, the count stays at 1 from the obstacle entry: no second button.
  EXPECT_EQ(w.coordinateButton, 1);
}

TEST_F(PickFixture, FramePlacementAtTheLimitIsRefused) {
  // Filling the frame table to kFrameSlots makes frame placement refuse with the maximum message.
  p.FrameCount = kFrameSlots;
  doubles.messages.Expect(platform::MsgResult::Ok, "配置枠数が最大値( 100 )");
  EXPECT_FALSE(Enter(kMnu_ZAdd));
  EXPECT_EQ(e.PickMode, kNoPickMode);
  // Moving and deleting stay possible; the frames are switched on and drawn.
  p.ViewState.ShowFrames = 0;
  image.ClearOps();
  // Deleting frames at the limit still enters, switches frame display on, and does not mark the
  // project modified.
  EXPECT_TRUE(Enter(kMnu_ZDel));
  EXPECT_EQ(p.ViewState.ShowFrames, 1);
  EXPECT_EQ(p.ModifiedFlag, 0);
}

TEST_F(PickFixture, GridPointModeStartsWithoutACrosshair) {
  e.CrosshairX = 40;
  ASSERT_TRUE(Enter(kMnu_KTei));
  // Entering grid-point mode resets the stored crosshair to -1, so there is no old crosshair to
  // erase.
  EXPECT_EQ(e.CrosshairX, -1);
}

// ---- Read-out ---------------------------------------------------------------

struct RoundCase {
  double v;
  bool truncate;
  int32_t shown;
};

// Rounding sends exact halves toward minus infinity: 3.5 gives 3, 2.5 gives 2, -2.5 gives -3,
// while 3.51 gives 4. Truncation goes toward zero: -0.5 gives 0 and -1.99 gives -1. Values beyond
// int32 saturate, as 1e12 gives INT32_MAX.
TEST(PickReadOut, GridNumbersRoundHalfDownOrTruncate) {
  const RoundCase cases[] = {{3.5, false, 3},   {3.51, false, 4}, {-2.5, false, -3}, {2.5, false, 2},
                             {-2.49, false, -2}, {0.0, false, 0},  {3.99, true, 3},   {-0.5, true, 0},
                             {-1.99, true, -1}, {1e12, false, INT32_MAX}};
  for (const RoundCase& c : cases) EXPECT_EQ(GridReadOut(c.v, c.truncate), c.shown) << c.v << " " << c.truncate;
}

TEST_F(PickFixture, ReadOutByModeFamily) {
  // Pixel (85, 35): X 35, Y 35, so J 3.5 and I 3.5.
  e.PickMode = 10;
  // Mode 10 rounds: 3.5 goes down to 3 on both axes.
  ReadOut r = PickMouseMove(p, v, this->r, e, 85, 35);
  EXPECT_EQ(r.i, "3");
  EXPECT_EQ(r.j, "3");
  e.PickMode = 20;
  // Pixel (89, 31) maps to X = 39 and Y = 39, so I = J = 3.9. Mode 20 cuts this to 3 where
  // rounding would give 4.
  r = PickMouseMove(p, v, this->r, e, 89, 31);  // I 3.9, J 3.9: cut off
  EXPECT_EQ(r.i, "3");
  EXPECT_EQ(r.j, "3");
  e.PickMode = 55;
  // Mode 55 reads coordinates instead of grid numbers, using the three coordinate decimals set in
  // SetUp.
  r = PickMouseMove(p, v, this->r, e, 85, 35);
  EXPECT_EQ(r.i, "35.000");
  EXPECT_EQ(r.j, "35.000");
}

TEST_F(PickFixture, AreaZoomReadOutFollowsTheLayerOrTheMode) {
  // With no pick mode, the contour-map layer decides the read-out.
  EXPECT_FALSE(AreaZoomReadsGridNumbers(p, kNoPickMode));
  p.ContourMapShown = 1;
  EXPECT_TRUE(AreaZoomReadsGridNumbers(p, kNoPickMode));
  // With a pick mode set, the mode decides regardless of the contour layer: 10 reads grid numbers,
  // 55 does not.
  EXPECT_FALSE(AreaZoomReadsGridNumbers(p, 55));
  EXPECT_TRUE(AreaZoomReadsGridNumbers(p, 10));
}

// ---- Rubber bands -----------------------------------------------------------

TEST_F(PickFixture, RubberBandStartsAtTheRoundedListPointOrTheHaulRoute) {
  p.ObstaclePoints.X[4] = 12.34567;
  p.ObstaclePoints.Y[4] = 1.00049;
  // Mode 56 starts from obstacle point 4, rounded to the three coordinate decimals: 12.34567
  // becomes 12.346 and 1.00049 becomes 1.000.
  auto s = RubberBandStart(p, 56, 4);
  ASSERT_TRUE(s);
  EXPECT_DOUBLE_EQ(s->first, 12.346);
  EXPECT_DOUBLE_EQ(s->second, 1.0);
  // Mode 55 draws no band, and mode 51 with no selected point (-1) has no start.
  EXPECT_FALSE(RubberBandStart(p, 55, 4));
  EXPECT_FALSE(RubberBandStart(p, 51, -1));

  p.ManualHaulCount = 1;
  ManualHaulRecord& h = p.ManualHaulTable[0];
  h.SourceX = 5;
  h.SourceY = 6;
  // A haul without detours starts its band at the haul's source point.
  s = RubberBandStart(p, 90, 0);
  ASSERT_TRUE(s);
  EXPECT_EQ(*s, std::make_pair(5.0, 6.0));
  p.DetourPoints.X[7] = 70;
  p.DetourPoints.Y[7] = 71;
  p.DetourPoints.X[3] = 30;
  h.DetourCount = 2;
  h.Detour[0] = 3;
  h.Detour[1] = 7;
  // With detours, the band starts at the last detour listed (point 7 at 70, 71), not the first
  // (point 3).
  s = RubberBandStart(p, 90, 0);
  ASSERT_TRUE(s);
  EXPECT_EQ(*s, std::make_pair(70.0, 71.0));
  // Haul 1 does not exist because ManualHaulCount is 1.
  EXPECT_FALSE(RubberBandStart(p, 90, 1));  // no such haul
}

// Exclusive-or feedback on real pixels: everything drawn is taken back.
struct XorFixture : PickFixture {
  // A real pixel canvas with a scattered pattern, so exclusive-or drawing over mixed pixels can be
  // checked for exact undo.
  platform::RasterCanvas raster{200, 100, 0x000000};
  PlanViewRenderer rr{p, v, raster};

  void SetUp() override {
    PickFixture::SetUp();
    for (int x = 0; x < 200; x += 7)
      for (int y = 0; y < 100; y += 5) raster.SetPixel(x, y, 0x3366AA);
  }
};

TEST_F(XorFixture, CrosshairFollowsTheMouseAndErasesWithoutTrace) {
  const auto before = raster.Snapshot();
  e.PickMode = 0;
  e.CrosshairX = -1;
  // The first move draws a crosshair without erasing anything, since CrosshairX is -1.
  PickMouseMove(p, v, rr, e, 30, 40);
  EXPECT_NE(raster.Snapshot(), before);
  // Each further move erases the old crosshair and draws the new one, so only the one at (0, 0)
  // remains.
  for (auto [x, y] : {std::pair{31, 41}, {150, 90}, {0, 0}}) PickMouseMove(p, v, rr, e, x, y);
  EXPECT_EQ(e.CrosshairX, 0);
  // Drawing the crosshair once more at its stored place removes it, leaving the canvas as before.
  DrawPickCrosshair(rr, e.CrosshairX, e.CrosshairY);
  EXPECT_EQ(raster.Snapshot(), before);
}

TEST_F(XorFixture, RubberBandsFollowAndVanish) {
  p.SectionBoundaryPoints.X[0] = 10;
  p.SectionBoundaryPoints.Y[0] = 10;
  p.ObstaclePoints.X[0] = -20;
  p.ObstaclePoints.Y[0] = 5;
  // Mode 51 draws a solid band and 56 a dotted one; both must cancel exactly.
  for (int32_t mode : {51, 56}) {
    SCOPED_TRACE(mode);
    const auto before = raster.Snapshot();
    e = EditorState{};
    e.PickMode = mode;
    e.EditSubMode = 0;
    e.PickStep = 10;
    e.SelectedIndex = 0;
    // The first band starts from the stored end: put it on the start point.
    const auto start = RubberBandStart(p, mode, 0);
    e.RubberBandEndX = start->first;
    e.RubberBandEndY = start->second;
    // Each move erases the band to the stored end, draws one to the mouse, and stores the new end.
    for (auto [x, y] : {std::pair{120, 20}, {20, 90}, {199, 99}}) PickMouseMove(p, v, rr, e, x, y);
    EXPECT_NE(raster.Snapshot(), before);
    // Redraws a band as PickMouseMove would; width and colour must match for the exclusive-or to
    // cancel.
    auto band = [&](double x, double y) {
      if (mode == 56) rr.DrawDottedLine(start->first, start->second, x, y, 14, 0x00FFFF);
      else rr.DrawSolidLine(start->first, start->second, x, y, 14, 0x00FFFF);
    };
    // Removes the band left by the last move.
    band(e.RubberBandEndX, e.RubberBandEndY);
    // The first move erased a zero-length band at the start point, which toggled it. Drawing it
    // again undoes that toggle.
    band(start->first, start->second);
    EXPECT_EQ(raster.Snapshot(), before);
  }
}

TEST_F(XorFixture, NoBandInDeleteSubModesOrBeforeTheFirstEnd) {
  const auto before = raster.Snapshot();
  e.PickMode = 51;
  e.SelectedIndex = 0;
  // Sub-mode 1 draws no band even with a point selected and PickStep 10.
  e.EditSubMode = 1;
  e.PickStep = 10;
  PickMouseMove(p, v, rr, e, 120, 20);
  e.EditSubMode = 0;
  // A PickStep of 0 means no first end is fixed yet, so there is no band either.
  e.PickStep = 0;
  PickMouseMove(p, v, rr, e, 120, 20);
  EXPECT_EQ(raster.Snapshot(), before);
}

}  // namespace
}  // namespace brasko
