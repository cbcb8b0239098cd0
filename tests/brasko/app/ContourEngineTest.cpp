// The contour engine: levels and index levels, the crossings of a level,
// their linking into chains on planes, cones and saddles, and agreement of
// the fast engine with the rules applied literally on random grids with holes.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <random>

#include "support/ContourTestSupport.h"
#include "brasko/calc/ContourEngine.h"
#include "brasko/app/Contours.h"
#include "brasko/app/CutFillMap.h"
#include "platform/core/RasterCanvas.h"
#include "platform/core/RecordingCanvas.h"

namespace brasko {
namespace {

using namespace contour_test;
using platform::CanvasOp;

// ---- Levels ----------------------------------------------------------------------

struct LevelCase {
  double interval, index, lo, hi;
  std::vector<double> levels;
  std::vector<double> indexLevels;
};

TEST(ContourLevels, StepsAndIndexLevels) {
  const LevelCase cases[] = {
      // Index every 5: negative multiples count too.
      {1.0, 5.0, -12.3, 12.7, {-12, -11, -10, -9, -8, -7, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       {-10, -5, 0, 5, 10}},
      // Levels outside lo..hi are skipped (k runs from trunc(lo) = 0).
      {1.0, 2.0, 0.5, 3.2, {1, 2, 3}, {2}},
      // n = 1: no index level (every level is labelled instead).
      {2.0, 2.0, 100.0, 108.0, {100, 102, 104, 106, 108}, {}},
      // An index interval below the interval gives no index level.
      {1.0, 0.5, 0.0, 3.0, {0, 1, 2, 3}, {}},
      // Fractional intervals: n = trunc(floor((2.5 + 1e-7) / 0.5)) = 5.
      {0.5, 2.5, 9.6, 12.6, {10.0, 10.5, 11.0, 11.5, 12.0, 12.5}, {10.0, 12.5}},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "interval " << c.interval << " index " << c.index);
    std::vector<ContourLevel> out;
    ASSERT_EQ(ContourLevels(c.lo, c.hi, ContourSettings{3.0, c.interval, c.index, 0, 0}, out), 0);
    std::vector<double> levels, index;
    for (const ContourLevel& l : out) {
      levels.push_back(l.Level);
      EXPECT_DOUBLE_EQ(l.Level, l.K * c.interval);
      if (l.Index) index.push_back(l.Level);
    }
    EXPECT_EQ(levels, c.levels);
    EXPECT_EQ(index, c.indexLevels);
  }
}

TEST(ContourLevels, UnusableSettingsAndRunawayStepsAreRefusedWithAReason) {
  for (double interval : {0.0, -2.0, double(NAN), double(INFINITY)}) {
    std::vector<ContourLevel> out;
    std::string why;
    EXPECT_EQ(ContourLevels(0.0, 10.0, ContourSettings{3.0, interval, 5.0, 0, 0}, out, &why), -1) << interval;
    EXPECT_NE(why.find("ｺﾝﾀ間隔"), std::string::npos);
    EXPECT_TRUE(out.empty());
  }
  std::vector<ContourLevel> out;
  std::string why;
  EXPECT_EQ(ContourLevels(0.0, 1000.0, ContourSettings{3.0, 1e-6, 5.0, 0, 0}, out, &why), -1);
  EXPECT_NE(why.find("多すぎる"), std::string::npos);
}

TEST(ContourHeightRange, RoundedAndOnlyNarrowedByTheRange) {
  Project p;
  FillGrid(p, 2, 2, [](int i, int j) { return 12.34567 + 10.0 * i + j; });
  double lo = 0, hi = 0;
  ASSERT_TRUE(ContourHeightRange(p, 0, ContourSettings{3, 1, 5, 0, 0}, lo, hi));
  EXPECT_DOUBLE_EQ(lo, 12.346);
  EXPECT_DOUBLE_EQ(hi, 23.346);
  // Either order narrows; a range within 0.01 is ignored; it never widens.
  for (auto [from, to, elo, ehi] : {std::tuple{15.0, 20.0, 15.0, 20.0}, {20.0, 15.0, 15.0, 20.0},
                                    {18.0, 18.005, 12.346, 23.346}, {0.0, 100.0, 12.346, 23.346}}) {
    ASSERT_TRUE(ContourHeightRange(p, 0, ContourSettings{3, 1, 5, from, to}, lo, hi));
    EXPECT_DOUBLE_EQ(lo, elo);
    EXPECT_DOUBLE_EQ(hi, ehi);
  }
  // Deleted points and heights that are not numbers take no part.
  GridPointRecord g;
  g.I = 5, g.J = 5, g.Value[0] = NAN;
  PutGridPoint(p, g);
  g.I = 6, g.Value[0] = -INFINITY;
  PutGridPoint(p, g);
  g.I = 7, g.Value[0] = 1000.0;
  PutGridPoint(p, g);
  DeleteGridPoint(p, 7, 5);
  ASSERT_TRUE(ContourHeightRange(p, 0, ContourSettings{3, 1, 5, 0, 0}, lo, hi));
  EXPECT_DOUBLE_EQ(lo, 12.346);
  EXPECT_DOUBLE_EQ(hi, 23.346);
}

TEST(ContourLabelLevels, MultiplesOfTheIndexIntervalWithinTheRange) {
  Project p;
  FillGrid(p, 2, 2, [](int i, int j) { return i == 0 && j == 0 ? 12.3 : (i == 1 && j == 1 ? 47.8 : 30.0); });
  p.ContourSettings[0] = ContourSettings{3, 1, 5, 0, 0};
  EXPECT_EQ(ContourLabelLevels(p, 0), (std::vector<double>{15, 20, 25, 30, 35, 40, 45}));
  p.ContourSettings[0].IndexInterval = 2.5;
  const std::vector<double> quarter = ContourLabelLevels(p, 0);
  ASSERT_EQ(quarter.size(), 15u);
  EXPECT_DOUBLE_EQ(quarter.front(), 12.5);
  EXPECT_DOUBLE_EQ(quarter.back(), 47.5);
  p.ContourSettings[0] = ContourSettings{3, 1, 5, 40, 20};
  EXPECT_EQ(ContourLabelLevels(p, 0), (std::vector<double>{20, 25, 30, 35, 40}));
  p.ContourSettings[0].IndexInterval = 0.0;
  EXPECT_TRUE(ContourLabelLevels(p, 0).empty());
  EXPECT_TRUE(ContourLabelLevels(p, 2).empty());
  EXPECT_TRUE(ContourLabelLevels(Project{}, 0).empty());
}

// ---- Crossings and chains on simple surfaces ------------------------------------

TEST(ContourCrossings, LevelsOnGridHeightsAndMissingCorners) {
  // A height equal to the level counts as 0.0001 above it: the crossing
  // lies between the point and its lower neighbour, right beside the point.
  Project p;
  FillGrid(p, 1, 2, [](int, int j) { return j == 0 ? 12.0 : 11.0; });
  ContourCellRange range{0, 0, 0, 1};
  std::vector<ContourCrossing> table;
  EngineTrace(p, range, 12.0, 0, -1, kContourCrossingLimit, &table);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].Edge, 1);
  EXPECT_NEAR(table[0].X, 10.0 * 0.0001, 1e-9);

