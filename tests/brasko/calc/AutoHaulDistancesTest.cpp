// Distances, detour routes and class weights of the automatic haul.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "brasko/calc/AutoHaulDistances.h"
#include "brasko/calc/DetourNetwork.h"
#include "brasko/model/Project.h"
#include "brasko/model/Rounding.h"
#include "platform/core/Geometry2D.h"
#include "support/HaulSiteFixture.h"
#include "support/PlatformDoubles.h"

using namespace brasko;

namespace {

class AutoHaulDistancesTest : public brasko_test::HaulSiteFixture {
 protected:
  static HaulNode Node(int kind, double x, double y) {
    HaulNode n;
    n.kind = kind;
    n.X = x;
    n.Y = y;
    n.volume = 1;
    return n;
  }
  // One source and one sink (plus any extra nodes), distances set.
  AutoHaulProblem Distances(std::vector<HaulNode> sources, std::vector<HaulNode> sinks) {
    CalcDetourDistance(*p);
    AutoHaulProblem pr;
    pr.HaulSources = std::move(sources);
    pr.HaulSinks = std::move(sinks);
    pr.AllocateMatrices();
    SetHaulDistances(*p, pr);
    return pr;
  }

  platform_test::PlatformDoubles doubles;
};

}  // namespace

TEST_F(AutoHaulDistancesTest, ClassRowsMatchFromInclusiveToExclusiveFirstRowWins) {
  ClassTable t;
  t.Count = 3;
  t.From[0] = 0, t.To[0] = 100, t.Weight[0] = 1.5;
  t.From[1] = 100, t.To[1] = 300, t.Weight[1] = 2.0;
  t.From[2] = 50, t.To[2] = 500, t.Weight[2] = 3.0;  // overlaps the first two
  struct Case {
    double value, weight;
  };
  for (const Case c : {Case{0, 1.5}, Case{99.99, 1.5}, Case{100, 2.0}, Case{299.99, 2.0}, Case{300, 3.0},
                       Case{500, 1.0}, Case{-0.01, 1.0}}) {
    EXPECT_EQ(ClassWeight(t, c.value), c.weight) << c.value;
  }
  // Signed gradient rows: -3 % lies only in rows whose bounds cover it.
  ClassTable g;
  g.Count = 1;
  g.From[0] = 0, g.To[0] = 10, g.Weight[0] = 2.0;
  EXPECT_EQ(ClassWeight(g, -3.0), 1.0);
  g.From[0] = -5;
  EXPECT_EQ(ClassWeight(g, -3.0), 2.0);
  // Rows beyond the count are not read, whatever the count says.
  g.Count = 0;
  EXPECT_EQ(ClassWeight(g, -3.0), 1.0);
  g.Count = 100000;
  g.Weight[0] = 4.0;
  EXPECT_EQ(ClassWeight(g, -3.0), 4.0);
}

TEST_F(AutoHaulDistancesTest, StraightBlockedAndVirtualCells) {
  Obstacle(10, -10, 10, 10);
  const AutoHaulProblem pr =
      Distances({Node(kBlockNode, 0, 0), Node(kBlockNode, 0, 30)}, {Node(kBlockNode, 20, 0), Node(kVirtualNode, 0, 0)});
  // Blocked, and no detour point: no route.
  EXPECT_EQ(pr.HaulCosts[pr.Cell(0, 0)], kNoRouteDistance);
  EXPECT_EQ(pr.HaulRouteFirst[pr.Cell(0, 0)], -1);
  EXPECT_EQ(pr.HaulRouteLast[pr.Cell(0, 0)], -1);
  // Passing the wall's end: straight.
  EXPECT_DOUBLE_EQ(pr.HaulCosts[pr.Cell(1, 0)], std::hypot(20.0, 30.0));
  EXPECT_EQ(pr.HaulRouteFirst[pr.Cell(1, 0)], -1);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(pr.HaulCosts[pr.Cell(i, 1)], kNoRouteDistance);
}

