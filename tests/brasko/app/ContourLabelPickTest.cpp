// Label placement by hand: the level list, the level a label is drawn as,
// and the click that places, removes, blocks and runs into the limit.
#include "brasko/app/ContourLabelPick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "brasko/calc/ContourEngine.h"
#include "support/ContourTestSupport.h"
#include "support/PlatformDoubles.h"
#include "platform/core/Format.h"
#include "platform/core/RecordingCanvas.h"

namespace brasko {
namespace {

using contour_test::CentredView;
using contour_test::FillGrid;

// Exercises three things: how the level list is built from grid heights and settings, how level
// texts are parsed, and how PickLabelPosition places labels by click. The level list tests reuse a
// two-by-two grid and compare both the returned LevelListResult and the texts it writes out. The
// pick tests share LabelFixture, a six-by-six grid whose plan height is 10 J and whose ground
// height is 100 - 10 J. Each click is checked against the label tables, ModifiedFlag and the
// recorded canvas ops.
struct LevelListCase {
  const char* name;
  double indexInterval, from, to;
  std::vector<std::string> texts;
  LevelListResult result;
};

// The 1e-9 slack keeps the last value when repeated addition lands just past to; Steps(12.5, 47.5,
// 2.5, ...) yields fifteen strings, ending at 47.5.
std::vector<std::string> Steps(double from, double to, double step, const char* fmt) {
  std::vector<std::string> out;
  for (double v = from; v <= to + 1e-9; v += step) out.push_back(platform::Format(fmt, v));
  return out;
}

TEST(ContourLevelList, IndexLevelsWithinTheHeightsAndTheRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // With heights 12.3 to 47.8, interval 5 lists 15 through 45 and interval 2.5 lists 12.5 through
  // 47.5. A range narrows the list whichever way round it is given, and a range of 0.5 to 10 lies
  // wholly below the heights.
  const LevelListCase cases[] = {
      {"WholeInterval", 5, 0, 0, Steps(15, 45, 5, "%1.0f"), LevelListResult::Listed},
      {"HalfInterval", 2.5, 0, 0, Steps(12.5, 47.5, 2.5, "%2.1f"), LevelListResult::Listed},
      {"Range", 5, 20, 40, Steps(20, 40, 5, "%1.0f"), LevelListResult::Listed},
      {"RangeReversed", 5, 40, 20, Steps(20, 40, 5, "%1.0f"), LevelListResult::Listed},
      {"RangeBelowTheHeights", 5, 0.5, 10, {}, LevelListResult::Empty},
      {"ZeroInterval", 0, 0, 0, {}, LevelListResult::Empty},
      {"NegativeInterval", -5, 0, 0, {}, LevelListResult::Empty},
      {"NaNInterval", nan, 0, 0, {}, LevelListResult::Empty},
      {"TinyInterval", 1e-9, 0, 0, {}, LevelListResult::Empty},
  };
  for (const LevelListCase& c : cases) {
    SCOPED_TRACE(c.name);
    Project p;
    // Corner (0, 0) is 12.3, corner (1, 1) is 47.8, and every other point is 30, so the extremes
    // decide the list.
    FillGrid(p, 2, 2, [](int i, int j) { return i == 0 && j == 0 ? 12.3 : (i == 1 && j == 1 ? 47.8 : 30.0); });
    // Only the index interval and the range vary between cases; text size and interval stay at 3
    // and 1.
    p.ContourSettings[0] = {3, 1, c.indexInterval, c.from, c.to};
    // Seeded with a stale entry, so the expectations show the call replaces the list, empty
    // results included.
    std::vector<std::string> texts{"stale"};
    EXPECT_EQ(BuildContourLevelList(p, 0, texts), c.result);
    EXPECT_EQ(texts, c.texts);
  }
}

TEST(ContourLevelList, GroundHeightsAndNoLivePoint) {
  Project p;
  // The ground rows are -3 and 7, and settings slot 1 makes the list use those ground heights.
  FillGrid(p, 2, 2, [](int, int) { return 100.0; }, [](int i, int) { return i * 10.0 - 3; });
  p.ContourSettings[1] = {3, 1, 5, 0, 0};
  std::vector<std::string> texts;
  EXPECT_EQ(BuildContourLevelList(p, 1, texts), LevelListResult::Listed);
  EXPECT_EQ(texts, (std::vector<std::string>{"0", "5"}));  // -3 .. 7: trunc(-0.6) = 0
  // A project with no grid filled has no live point to take heights from.
  Project empty;
  empty.ContourSettings[0] = {3, 1, 5, 0, 0};
  EXPECT_EQ(BuildContourLevelList(empty, 0, texts), LevelListResult::NoLivePoints);
}

TEST(ContourLevelList, LevelTextsAreParsedStrictly) {
  double v = 0;
  EXPECT_TRUE(ParseLevelText("12.5", v));
  EXPECT_EQ(v, 12.5);
  // Empty text, trailing units, non-numbers, an out-of-range exponent and a doubled sign are all
  // rejected.
  for (const char* bad : {"", "12.5m", "abc", "1e999", "--1"}) EXPECT_FALSE(ParseLevelText(bad, v)) << bad;
}

// Plan heights 10 J (ground 100 - 10 J) on a 6 x 6 grid: levels between
// 10 and 20 cross cell (I, 1) on its two sides along J.
struct LabelFixture : ::testing::Test {
  Project p;
  ContourViewport view;
  platform::RecordingCanvas canvas{300, 300};
  platform_test::PlatformDoubles doubles;