  // Only diagonal corners: nothing.
  Project diagonal;
  FillGrid(diagonal, 2, 2, [](int i, int j) { return i == j ? 10.0 * i : 0.0; }, nullptr, {{0, 1}, {1, 0}});
  EngineTrace(diagonal, ContourCellRange{0, 1, 0, 1}, 5.0, 0, -1, kContourCrossingLimit, &table);
  EXPECT_TRUE(table.empty());

  // B missing: the centre is the mean of A and D, the edges to B are gone,
  // and the contour ends in the cell as an open chain.
  Project missing;
  FillGrid(missing, 2, 2, [](int i, int j) { return i == 1 && j == 1 ? 16.0 : 10.0; }, nullptr, {{0, 1}});
  const std::vector<Segment> segments = EngineTrace(missing, ContourCellRange{0, 1, 0, 1}, 12.0, 0, -1,
                                                    kContourCrossingLimit, &table);
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].Edge, 3);  // A-E, E = 13.0001
  EXPECT_EQ(table[1].Edge, 5);  // C-E
  EXPECT_NEAR(table[0].X, 5.0 * (1.9999 / 3.0), 1e-9);
  EXPECT_EQ(table[2].I, 1);  // side C-D, owned by cell (1, 0) as its edge 1
  EXPECT_EQ(table[2].Edge, 1);
  ASSERT_EQ(segments.size(), 2u);
  const std::vector<Chain> chains = Chains(segments);
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_FALSE(chains[0].closed);
  EXPECT_EQ(chains[0].points.front().Edge, 3);  // the open end on A-E comes first in the table
}

