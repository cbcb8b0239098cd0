#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/HaulSiteFixture.h"
#include "brasko/calc/DetourNetwork.h"
#include "brasko/model/Project.h"
#include "platform/core/Geometry2D.h"
#include "support/PlatformDoubles.h"

using namespace brasko;

namespace {

class DetourNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p = std::make_unique<Project>();
    p->Calc.Decimals[kCoordinate] = 3;
  }

  void Detour(int slot, double x, double y) { brasko_test::PutDetourPoint(*p, slot, x, y); }
  // An obstacle line from (x1, y1) to (x2, y2) on two new obstacle points.
  int Obstacle(double x1, double y1, double x2, double y2) {
    const int line = nextLine++;
    brasko_test::PutObstacleLine(*p, line, x1, y1, x2, y2);
    return line;
  }
  double Leg(int a, int b) const {
    return std::hypot(p->DetourPoints.X[a] - p->DetourPoints.X[b],
                      p->DetourPoints.Y[a] - p->DetourPoints.Y[b]);
  }

  std::unique_ptr<Project> p;
  platform_test::PlatformDoubles doubles;
  platform_test::RecordingProgress& progress = doubles.progress;
  int nextLine = 0;
};

}  // namespace

TEST_F(DetourNetworkTest, ObstacleTestTouchingBlocksParallelDoesNot) {
  Obstacle(0, 0, 10, 0);
  struct Case {
    const char* what;
    double x1, y1, x2, y2;
    int crosses;
  };
  const Case cases[] = {
      {"crossing", 5, -5, 5, 5, 1},
      {"touching the line's end point", 10, 0, 15, 5, 1},
      {"ending on the middle of the line", 5, 5, 5, 0, 1},
      {"passing beyond its end", 11, -5, 11, 5, 0},
      {"parallel", 0, 1, 10, 1, 0},
      {"lying along it", 2, 0, 8, 0, 0},
      {"collinear beyond its end", 12, 0, 20, 0, 0},
      {"stopping short of it", 5, 5, 5, 0.001, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SegmentCrossesObstacle(*p, c.x1, c.y1, c.x2, c.y2), c.crosses) << c.what;
  }
  // Ends are rounded as coordinates (3 decimals): an end at 0.0004 is at 0.
  p->ObstaclePoints.Y[0] = p->ObstaclePoints.Y[1] = 0.0004;
  EXPECT_EQ(SegmentCrossesObstacle(*p, 5, 5, 5, 0.0002), 0);
  EXPECT_EQ(SegmentCrossesObstacle(*p, 5, 5, 5, 0.0), 1);
}

TEST_F(DetourNetworkTest, ObstacleLinesWithoutTwoLivePointsBlockNothing) {
  const int line = Obstacle(0, -5, 0, 5);
  EXPECT_EQ(SegmentCrossesObstacle(*p, -5, 0, 5, 0), 1);
  p->ObstaclePoints.Status[1] = 0;  // end point deleted
  EXPECT_EQ(SegmentCrossesObstacle(*p, -5, 0, 5, 0), 0);
  p->ObstaclePoints.Status[1] = 2;
  for (int bad : {-1, 1000, 123456}) {
    p->ObstacleLines.End[line] = bad;
    EXPECT_EQ(SegmentCrossesObstacle(*p, -5, 0, 5, 0), 0) << bad;
  }
  p->ObstacleLines.End[line] = 1;
  p->ObstacleLines.Status[line] = 0;  // line not in use
  EXPECT_EQ(SegmentCrossesObstacle(*p, -5, 0, 5, 0), 0);
}

TEST_F(DetourNetworkTest, DirectPairAndBlockedPairGoingRoundThroughADetourPoint) {
  // A wall on x = 5 from y = -5 to 5 between A (slot 0) and C (slot 2);
  // B (slot 1) stands above it.
  Obstacle(5, -5, 5, 5);
  Detour(0, 0, 0);
  Detour(1, 5, 8);
  Detour(2, 10, 0);
  Detour(3, 0, 3);
  ASSERT_EQ(CalcDetourDistance(*p), 0);
  // Direct legs.
  EXPECT_DOUBLE_EQ(p->DetourDistance[0][3], 3.0);
  EXPECT_EQ(p->DetourHopCount[0][3], 0);
  EXPECT_DOUBLE_EQ(p->DetourDistance[0][1], std::sqrt(89.0));
  EXPECT_DOUBLE_EQ(p->DetourDistance[0][0], 0.0);
  // A-C goes round through B: 2 x sqrt(25 + 64).
  EXPECT_DOUBLE_EQ(p->DetourDistance[0][2], 2.0 * std::sqrt(89.0));
  EXPECT_EQ(p->DetourHopCount[0][2], 1);
  EXPECT_EQ(p->DetourPath[0][2], std::vector<int32_t>{1});
  // Read in either order.
  EXPECT_DOUBLE_EQ(DetourPairDistance(*p, 2, 0), 2.0 * std::sqrt(89.0));
  EXPECT_EQ(DetourPairPath(*p, 2, 0), std::vector<int32_t>{1});
  EXPECT_TRUE(DetourPairPath(*p, 0, 3).empty());
  EXPECT_EQ(DetourPairDistance(*p, 1, 1), 0.0);
  // D (slot 3) to C: D-C crosses the wall (y = 1.5 at x = 5); via A it
  // would cross too, so the way is D-B-C.
  EXPECT_DOUBLE_EQ(DetourPairDistance(*p, 3, 2), Leg(3, 1) + Leg(1, 2));
  EXPECT_EQ(DetourPairPath(*p, 3, 2), std::vector<int32_t>{1});
}