  void SetUp() override {
    FillGrid(p, 6, 6, [](int, int j) { return 10.0 * j; }, [](int, int j) { return 100.0 - 10.0 * j; });
    for (ContourSettings& s : p.ContourSettings) s = {3, 1, 5, 0, 0};
    p.CutFillMapTextSize = 3;
    view = CentredView(p, 300, 300, 6, 6);
  }

  LabelPick Pick(int32_t I, int32_t J, double level) { return PickLabelPosition(p, view, canvas, I, J, level); }
};

TEST_F(LabelFixture, SameCellTwicePlacesThenRemoves) {
  ASSERT_EQ(Pick(2, 1, 15), LabelPick::Placed);
  EXPECT_EQ(p.PlanContourLabels, (std::vector<ContourLabel>{{15, 2, 1, 1}}));
  EXPECT_EQ(p.ModifiedFlag, 1);
  EXPECT_FALSE(canvas.ops().empty());
  p.ModifiedFlag = 0;
  // 15.004 counts as the same level, so the click removes the label; its slot stays in the table,
  // freed and no longer shown.
  ASSERT_EQ(Pick(2, 1, 15.004), LabelPick::Removed);
  EXPECT_EQ(p.PlanContourLabels, (std::vector<ContourLabel>{{kFreeContourLevel, 2, 1, 0}}));
  EXPECT_EQ(p.ModifiedFlag, 1);
}

TEST_F(LabelFixture, ShownLabelOfAnotherLevelBlocks) {
  ASSERT_EQ(Pick(2, 1, 15), LabelPick::Placed);
  p.ModifiedFlag = 0;
  canvas.ClearOps();
  // Cell (2, 1) already shows 15, so another level there is refused without drawing or marking the
  // project modified.
  EXPECT_EQ(Pick(2, 1, 12), LabelPick::Nothing);
  EXPECT_EQ(p.PlanContourLabels.size(), 1u);
  EXPECT_EQ(p.PlanContourLabels[0].Level, 15);
  EXPECT_EQ(p.ModifiedFlag, 0);
  EXPECT_TRUE(canvas.ops().empty());
}

TEST_F(LabelFixture, FreedSlotIsReused) {
  ASSERT_EQ(Pick(2, 1, 15), LabelPick::Placed);
  ASSERT_EQ(Pick(3, 1, 15), LabelPick::Placed);
  ASSERT_EQ(Pick(2, 1, 15), LabelPick::Removed);
  // Another cell takes the first free slot; the cell keeps a freed slot too.
  ASSERT_EQ(Pick(4, 1, 12), LabelPick::Placed);
  EXPECT_EQ(p.PlanContourLabels, (std::vector<ContourLabel>{{12, 4, 1, 1}, {15, 3, 1, 1}}));
  ASSERT_EQ(Pick(4, 1, 12), LabelPick::Removed);
  // The freed first slot is taken again, so the table stays at two entries.
  ASSERT_EQ(Pick(4, 1, 18), LabelPick::Placed);
  EXPECT_EQ(p.PlanContourLabels.size(), 2u);
  EXPECT_EQ(p.PlanContourLabels[0], (ContourLabel{18, 4, 1, 1}));
}

TEST_F(LabelFixture, CellsTheLevelDoesNotCrossOnceOrOutsideTheGridDoNothing) {
  // Heights in row 3 run 30 to 40, columns -1 and 6 fall outside the grid, and row 1 spans only 10
  // to 20.
  for (auto [I, J, level] : {std::tuple{2, 3, 15.0}, {-1, 1, 15.0}, {6, 1, 15.0}, {2, 1, 25.0}})
    EXPECT_EQ(Pick(I, J, level), LabelPick::Nothing) << I << " " << J << " " << level;
  EXPECT_TRUE(p.PlanContourLabels.empty());
  EXPECT_EQ(p.ModifiedFlag, 0);
}

TEST_F(LabelFixture, PlanTableFullRefusesWhileTheGroundMapAccepts) {
  // The filler labels sit at columns 100 and up, so none of them matches a picked cell.
  for (int k = 0; k < kContourLabelLimit; ++k) p.PlanContourLabels.push_back({50, 100 + k, 0, 1});
  doubles.messages.Expect(platform::MsgResult::Ok, "コンタ記入位置が最大値( 1024 )");
  EXPECT_EQ(Pick(2, 1, 15), LabelPick::Full);
  EXPECT_EQ(p.PlanContourLabels.size(), static_cast<std::size_t>(kContourLabelLimit));
  EXPECT_EQ(p.ModifiedFlag, 0);
  // Map kind 1 writes to the ground table, which is empty; the ground falls from 90 to 80 across
  // row 1, so level 85 crosses it.
  p.ContourMapKind = 1;
  EXPECT_EQ(Pick(2, 1, 85), LabelPick::Placed);
  EXPECT_EQ(p.GroundContourLabels.size(), 1u);
}

TEST_F(LabelFixture, CutFillLabelsNeedFourLiveCornersAndToggle) {
  p.ContourMapKind = 2;
  EXPECT_EQ(Pick(5, 1, 0), LabelPick::Nothing);  // row 6 does not exist
  ASSERT_EQ(Pick(2, 2, 0), LabelPick::Placed);
  ASSERT_EQ(Pick(3, 2, 0), LabelPick::Placed);
  ASSERT_EQ(Pick(2, 2, 0), LabelPick::Removed);
  EXPECT_EQ(p.CutFillLabels[0], (CutFillLabel{kFreeCutFillCell, kFreeCutFillCell}));
  ASSERT_EQ(Pick(4, 4, 0), LabelPick::Placed);
  // The freed first slot went to (4, 4), ahead of the surviving (3, 2).
  EXPECT_EQ(p.CutFillLabels, (std::vector<CutFillLabel>{{4, 4}, {3, 2}}));
  p.CutFillLabels.assign(kContourLabelLimit, CutFillLabel{100, 100});
  doubles.messages.Expect(platform::MsgResult::Ok, "土質記入位置が最大値( 1024 )");
  EXPECT_EQ(Pick(1, 1, 0), LabelPick::Full);
}

}  // namespace
}  // namespace brasko