TEST(ContourChains, APlaneGivesStraightEvenlySpacedContoursAtTheLevels) {
  // Heights rise by 1 per column from 100.5: level L crosses between the
  // columns 0.4999 of a mesh past column L - 101.
  Project p;
  FillGrid(p, 9, 9, [](int, int j) { return 100.5 + j; });
  p.ContourSettings[0] = ContourSettings{3.0, 1.0, 5.0, 0, 0};
  const ContourViewport view = CentredView(p, 400, 400, 9, 9);
  platform::RecordingCanvas canvas(400, 400);
  ASSERT_EQ(DrawContoursOnView(canvas, p, view), 0);

  std::map<int, std::vector<CanvasOp>> byColumn;  // contour lines by x
  int frames = 0;
  for (const CanvasOp& op : canvas.ops()) {
    if (op.kind == CanvasOp::Kind::Rectangle && op.pen.color == kContourFrameColour) ++frames;
    if (op.kind != CanvasOp::Kind::Line) continue;
    ASSERT_EQ(op.points[0].x, op.points[1].x) << "a contour of the plane is straight up the screen";
    byColumn[op.points[0].x].push_back(op);
  }
  EXPECT_EQ(frames, 8 * 8);
  ASSERT_EQ(byColumn.size(), 8u);  // levels 101..108
  int level = 101, previous = 0;
  for (const auto& [x, ops] : byColumn) {
    int px = 0, py = 0;
    view.ModelToPixel(10.0 * (level - 101 + 0.4999), 0.0, px, py);
    EXPECT_EQ(x, px) << level;
    if (level > 101) {
      EXPECT_EQ(x - previous, 10);
    }
    // One unbroken line over the 8 rows of cells: side, A-E, C-E, next side.
    EXPECT_EQ(ops.size(), 8u * 3u);
    for (const CanvasOp& op : ops)
      EXPECT_EQ(op.pen.color, level == 105 ? kIndexContourColour : kContourColour) << level;
    previous = x;
    ++level;
  }
}

// Working storage kept between redraws: whatever drew with it before (a
// zoomed view, the cut/fill map, another site), the image on the software
// canvas is the one a fresh storage gives, pixel for pixel.
TEST(ContourWorkspace, AReusedWorkspaceDrawsTheImageAFreshOneDraws) {
  Project p;
  FillGrid(p, 17, 23, [](int i, int j) { return 100.0 + 3.0 * std::sin(i * 0.7) + 0.4 * j; },
           [](int i, int j) { return 101.0 + 2.0 * std::cos(j * 0.5) + 0.3 * i; }, {{3, 4}, {8, 8}, {12, 1}});
  p.ContourSettings[0] = p.ContourSettings[1] = ContourSettings{3.0, 1.0, 5.0, 0, 0};
  Project small;
  FillGrid(small, 4, 5, [](int i, int j) { return 90.0 + i + 0.5 * j; });
  small.ContourSettings[0] = ContourSettings{3.0, 0.5, 1.0, 0, 0};
  const ContourViewport whole = CentredView(p, 300, 300, 17, 23, 1.2);
  const ContourViewport zoomed = CentredView(p, 300, 300, 17, 23, 0.3);

  auto image = [](const platform::RasterCanvas& c) {
    std::vector<platform::TColor> px;
    for (int y = 0; y < c.Height(); ++y)
      for (int x = 0; x < c.Width(); ++x) px.push_back(c.Pixel(x, y));
    return px;
  };
  for (int kind : {kContourPlan, kContourGround}) {
    SCOPED_TRACE(kind);
    p.ContourMapKind = kind;
    platform::RasterCanvas fresh(300, 300);
    ASSERT_EQ(DrawContoursOnView(fresh, p, whole), 0);
    const std::vector<platform::TColor> drawn = image(fresh);
    ASSERT_GT(std::count(drawn.begin(), drawn.end(), kContourColour), 500);  // lines, not an empty canvas

    ContourWorkspace work;
    platform::RasterCanvas scratch(300, 300);
    ASSERT_EQ(DrawContoursOnView(scratch, p, zoomed, work), 0);
    ASSERT_EQ(DrawCutFillMapOnView(scratch, p, whole, work), 0);
    ASSERT_EQ(DrawContoursOnView(scratch, small, CentredView(small, 300, 300, 4, 5), work), 0);
    platform::RasterCanvas reused(300, 300);
    ASSERT_EQ(DrawContoursOnView(reused, p, whole, work), 0);
    EXPECT_TRUE(image(reused) == image(fresh));
    // And once more over itself.
    platform::RasterCanvas again(300, 300);
    ASSERT_EQ(DrawContoursOnView(again, p, whole, work), 0);
    EXPECT_TRUE(image(again) == image(fresh));
  }
}

