// Label placement on the contour maps: the level list offered in the level
// combo and the click that places or removes one label.
#include <gtest/gtest.h>

#include "brasko/app/ContourCommands.h"
#include "support/ContourTestSupport.h"

namespace brasko {
namespace {

using contour_test::FillGrid;

// Plan heights from 12.3 to 47.8 on a 2 x 2 grid; the ground 10 m lower.
Project SpreadSite() {
  Project p;
  // Plan corners are 12.3, 20.0, 30.0 and 47.8, so plan levels run from 12.3 to 47.8; the ground
  // lambda gives 2 + i + j.
  FillGrid(p, 2, 2, [](int i, int j) { return (i == 0 ? (j == 0 ? 12.3 : 20.0) : (j == 0 ? 30.0 : 47.8)); },
           [](int i, int j) { return 2.0 + i + j; });
  return p;
}

// The third setting is the index interval and the last two the range. Levels are the interval's
// multiples within the heights (or range): with 5 over 12.3–47.8 that gives 15–45. A fractional
// interval gives texts with one decimal. A reversed range is swapped, and a range narrower than
// 0.01 counts as none. An interval of 1e-5 would need about 3.5 million levels, so it yields an
// empty list.
TEST(LabelLevelList, LevelsAndTexts) {
  struct Case {
    const char* name;
    double index, from, to;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"whole interval", 5, 0, 0, {"15", "20", "25", "30", "35", "40", "45"}},
      {"half-metre interval",
       2.5,
       0,
       0,
       {"12.5", "15.0", "17.5", "20.0", "22.5", "25.0", "27.5", "30.0", "32.5", "35.0", "37.5", "40.0", "42.5",
        "45.0", "47.5"}},
      {"range", 5, 20, 40, {"20", "25", "30", "35", "40"}},
      {"range upside down", 5, 40, 20, {"20", "25", "30", "35", "40"}},
      {"range within 0.01 draws all", 10, 30, 30.005, {"20", "30", "40"}},
      {"range beyond the heights", 10, 100, 200, {}},
      {"no index interval", 0, 0, 0, {}},
      {"negative index interval", -5, 0, 0, {}},
      {"more levels than a list can offer", 1e-5, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Project p = SpreadSite();
    p.ContourSettings[kContourPlan] = ContourSettings{3.0, 1.0, c.index, c.from, c.to};
    const LabelLevelList list = BuildLabelLevelList(p, kContourPlan);
    EXPECT_EQ(list.texts, c.texts);
    // Entering label mode is offered exactly when there is a level to pick.
    EXPECT_EQ(list.enterMode, !c.texts.empty());
    EXPECT_EQ(list.levels.size(), list.texts.size());
  }
}

TEST(LabelLevelList, GroundHeightsAndNegativeLevels) {
  Project p;
  FillGrid(p, 2, 2, [](int, int) { return 0.0; }, [](int i, int j) { return -7.0 + 4 * i + 3 * j; });
  p.ContourSettings[kContourGround] = ContourSettings{3.0, 1.0, 2.0, 0, 0};
  // -7 .. 0: truncation toward zero must not lose -6.
  EXPECT_EQ(BuildLabelLevelList(p, kContourGround).texts, (std::vector<std::string>{"-6", "-4", "-2", "0"}));
  // -3 .. 7 with index 5: the first level, trunc(-0.6) * 5, is -0 and reads "0".
  Project q;
  FillGrid(q, 2, 2, [](int, int) { return 0.0; }, [](int i, int) { return i * 10.0 - 3; });
  q.ContourSettings[kContourGround] = ContourSettings{1.0, 5.0, 5.0, 0, 0};
  EXPECT_EQ(BuildLabelLevelList(q, kContourGround).texts, (std::vector<std::string>{"0", "5"}));
}

// With no grid points filled there are no heights, hence no mode.
TEST(LabelLevelList, NoLivePointNoMode) {
  Project p;
  p.ContourSettings[kContourPlan] = ContourSettings{3.0, 1.0, 5.0, 0, 0};
  EXPECT_FALSE(BuildLabelLevelList(p, kContourPlan).enterMode);
}

TEST(LabelLevelList, HighlightedLevelAndKind) {
  // Rounds down to a multiple of the interval: 47.5 / 5 gives 45, and -3 / 2 = -1.5 floors to -2,
  // giving -4.
  EXPECT_DOUBLE_EQ(HighlightedLevel(47.5, 5), 45.0);
  EXPECT_DOUBLE_EQ(HighlightedLevel(15.0, 2.5), 15.0);
  EXPECT_DOUBLE_EQ(HighlightedLevel(-3.0, 2), -4.0);
  // Kinds outside 0–2 fall back to kind 1.
  for (int32_t k : {-1, 3, 99}) EXPECT_EQ(EffectiveContourMapKind(k), 1);
  for (int32_t k : {0, 1, 2}) EXPECT_EQ(EffectiveContourMapKind(k), k);
}

// Plan 100 + 2 i + 0.3 j on 5 x 5 points: level 105 runs through the cells
// (2, j) crossing their two J sides.
Project Slope() {
  Project p;
  // Cell (2, 1) has plan corners 104.3, 104.6, 106.3 and 106.6, so both 105 and 104.5 cross its
  // two J sides.
  FillGrid(p, 5, 5, [](int i, int j) { return 100 + 2.0 * i + 0.3 * j; }, [](int i, int j) { return 98 + i + j; });
  p.ContourSettings[kContourPlan] = ContourSettings{3.0, 1.0, 5.0, 0, 0};
  p.ContourSettings[kContourGround] = ContourSettings{3.0, 1.0, 5.0, 0, 0};
  return p;
}

TEST(LabelPick, SameCellTwicePlacesThenRemovesAndTheSlotIsReused) {
  Project p = Slope();
  EXPECT_EQ(ToggleLabelPosition(p, kContourPlan, 105.0, 2, 1), LabelPickResult::kPlaced);
  ASSERT_EQ(p.PlanContourLabels.size(), 1u);
  // The fields are level, I, J and a shown flag; placing also marks the project modified.
  EXPECT_EQ(p.PlanContourLabels[0], (ContourLabel{105.0, 2, 1, 1}));
  EXPECT_EQ(p.ModifiedFlag, 1);
  EXPECT_EQ(ToggleLabelPosition(p, kContourPlan, 105.0, 2, 1), LabelPickResult::kRemoved);
  // Removal keeps the record, with the free level and flag 0, so the vector does not shrink.
  EXPECT_EQ(p.PlanContourLabels[0], (ContourLabel{kFreeContourLevel, 2, 1, 0}));
  // Placed again with another level crossing the cell: the freed record of the cell is reused.
  EXPECT_EQ(ToggleLabelPosition(p, kContourPlan, 104.5, 2, 1), LabelPickResult::kPlaced);
  EXPECT_EQ(p.PlanContourLabels.size(), 1u);
  EXPECT_EQ(p.PlanContourLabels[0], (ContourLabel{104.5, 2, 1, 1}));
  EXPECT_TRUE(p.GroundContourLabels.empty());
}

TEST(LabelPick, AnotherLevelOnAShownLabelDoesNothing) {
  Project p = Slope();
  ASSERT_EQ(ToggleLabelPosition(p, kContourPlan, 105.0, 2, 1), LabelPickResult::kPlaced);
  p.ModifiedFlag = 0;
  // A cell already showing a label ignores a different level without marking the project modified.
  EXPECT_EQ(ToggleLabelPosition(p, kContourPlan, 104.5, 2, 1), LabelPickResult::kNothing);
  EXPECT_EQ(p.PlanContourLabels[0], (ContourLabel{105.0, 2, 1, 1}));
  EXPECT_EQ(p.ModifiedFlag, 0);
}

TEST(LabelPick, CellsTheLevelDoesNotCrossTwiceOnItsSides) {
  Project p = Slope();
  struct Case {
    double level;
    int32_t I, J;
  };
  // Level 105 misses row 0; row 9 lies outside the grid; 112 lies above every height.
  const Case cases[] = {{105.0, 0, 1}, {105.0, 9, 1}, {112.0, 2, 1}, {105.0, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.I);
    EXPECT_EQ(ToggleLabelPosition(p, kContourPlan, c.level, c.I, c.J), LabelPickResult::kNothing);
  }
  EXPECT_TRUE(p.PlanContourLabels.empty());
  EXPECT_EQ(p.ModifiedFlag, 0);
}

TEST(LabelPick, TheFirstFreeSlotIsTaken) {
  Project p = Slope();
  p.PlanContourLabels = {{50.0, 0, 0, 1}, {kFreeContourLevel, 0, 3, 0}, {kFreeContourLevel, 0, 2, 0}};
  ASSERT_EQ(ToggleLabelPosition(p, kContourPlan, 105.0, 2, 1), LabelPickResult::kPlaced);
  EXPECT_EQ(p.PlanContourLabels.size(), 3u);
  // Slot 1 is the first free record, taken even though its cell (0, 3) differs from the clicked
  // one.
  EXPECT_EQ(p.PlanContourLabels[1], (ContourLabel{105.0, 2, 1, 1}));
}

TEST(LabelPick, The1025thIsRefusedWhileTheGroundMapTakesMore) {
  Project p = Slope();
  p.PlanContourLabels.assign(kContourLabelLimit, ContourLabel{50.0, 40, 40, 1});
  // The limit is kContourLabelLimit (1024) per map; a full plan list refuses without changing
  // anything.
  EXPECT_EQ(ToggleLabelPosition(p, kContourPlan, 105.0, 2, 1), LabelPickResult::kFull);
  EXPECT_EQ(p.PlanContourLabels.size(), 1024u);
  EXPECT_EQ(p.ModifiedFlag, 0);
  p.GroundContourLabels.assign(kContourLabelLimit - 1, ContourLabel{50.0, 40, 40, 1});
  // Ground 98 + i + j: level 102 crosses cell (1, 2) on two sides.
  EXPECT_EQ(ToggleLabelPosition(p, kContourGround, 102.5, 1, 2), LabelPickResult::kPlaced);
  EXPECT_EQ(p.GroundContourLabels.size(), 1024u);
}

TEST(LabelPick, CutFillCellsToggleAndNeedFourLiveCorners) {
  Project p;
  // The last argument leaves point (2, 2) without heights.
  FillGrid(p, 3, 3, [](int, int) { return 10.0; }, [](int, int) { return 11.0; }, {{2, 2}});
  // The level argument is ignored for the cut-fill map; cell (1, 1) needs corner (2, 2).
  EXPECT_EQ(ToggleLabelPosition(p, kCutFillMap, 0, 1, 1), LabelPickResult::kNothing);  // (2, 2) missing
  EXPECT_EQ(ToggleLabelPosition(p, kCutFillMap, 0, 0, 0), LabelPickResult::kPlaced);
  EXPECT_EQ(ToggleLabelPosition(p, kCutFillMap, 0, 0, 1), LabelPickResult::kPlaced);
  EXPECT_EQ(ToggleLabelPosition(p, kCutFillMap, 0, 0, 0), LabelPickResult::kRemoved);
  EXPECT_EQ(p.CutFillLabels[0], (CutFillLabel{kFreeCutFillCell, kFreeCutFillCell}));
  EXPECT_EQ(ToggleLabelPosition(p, kCutFillMap, 0, 1, 0), LabelPickResult::kPlaced);
  // The freed slot 0 is reused for cell (1, 0) before any record is appended.
  EXPECT_EQ(p.CutFillLabels, (std::vector<CutFillLabel>{{1, 0}, {0, 1}}));
  p.CutFillLabels.assign(kContourLabelLimit, CutFillLabel{7, 7});
  EXPECT_EQ(ToggleLabelPosition(p, kCutFillMap, 0, 0, 0), LabelPickResult::kFull);
}

}  // namespace
}  // namespace brasko