TEST_F(DetourNetworkTest, PairsWithoutRouteKeepTheMarkerAndNoPath) {
  Obstacle(5, -5, 5, 5);
  Detour(0, 0, 0);
  Detour(1, 10, 0);
  // A point inside a closed box of obstacle lines: no route reaches it.
  Obstacle(20, 20, 30, 20);
  Obstacle(30, 20, 30, 30);
  Obstacle(30, 30, 20, 30);
  Obstacle(20, 30, 20, 20);
  Detour(7, 25, 25);
  ASSERT_EQ(CalcDetourDistance(*p), 0);
  EXPECT_EQ(p->DetourDistance[0][1], kNoRouteDistance);
  EXPECT_EQ(p->DetourHopCount[0][1], 0);
  EXPECT_FALSE(DetourPairHasRoute(*p, 1, 0));
  EXPECT_EQ(DetourPairDistance(*p, 1, 0), kNoRouteDistance);

  // A point above the wall joins 0 and 1; the boxed point stays unreachable.
  Detour(9, 0, 40);
  ASSERT_EQ(CalcDetourDistance(*p), 0);
  EXPECT_TRUE(DetourPairHasRoute(*p, 0, 1));
  EXPECT_DOUBLE_EQ(DetourPairDistance(*p, 0, 1), Leg(0, 9) + Leg(9, 1));
  EXPECT_EQ(DetourPairPath(*p, 1, 0), std::vector<int32_t>{9});
  for (int other : {0, 1, 9}) {
    EXPECT_EQ(p->DetourDistance[std::min(7, other)][std::max(7, other)], kNoRouteDistance);
    EXPECT_FALSE(DetourPairHasRoute(*p, 7, other)) << other;
    EXPECT_FALSE(DetourPairHasRoute(*p, other, 7)) << other;
    EXPECT_TRUE(DetourPairPath(*p, other, 7).empty());
  }
  // Slots not in use have no route, whatever the matrices hold.
  p->DetourDistance[0][50] = 12.0;
  EXPECT_FALSE(DetourPairHasRoute(*p, 0, 50));
  EXPECT_FALSE(DetourPairHasRoute(*p, -1, 0));
  EXPECT_FALSE(DetourPairHasRoute(*p, 0, 120));
}