TEST(ContourChains, AConeGivesClosedRings) {
  Project p;
  FillGrid(p, 21, 21, [](int i, int j) { return 20.0 - std::hypot(i - 10.0, j - 10.0); });
  for (double level : {12.0, 14.5, 17.0, 19.0}) {
    SCOPED_TRACE(level);
    const std::vector<Chain> chains = Chains(EngineTrace(p, ContourCellRange{0, 20, 0, 20}, level, 0));
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_TRUE(chains[0].closed);
    EXPECT_GE(chains[0].points.size(), 8u);
    for (const ContourCrossing& c : chains[0].points) {
      const double r = std::hypot(c.X / 10.0 - 10.0, c.Y / 10.0 - 10.0);
      EXPECT_NEAR(r, 20.0 - level, 0.3);
    }
  }
}

TEST(ContourChains, ASaddleLinksEachBranchOnItsOwn) {
  // h = (i - 5)^2 - (j - 5)^2 + 0.25: above the saddle the contours are the
  // two branches up and down the screen, below it the two to the sides.
  Project p;
  FillGrid(p, 11, 11, [](int i, int j) { return (i - 5.0) * (i - 5.0) - (j - 5.0) * (j - 5.0) + 0.25; });
  for (double level : {4.0, 0.0, -4.0}) {
    SCOPED_TRACE(level);
    const std::vector<Chain> chains = Chains(EngineTrace(p, ContourCellRange{0, 10, 0, 10}, level, 0));
    ASSERT_EQ(chains.size(), 2u);
    for (const Chain& chain : chains) {
      EXPECT_FALSE(chain.closed);
      // Every point of a branch lies on one side of the saddle.
      const bool alongI = level > 0.25;
      const double first = alongI ? chain.points[0].Y : chain.points[0].X;
      for (std::size_t k = 0; k < chain.points.size(); ++k) {
        const double v = alongI ? chain.points[k].Y : chain.points[k].X;
        EXPECT_EQ(v > 50.0, first > 50.0);
        if (k > 0) {
          EXPECT_LE(std::hypot(chain.points[k].X - chain.points[k - 1].X, chain.points[k].Y - chain.points[k - 1].Y),
                    10.0 * std::sqrt(2.0));
        }
      }
    }
  }
}

// ---- Agreement with the literal rules ----------------------------------------------

struct RandomGrid {
  Project p;
  ContourCellRange range;
};

RandomGrid MakeRandomGrid(std::mt19937& rng) {
  RandomGrid g;
  std::uniform_int_distribution<int> size(2, 13), axes(1, 3), coin(0, 99);
  std::uniform_real_distribution<double> height(0.0, 10.0);
  const int ni = size(rng), nj = size(rng);
  std::set<std::pair<int, int>> holes;
  for (int i = 0; i < ni; ++i)
    for (int j = 0; j < nj; ++j)
      if (coin(rng) < 15) holes.insert({i, j});
  std::map<std::pair<int, int>, double> h;
  for (int i = 0; i < ni; ++i)
    for (int j = 0; j < nj; ++j) {
      double v = height(rng);
      if (coin(rng) < 30) v = std::round(v * 2.0) / 2.0;  // exactly on a level
      h[{i, j}] = v;
    }
  FillGrid(g.p, ni, nj, [&](int i, int j) { return h[{i, j}]; }, [&](int i, int j) { return 10.0 - h[{i, j}]; },
           holes);
  g.p.Design.GridAxes = axes(rng);
  g.p.Design.CoordAxes = axes(rng);
  g.p.Design.RefGridI = 3;
  g.p.Design.RefX = 1000.0;
  // Sometimes only part of the grid is in view.
  g.range = ContourCellRange{0, ni - 1, 0, nj - 1};
  if (coin(rng) < 40) {
    g.range.MinI = std::uniform_int_distribution<int>(0, ni - 1)(rng);
    g.range.MaxJ = std::uniform_int_distribution<int>(0, nj - 1)(rng);
  }
  return g;
}