TEST_F(AutoHaulDistancesTest, RouteThroughOneDetourPointHasFirstEqualToLast) {
  Obstacle(10, -10, 10, 10);
  Detour(7, 10, 15);
  const AutoHaulProblem pr = Distances({Node(kBlockNode, 0, 0)}, {Node(kBlockNode, 20, 0)});
  EXPECT_DOUBLE_EQ(pr.HaulCosts[0], 2 * std::hypot(10.0, 15.0));
  EXPECT_EQ(pr.HaulRouteFirst[0], 7);
  EXPECT_EQ(pr.HaulRouteLast[0], 7);
}

// A wall on x = 10 up to y = 30. Points 0 (5, 12) and 1 (15, 12) lie on
// short legs from the source and the sink, but the wall stands between them
// and a lid over each keeps it from point 2 (10, 40): the pair has no route.
// The longer way over point 2 wins.
TEST_F(AutoHaulDistancesTest, PairsWithoutNetworkRouteNeverWinAndTiesGoToTheLowestSlots) {
  Obstacle(10, -10, 10, 30);
  Obstacle(4, 14, 7, 14);
  Obstacle(13, 14, 16, 14);
  Detour(0, 5, 12);
  Detour(1, 15, 12);
  Detour(2, 10, 40);
  AutoHaulProblem pr = Distances({Node(kBlockNode, 0, 0)}, {Node(kBlockNode, 20, 0)});
  ASSERT_FALSE(DetourPairHasRoute(*p, 0, 1));
  EXPECT_DOUBLE_EQ(pr.HaulCosts[0], 2 * std::hypot(10.0, 40.0));
  EXPECT_EQ(pr.HaulRouteFirst[0], 2);
  EXPECT_EQ(pr.HaulRouteLast[0], 2);

  // A symmetric wall with one point above and one below at equal distance.
  p = std::make_unique<Project>();
  SetUp();
  nextLine = 0;
  Obstacle(10, -10, 10, 10);
  Detour(4, 10, 20);
  Detour(2, 10, -20);
  pr = Distances({Node(kBlockNode, 0, 0)}, {Node(kBlockNode, 20, 0)});
  EXPECT_EQ(pr.HaulRouteFirst[0], 2);
  EXPECT_EQ(pr.HaulRouteLast[0], 2);
}

// The search passes over legs that cannot beat the best route so far; it
// must find what trying every pair finds, ties included.
TEST_F(AutoHaulDistancesTest, RouteSearchAgreesWithTryingEveryPair) {
  std::mt19937 rng(99);
  std::uniform_real_distribution<double> coord(0, 200);
  for (int round = 0; round < 20; ++round) {
    p = std::make_unique<Project>();
    SetUp();
    nextLine = 0;
    for (int k = 0; k < 25; ++k) {
      const double x = coord(rng), y = coord(rng);
      Obstacle(x, y, x + coord(rng) / 4 - 25, y + coord(rng) / 4 - 25);
    }
    for (int k = 0; k < 30; ++k) Detour(int(rng() % kDetourPointSlots), std::round(coord(rng)), std::round(coord(rng)));
    std::vector<HaulNode> sources, sinks;
    for (int k = 0; k < 6; ++k) sources.push_back(Node(kBlockNode, coord(rng), coord(rng)));
    for (int k = 0; k < 6; ++k) sinks.push_back(Node(kBlockNode, coord(rng), coord(rng)));
    const AutoHaulProblem pr = Distances(sources, sinks);

    auto leg = [&](const HaulNode& n, int k) {
      if (!p->DetourPoints.InUse(k)) return kNoRouteDistance;
      const double x = p->DetourPoints.X[k], y = p->DetourPoints.Y[k];
      return SegmentCrossesObstacle(*p, n.X, n.Y, x, y) ? kNoRouteDistance : std::hypot(n.X - x, n.Y - y);
    };
    for (int i = 0; i < 6; ++i) {
      for (int j = 0; j < 6; ++j) {
        const HaulNode &s = sources[i], &t = sinks[j];
        double best = kNoRouteDistance;
        int first = -1, last = -1;
        if (!SegmentCrossesObstacle(*p, s.X, s.Y, t.X, t.Y)) {
          best = std::hypot(s.X - t.X, s.Y - t.Y);
        } else {
          for (int k1 = 0; k1 < kDetourPointSlots; ++k1) {
            for (int k2 = 0; k2 < kDetourPointSlots; ++k2) {
              const double total = leg(s, k1) + leg(t, k2) + DetourPairDistance(*p, k1, k2);
              if (total < best) best = total, first = k1, last = k2;
            }
          }
        }
        const std::size_t c = pr.Cell(i, j);
        EXPECT_NEAR(pr.HaulCosts[c], best, 1e-9) << round << " " << i << " " << j;
        EXPECT_EQ(pr.HaulRouteFirst[c], first);
        EXPECT_EQ(pr.HaulRouteLast[c], last);
      }
    }
  }
}