TEST_F(DetourNetworkTest, PathsAreJoinedAndReadBackwardsAgainstTheirSlots) {
  // Two walls force A - B - C - E:
  //   wall 1 on x = 10 from y = -50 to 20, wall 2 on x = 20 from -20 to 50;
  //   A (0, 0), B (10, 25) over wall 1, C (20, -25) under wall 2, E (30, 0).
  // Slots are mixed so that joined paths must be reversed: A 5, B 1, C 4, E 2.
  Obstacle(10, -50, 10, 20);
  Obstacle(20, -20, 20, 50);
  Detour(5, 0, 0);
  Detour(1, 10, 25);
  Detour(4, 20, -25);
  Detour(2, 30, 0);
  ASSERT_EQ(CalcDetourDistance(*p), 0);
  const double ab = std::sqrt(725.0), bc = std::sqrt(2600.0), ce = std::sqrt(725.0);
  EXPECT_NEAR(DetourPairDistance(*p, 5, 2), ab + bc + ce, 1e-9);
  // Stored from the lower slot (E = 2) toward the higher (A = 5): C, B.
  EXPECT_EQ(p->DetourPath[2][5], (std::vector<int32_t>{4, 1}));
  EXPECT_EQ(p->DetourHopCount[2][5], 2);
  EXPECT_EQ(DetourPairPath(*p, 5, 2), (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(DetourPairPath(*p, 2, 5), (std::vector<int32_t>{4, 1}));
  EXPECT_NEAR(DetourPairDistance(*p, 1, 2), bc + ce, 1e-9);
  EXPECT_EQ(DetourPairPath(*p, 1, 2), std::vector<int32_t>{4});
  EXPECT_NEAR(DetourPairDistance(*p, 5, 4), ab + bc, 1e-9);
  EXPECT_EQ(DetourPairPath(*p, 5, 4), std::vector<int32_t>{1});
}

TEST_F(DetourNetworkTest, ADetourIsTakenOnlyWhenMoreThanOneCentimetreShorter) {
  // A (0) and C (9) blocked by a wall on x = 50 from y = -100 to 100; ways
  // round it over points beyond either end of the wall.
  Obstacle(50, -100, 50, 100);
  Detour(0, 0, 0);
  Detour(9, 100, 0);
  Detour(3, 50, 110);  // found first
  const double half = std::hypot(50.0, 110.0);
  // The height on x = 50 of a way `shorter` metres shorter than through 3,
  // rounded as a coordinate (which moves the length by under 0.001).
  auto heightFor = [&](double shorter) {
    const double h = half - shorter / 2;
    return std::round(std::sqrt(h * h - 2500.0) * 1000.0) / 1000.0;
  };
  // A way 0.005 shorter, found later: not taken.
  Detour(5, 50, -heightFor(0.005));
  ASSERT_EQ(CalcDetourDistance(*p), 0);
  EXPECT_EQ(DetourPairPath(*p, 0, 9), std::vector<int32_t>{3});
  EXPECT_NEAR(DetourPairDistance(*p, 0, 9), 2 * half, 1e-9);
  // A way 0.02 shorter: taken.
  Detour(7, 50, -heightFor(0.02));
  ASSERT_EQ(CalcDetourDistance(*p), 0);
  EXPECT_EQ(DetourPairPath(*p, 0, 9), std::vector<int32_t>{7});
  EXPECT_NEAR(DetourPairDistance(*p, 0, 9), 2 * half - 0.02, 0.001);
}

TEST_F(DetourNetworkTest, ProgressCountsThePassesAndTheWindowIsHiddenAfterwards) {
  // No detour point: one pass that changes nothing.
  ASSERT_EQ(CalcDetourDistance(*p), 0);
  EXPECT_EQ(progress.Line1History(),
            (std::vector<std::string>{"迂回点間距離の計算中です [loop:  0回]",
                                      "迂回点間距離の計算中です [loop:  1回]"}));
  EXPECT_FALSE(progress.IsShown());
  EXPECT_EQ(progress.showCount(), 1);
  EXPECT_EQ(progress.hideCount(), 1);
  // One detour found in the first pass, confirmed by a second.
  Obstacle(5, -5, 5, 5);
  Detour(0, 0, 0);
  Detour(1, 5, 8);
  Detour(2, 10, 0);
  ASSERT_EQ(CalcDetourDistance(*p), 0);
  EXPECT_EQ(progress.Line1History().size(), 5u);
  EXPECT_EQ(progress.line1(), "迂回点間距離の計算中です [loop:  2回]");
  EXPECT_FALSE(progress.IsShown());
  EXPECT_EQ(progress.hideCount(), 2);
}

TEST_F(DetourNetworkTest, StaleResultsAreClearedAndFarApartSumsEndThePasses) {
  // A path left from an earlier run is released when it no longer holds.
  Detour(0, 0, 0);
  Detour(1, 4.6e6, 1);
  Detour(2, 9.2e6, 0);
  p->DetourPath[0][2] = {1, 1, 1};
  p->DetourHopCount[0][2] = 3;
  // A wall between 0 and 2 under point 1: the way round through 1 is about
  // 9.2e6 m, in the no-route range, and is never taken (nor found again and
  // again on every pass).
  Obstacle(4.6e6, -10, 4.6e6, 0.5);
  ASSERT_EQ(CalcDetourDistance(*p), 0);
  EXPECT_EQ(p->DetourDistance[0][2], kNoRouteDistance);
  EXPECT_EQ(p->DetourHopCount[0][2], 0);
  EXPECT_TRUE(p->DetourPath[0][2].empty());
  EXPECT_FALSE(DetourPairHasRoute(*p, 0, 2));
  EXPECT_EQ(progress.line1(), "迂回点間距離の計算中です [loop:  1回]");
}

TEST_F(DetourNetworkTest, AChainThroughAllOneHundredAndTwentyPoints) {
  // Points on the convex curve y = k^2 at x = 10 k. Above every inner point
  // stands an obstacle line starting 0.5 over it, so that any chord that
  // skips a point passes over its obstacle: only neighbours see each other,
  // and the only way from the first point to the last uses all 118 others.
  // Slots are scattered (slot = 7 k mod 120) so paths are joined both ways.
  auto slotOf = [](int k) { return (7 * k) % kDetourPointSlots; };
  for (int k = 0; k < kDetourPointSlots; ++k) {
    Detour(slotOf(k), 10.0 * k, double(k) * k);
    if (k > 0 && k < kDetourPointSlots - 1) {
      Obstacle(10.0 * k, double(k) * k + 0.5, 10.0 * k, double(k) * k + 1e5);
    }
  }
  ASSERT_EQ(CalcDetourDistance(*p), 0);
  const int first = slotOf(0), last = slotOf(kDetourPointSlots - 1);
  std::vector<int32_t> expected;
  double length = 0;
  for (int k = 1; k < kDetourPointSlots - 1; ++k) expected.push_back(slotOf(k));
  for (int k = 0; k + 1 < kDetourPointSlots; ++k) length += Leg(slotOf(k), slotOf(k + 1));
  EXPECT_EQ(DetourPairPath(*p, first, last), expected);
  EXPECT_EQ(static_cast<int>(expected.size()), kMaxDetourPathHops);
  EXPECT_NEAR(DetourPairDistance(*p, first, last), length, 1e-6);
  std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(DetourPairPath(*p, last, first), expected);
  EXPECT_EQ(p->DetourHopCount[std::min(first, last)][std::max(first, last)], 118);
}

TEST_F(DetourNetworkTest, MatchesTheShortestPathsOfTheVisibilityGraph) {
  // 120 points and 150 obstacle lines at random (fixed seed). The oracle is
  // Floyd-Warshall over the legs that cross no obstacle line.
  std::mt19937 rng(20261214);
  std::uniform_real_distribution<double> coord(0.0, 1000.0);
  std::uniform_real_distribution<double> dir(-60.0, 60.0);
  for (int k = 0; k < 150; ++k) {
    const double x = std::round(coord(rng)), y = std::round(coord(rng));
    Obstacle(x, y, x + std::round(dir(rng)), y + std::round(dir(rng)));
  }
  for (int k = 0; k < kDetourPointSlots; ++k) {
    Detour(k, std::round(coord(rng) * 1000) / 1000, std::round(coord(rng) * 1000) / 1000);
  }
  ASSERT_EQ(CalcDetourDistance(*p), 0);

  // Every coordinate above is already a whole millimetre, so rounding as a
  // coordinate changes nothing and the oracle may use the raw values.
  auto blocked = [&](int a, int b) {
    const auto& d = p->DetourPoints;
    const auto& o = p->ObstaclePoints;
    for (int k = 0; k < nextLine; ++k) {
      double x = 0, y = 0;
      if (platform::IntersectSegments(d.X[a], d.Y[a], d.X[b], d.Y[b], o.X[2 * k], o.Y[2 * k],
                                      o.X[2 * k + 1], o.Y[2 * k + 1], x, y) == 0) {
        return true;
      }
    }
    return false;
  };
  const int n = kDetourPointSlots;
  std::vector<std::vector<double>> fw(n, std::vector<double>(n, 1e300));
  for (int i = 0; i < n; ++i) {
    fw[i][i] = 0;
    for (int j = 0; j < n; ++j) {
      if (i != j && !blocked(i, j)) fw[i][j] = Leg(i, j);
    }
  }
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) fw[i][j] = std::min(fw[i][j], fw[i][k] + fw[k][j]);

  int detours = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      const double d = DetourPairDistance(*p, i, j);
      if (fw[i][j] > 1e299) {
        EXPECT_FALSE(DetourPairHasRoute(*p, i, j)) << i << "," << j;
        continue;
      }
      ASSERT_TRUE(DetourPairHasRoute(*p, i, j)) << i << "," << j;
      // Never shorter than the true shortest path; at most a centimetre per
      // point of the network longer.
      EXPECT_GE(d, fw[i][j] - 1e-6) << i << "," << j;
      EXPECT_LE(d, fw[i][j] + 0.01 * n) << i << "," << j;
      // The stored path is a real way: its legs are clear, its length is the
      // stored distance, it visits no point twice.
      std::vector<int32_t> path = DetourPairPath(*p, i, j);
      EXPECT_EQ(static_cast<int>(path.size()), p->DetourHopCount[i][j]);
      detours += path.empty() ? 0 : 1;
      std::vector<int32_t> way{i};
      way.insert(way.end(), path.begin(), path.end());
      way.push_back(j);
      double length = 0;
      for (std::size_t m = 0; m + 1 < way.size(); ++m) {
        const int a = way[m], b = way[m + 1];
        EXPECT_FALSE(blocked(a, b)) << a << "-" << b;
        length += Leg(a, b);
      }
      EXPECT_NEAR(length, d, 1e-6) << i << "," << j;
      std::sort(way.begin(), way.end());
      EXPECT_EQ(std::adjacent_find(way.begin(), way.end()), way.end()) << i << "," << j;
    }
  }
  EXPECT_GT(detours, 100);  // the obstacles make many pairs go round
}