TEST(ContourEngineAgreement, CrossingsAndChainsMatchTheLiteralRulesOnRandomGrids) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 150; ++round) {
    const RandomGrid g = MakeRandomGrid(rng);
    const int limit = round % 5 == 0 ? 9 : kContourCrossingLimit;
    for (int value : {0, 1}) {
      for (double level = 0.0; level <= 10.0; level += 0.5) {
        SCOPED_TRACE(testing::Message() << "round " << round << " value " << value << " level " << level);
        std::vector<ContourCrossing> table;
        const std::vector<Segment> fast = EngineTrace(g.p, g.range, level, value, value == 1 ? 0 : -1, limit, &table);
        const std::vector<ContourCrossing> plain = PlainCollect(g.p, g.range, level, value, value == 1 ? 0 : -1, limit);
        ASSERT_EQ(table.size(), plain.size());
        for (std::size_t k = 0; k < plain.size(); ++k) ASSERT_TRUE(SameCrossing(table[k], plain[k])) << k;
        const std::vector<Segment> expected = PlainTrace(plain);
        ASSERT_EQ(fast.size(), expected.size());
        for (std::size_t k = 0; k < fast.size(); ++k) {
          ASSERT_TRUE(SameCrossing(fast[k].first, expected[k].first)) << k;
          ASSERT_TRUE(SameCrossing(fast[k].second, expected[k].second)) << k;
        }
      }
    }
  }
}

// A key held by two records (a file may carry them) and deleted records:
// each corner takes the record the keyed search finds, however the field
// gathers its corners (along the index for the whole grid, corner by corner
// for a small part of it).
// The range and the heights found in one pass are those of ContourRangeWithin
// and ContourHeightRange, with deleted points, values that are not numbers,
// frames partly off the grid or not numbers, narrowing ranges, and no live
// point at all.
TEST(ContourEngineAgreement, RangeAndHeightsInOnePassAsEachAlone) {
  std::mt19937 rng(20261215);
  std::uniform_int_distribution<int> coin(0, 99);
  std::uniform_real_distribution<double> at(-3.0, 16.0);
  for (int round = 0; round < 200; ++round) {
    RandomGrid g = MakeRandomGrid(rng);
    const int n = g.p.GridPointCount;
    for (int k = 0; k < n; ++k) {
      GridPointRecord& r = g.p.GridPointTable[static_cast<std::size_t>(k)];
      r.I += 5;  // the I and J ranges apart (the keys stay in order)
      r.J -= 7;
      const int c = coin(rng);
      if (c < 8) r.Value[0] = std::nan("");
      else if (c < 12) r.Value[1] = -std::numeric_limits<double>::infinity();
      else if (c < 20) r.Status = kDeletedGridPoint;
      if (round % 10 == 9) r.Status = kDeletedGridPoint;  // nothing live
    }
    const double i1 = at(rng), i2 = coin(rng) < 10 ? std::nan("") : at(rng), j1 = at(rng), j2 = at(rng);
    ContourSettings s{0.5, 0.1, 2.5, 0, 0};
    if (coin(rng) < 50) s.RangeFrom = at(rng) - 3, s.RangeTo = at(rng) - 3;
    for (int value : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "round " << round << " value " << value);
      ContourCellRange alone, both;
      double lo1 = 0, hi1 = 0, lo2 = 0, hi2 = 0;
      bool heights = false;
      const bool live = ContourRangeWithin(g.p, i1, i2, j1, j2, alone);
      ASSERT_EQ(ContourRangeAndHeightsWithin(g.p, i1, i2, j1, j2, value, s, both, heights, lo2, hi2), live);
      if (!live) continue;
      EXPECT_EQ(both.MinI, alone.MinI);
      EXPECT_EQ(both.MaxI, alone.MaxI);
      EXPECT_EQ(both.MinJ, alone.MinJ);
      EXPECT_EQ(both.MaxJ, alone.MaxJ);
      ASSERT_EQ(heights, ContourHeightRange(g.p, value, s, lo1, hi1));
      if (heights) {
        EXPECT_EQ(std::bit_cast<uint64_t>(lo2), std::bit_cast<uint64_t>(lo1));
        EXPECT_EQ(std::bit_cast<uint64_t>(hi2), std::bit_cast<uint64_t>(hi1));
      }
    }
  }
}