// The route of every cell, against the search in slot order that passes
// over a leg as soon as it is no shorter than the best route so far: the
// same distance to the bit and the same slots. Points on a coarse lattice
// give many legs and routes of equal length; the larger sites are split
// over several threads.
TEST_F(AutoHaulDistancesTest, RoutesEqualTheSearchInSlotOrder) {
  struct Case {
    int nodes, obstacles, detours;
    double lattice;  // coordinates are multiples of it
  } cases[] = {
      {8, 10, 12, 10.0}, {20, 30, 60, 5.0}, {30, 40, kDetourPointSlots, 1.0}, {110, 100, kDetourPointSlots, 20.0}};
  std::mt19937 rng(5);
  int ties = 0;  // routes as short as the best so far, met by the search
  for (const Case& c : cases) {
    p = std::make_unique<Project>();
    SetUp();
    nextLine = 0;
    std::uniform_int_distribution<int> cell(0, static_cast<int>(400 / c.lattice));
    auto at = [&] { return c.lattice * cell(rng); };
    for (int k = 0; k < c.obstacles; ++k) {
      const double x = at(), y = at();
      Obstacle(x, y, x + at() / 4 - 50, y + at() / 4 - 50);
    }
    std::vector<int> slots(kDetourPointSlots);
    std::iota(slots.begin(), slots.end(), 0);
    std::shuffle(slots.begin(), slots.end(), rng);
    for (int k = 0; k < c.detours; ++k) Detour(slots[static_cast<std::size_t>(k)], at(), at());
    std::vector<HaulNode> sources, sinks;
    for (int k = 0; k < c.nodes; ++k) {
      sources.push_back(Node(k % 17 == 5 ? kVirtualNode : kBlockNode, at(), at()));
      sinks.push_back(Node(kBlockNode, at(), at()));
    }
    const AutoHaulProblem pr = Distances(sources, sinks);

    // Every obstacle line tried, each crossing test on its own.
    auto crosses = [&](double x1, double y1, double x2, double y2) {
      const auto& pts = p->ObstaclePoints;
      for (int line = 0; line < nextLine; ++line) {
        const int a = p->ObstacleLines.Start[line], b = p->ObstacleLines.End[line];
        double cx, cy;
        if (platform::IntersectSegments(x1, y1, x2, y2, RoundValue(*p, pts.X[a], kCoordinate),
                                        RoundValue(*p, pts.Y[a], kCoordinate), RoundValue(*p, pts.X[b], kCoordinate),
                                        RoundValue(*p, pts.Y[b], kCoordinate), cx, cy) == 0) {
          return true;
        }
      }
      return false;
    };
    auto leg = [&](const HaulNode& n, int k) {
      if (!p->DetourPoints.InUse(k)) return kNoRouteDistance;
      const double x = RoundValue(*p, p->DetourPoints.X[k], kCoordinate);
      const double y = RoundValue(*p, p->DetourPoints.Y[k], kCoordinate);
      return crosses(n.X, n.Y, x, y) ? kNoRouteDistance : std::sqrt((n.X - x) * (n.X - x) + (n.Y - y) * (n.Y - y));
    };
    int detoured = 0;
    for (int i = 0; i < c.nodes; ++i) {
      for (int j = 0; j < c.nodes; ++j) {
        const HaulNode &s = sources[static_cast<std::size_t>(i)], &t = sinks[static_cast<std::size_t>(j)];
        double best = kNoRouteDistance;
        int first = -1, last = -1;
        if (s.kind == kVirtualNode) {
        } else if (!crosses(s.X, s.Y, t.X, t.Y)) {
          best = std::sqrt((s.X - t.X) * (s.X - t.X) + (s.Y - t.Y) * (s.Y - t.Y));
        } else {
          ++detoured;
          for (int k1 = 0; k1 < kDetourPointSlots; ++k1) {
            const double l1 = leg(s, k1);
            if (!(l1 < best)) continue;
            for (int k2 = 0; k2 < kDetourPointSlots; ++k2) {
              const double l2 = leg(t, k2);
              if (!(l2 < best)) continue;
              const double total = l1 + l2 + DetourPairDistance(*p, k1, k2);
              if (total == best) ++ties;
              if (total < best) best = total, first = k1, last = k2;
            }
          }
        }
        const std::size_t at = pr.Cell(i, j);
        ASSERT_EQ(std::bit_cast<uint64_t>(pr.HaulCosts[at]), std::bit_cast<uint64_t>(best))
            << c.nodes << ": " << i << " " << j << " " << pr.HaulCosts[at] << " " << best;
        ASSERT_EQ(pr.HaulRouteFirst[at], first) << c.nodes << ": " << i << " " << j;
        ASSERT_EQ(pr.HaulRouteLast[at], last) << c.nodes << ": " << i << " " << j;
      }
    }
    EXPECT_GT(detoured, c.nodes) << c.nodes;
  }
  EXPECT_GT(ties, 100);
}