TEST(ContourEngineAgreement, RepeatedAndDeletedRecordsTakeTheRecordTheKeyedSearchFinds) {
  std::mt19937 rng(4321);
  std::uniform_int_distribution<int> coin(0, 99);
  std::uniform_real_distribution<double> height(0.0, 10.0);
  for (int round = 0; round < 60; ++round) {
    Project p;
    const int ni = 12 + round % 9, nj = 12 + round % 7;
    FillGrid(p, ni, nj, [&](int, int) { return height(rng); });
    for (int i = 0; i < ni; ++i)
      for (int j = 0; j < nj; ++j) {
        const int roll = coin(rng);
        if (roll < 10) {
          DeleteGridPoint(p, i, j);
        } else if (roll < 35) {
          // A second record of the same key, appended behind the index's back.
          GridPointRecord twin;
          twin.I = i;
          twin.J = j;
          twin.Status = coin(rng) < 30 ? kDeletedGridPoint : 0;
          twin.Value[0] = twin.Value[1] = height(rng);
          const int32_t slot = p.GridPointCount++;
          p.GridPointTable[static_cast<std::size_t>(slot)] = twin;
          p.GridIndex.Position[static_cast<std::size_t>(p.GridIndex.Count++)] = slot;
        }
      }
    SortGridIndex(p);
    const ContourCellRange ranges[] = {{0, ni - 1, 0, nj - 1}, {1, 1, 1, 1}, {ni - 2, ni - 2, nj - 2, nj - 2}};
    for (const ContourCellRange& range : ranges) {
      for (double level = 0.25; level < 10.0; level += 0.5) {
        SCOPED_TRACE(testing::Message() << "round " << round << " range " << range.MinI << " level " << level);
        std::vector<ContourCrossing> table;
        EngineTrace(p, range, level, 0, -1, kContourCrossingLimit, &table);
        const std::vector<ContourCrossing> plain = PlainCollect(p, range, level, 0);
        ASSERT_EQ(table.size(), plain.size());
        for (std::size_t k = 0; k < plain.size(); ++k) ASSERT_TRUE(SameCrossing(table[k], plain[k])) << k;
      }
    }
  }
}

TEST(ContourEngineAgreement, LevelBucketsVisitTheSameCells) {
  std::mt19937 rng(77);
  for (int round = 0; round < 40; ++round) {
    const RandomGrid g = MakeRandomGrid(rng);
    ContourField field;
    field.Build(g.p, g.range);
    field.SetValues(g.p, 0);
    field.PrepareLevels(0.5, -2.0, 22.0);
    ContourLevelCrossings bucketed, scanned;
    for (double k = -2.0; k <= 22.0; k += 1.0) {
      field.Collect(k * 0.5, bucketed, kContourCrossingLimit, &k);
      field.Collect(k * 0.5, scanned);
      ASSERT_EQ(bucketed.Count(), scanned.Count()) << round << " " << k;
      for (int n = 0; n < scanned.Count(); ++n) ASSERT_TRUE(SameCrossing(bucketed.items[n], scanned.items[n]));
    }
  }
}

// The buckets hold exactly the cells a level lies within, so a corner that
// lands on a level (or a hair either side of it) must still put its cell in
// that level's bucket, whatever rounding the interval brings; and a level
// that is not k x the interval is collected by a full scan.
TEST(ContourEngineAgreement, LevelBucketsKeepCellsWhoseCornersLieOnALevel) {
  std::mt19937 rng(515);
  std::uniform_int_distribution<int> pick(-6, 30), nudge(-2, 2), coin(0, 99);
  for (double interval : {0.1, 0.3, 0.7, 2.5}) {
    for (int round = 0; round < 12; ++round) {
      // Corner values that land on k x interval once the offset is added.
      std::map<std::pair<int, int>, double> h;
      for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) {
          double v = pick(rng) * interval - kContourValueOffset;
          for (int n = nudge(rng); n != 0; n += n > 0 ? -1 : 1) v = std::nextafter(v, n > 0 ? 1e9 : -1e9);
          if (coin(rng) < 5) v = NAN;
          h[{i, j}] = v;
        }
      Project p;
      FillGrid(p, 9, 9, [&](int i, int j) { return h[{i, j}]; }, nullptr, {{4, 4}});
      ContourField field;
      field.Build(p, ContourCellRange{0, 8, 0, 8});
      field.SetValues(p, 0);
      field.PrepareLevels(interval, -8.0, 32.0);
      ContourLevelCrossings bucketed, scanned;
      for (double k = -8.0; k <= 32.0; k += 1.0) {
        const double level = k * interval;
        for (double at : {level, std::nextafter(level, 1e9)}) {
          field.Collect(at, bucketed, kContourCrossingLimit, &k);
          field.Collect(at, scanned);
          ASSERT_EQ(bucketed.Count(), scanned.Count()) << interval << " " << round << " " << k;
          for (int n = 0; n < scanned.Count(); ++n) ASSERT_TRUE(SameCrossing(bucketed.items[n], scanned.items[n]));
        }
      }
    }
  }
}