TEST_F(AutoHaulDistancesTest, WeightsApplyToRealNonZeroDistancesOnly) {
  auto& d = p->Classes.DistanceClasses;
  d.Count = 2;
  d.From[0] = 0, d.To[0] = 50, d.Weight[0] = 2.0;
  d.From[1] = 50, d.To[1] = 1000, d.Weight[1] = 3.0;
  auto& g = p->Classes.GradientClasses;
  g.Count = 1;
  g.From[0] = 5, g.To[0] = 100, g.Weight[0] = 10.0;  // steep uphill only

  HaulTableCopies copies;
  copies.Blocks.resize(3);
  copies.Blocks[0].Zc = 0;
  copies.Blocks[1].Zb = 10;  // 10 m up
  copies.Blocks[2].Zb = 0;
  AutoHaulProblem pr;
  HaulNode a = Node(kBlockNode, 0, 0);
  a.index = 0;
  HaulNode up = Node(kBlockNode, 0, 0), flat = Node(kBlockNode, 0, 0);
  up.index = 1;
  flat.index = 2;
  pr.HaulSources = {a};
  pr.HaulSinks = {up, flat, Node(kVirtualNode, 0, 0), flat};
  pr.AllocateMatrices();
  pr.HaulCosts = {50.0, 49.999, kNoRouteDistance, 0.0};
  CorrectHaulDistances(*p, copies, pr);
  // 50 m lies in the second row (3.0); 10 m up over 50 m is 20 % (10.0).
  EXPECT_DOUBLE_EQ(pr.HaulCosts[0], 50.0 * 3.0 * 10.0);
  // 49.999 is looked up rounded (50.00), but the cost keeps its own length.
  EXPECT_DOUBLE_EQ(pr.HaulCosts[1], 49.999 * 3.0);
  EXPECT_EQ(pr.HaulCosts[2], kNoRouteDistance);
  EXPECT_EQ(pr.HaulCosts[3], 0.0);
}

TEST_F(AutoHaulDistancesTest, SlopeByUnit) {
  EXPECT_DOUBLE_EQ(HaulSlope(*p, 100, 10), 10.0);
  EXPECT_DOUBLE_EQ(HaulSlope(*p, 80, -3), -3.75);
  EXPECT_DOUBLE_EQ(HaulSlope(*p, 0, 5), 0.0);
  p->Calc.GradientUnit = 1;
  EXPECT_DOUBLE_EQ(HaulSlope(*p, 100, 10), 5.71);
  EXPECT_DOUBLE_EQ(HaulSlope(*p, 5e-7, 5e-7), 0.0);
  EXPECT_DOUBLE_EQ(HaulSlope(*p, 5e-7, 1), 90.0);
}