// Values read ahead for several surfaces give the crossings the grid table
// gives: with and without a base, for a surface outside the values read (read
// from the table), and not after a Build for another project.
TEST(ContourEngineAgreement, ValuesReadAheadGiveTheSameCrossings) {
  std::mt19937 rng(901);
  for (int round = 0; round < 20; ++round) {
    const RandomGrid g = MakeRandomGrid(rng);
    const RandomGrid other = MakeRandomGrid(rng);
    ContourField loaded;
    loaded.Build(other.p, other.range);
    loaded.LoadValues(other.p, 0, 1);
    loaded.Build(g.p, g.range);  // forgets what it read for the other project
    if (round % 3 == 1) loaded.LoadValues(g.p, 0, 0);  // value 1 then comes from the table
    if (round % 3 == 2) loaded.LoadValues(g.p, -3, 40);  // clipped to the values there are
    ContourField plain;
    plain.Build(g.p, g.range);
    ContourLevelCrossings a, b;
    for (const auto& [value, base] : {std::pair{0, -1}, {1, -1}, {1, 0}, {0, 1}}) {
      loaded.SetValues(g.p, value, base);
      plain.SetValues(g.p, value, base);
      for (double level : {0.0, 2.5, 5.0, 7.0}) {
        loaded.Collect(level, a);
        plain.Collect(level, b);
        ASSERT_EQ(a.Count(), b.Count()) << round << " " << value << " " << base << " " << level;
        for (int n = 0; n < a.Count(); ++n) ASSERT_TRUE(SameCrossing(a.items[n], b.items[n]));
      }
    }
  }
}

TEST(ContourEngineAgreement, ALevelStopsAtFortyThousandCrossings) {
  // A checkerboard crosses every edge of every cell at 0.5: 6 per cell.
  Project p;
  FillGrid(p, 121, 121, [](int i, int j) { return (i + j) % 2 ? 1.0 : 0.0; });
  const ContourCellRange range{0, 120, 0, 120};
  std::vector<ContourCrossing> table;
  EngineTrace(p, range, 0.5, 0, -1, kContourCrossingLimit, &table);
  ASSERT_EQ(table.size(), std::size_t(kContourCrossingLimit));
  const std::vector<ContourCrossing> plain = PlainCollect(p, range, 0.5, 0);
  ASSERT_EQ(plain.size(), table.size());
  EXPECT_TRUE(SameCrossing(plain.back(), table.back()));
}

TEST(FindLinkedCrossings, LinksAcrossCellsAndItsLimits) {
  // Cell (0,0) edge 4 (B-E) links forward to edge 6 of the same cell and to
  // edge 2 of cell (0,1); edge 2 of (0,1) links back to edges 6 and 4 of (0,0).
  std::vector<ContourCrossing> t = {
      {0, 0, 4, 0, 0, 0}, {0, 0, 6, 0, 0, 0}, {0, 1, 2, 0, 0, 0}, {2, 0, 1, 0, 0, 0}};
  int out[2] = {-1, -1};
  EXPECT_EQ(FindLinkedCrossings(t, 0, out, 4), 2);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 2);
  EXPECT_EQ(FindLinkedCrossings(t, 2, out, 4), 2);
  EXPECT_EQ(out[0], 1);  // backward: nearest first
  EXPECT_EQ(out[1], 0);
  t[1].Used = 1;
  EXPECT_EQ(FindLinkedCrossings(t, 2, out, 4), 1);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(FindLinkedCrossings(t, 3, out, 4), 0);  // two rows away
  EXPECT_EQ(FindLinkedCrossings(t, 0, out, 2), 0);  // only the first two count; 1 is used
  EXPECT_EQ(FindLinkedCrossings(t, -1, out, 4), 0);
  EXPECT_EQ(FindLinkedCrossings(t, 4, out, 4), 0);
}

}  // namespace
}  // namespace brasko
