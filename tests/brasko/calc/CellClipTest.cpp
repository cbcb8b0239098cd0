// Clipping a grid cell to a section polygon: areas and centroids in closed
// form, both walking directions, concave and self-crossing polygons, work
// storage growth, and the shortcut for cells no edge comes near.
#include "brasko/calc/CellClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace brasko;

namespace {

struct Ring {
  std::vector<double> x, y;
  void Add(double px, double py) {
    x.push_back(px);
    y.push_back(py);
  }
  Ring Reversed() const {
    Ring r{std::vector<double>(x.rbegin(), x.rend()), std::vector<double>(y.rbegin(), y.rend())};
    return r;
  }
};

Ring Square(double x0, double y0, double x1, double y1) {
  Ring r;
  r.Add(x0, y0);
  r.Add(x1, y0);
  r.Add(x1, y1);
  r.Add(x0, y1);
  return r;
}

struct Expected {
  double x1, y1, x2, y2;
  double area, cx, cy;
};

// Every case is checked by the plain clipping and by a hinted clipper
// (shortcut on), with the polygon walked both ways.
void CheckCases(const Ring& ring, const std::vector<Expected>& cases) {
  for (const Ring& r : {ring, ring.Reversed()}) {
    CellClipper plain;
    plain.SetPolygon(r.x, r.y);
    plain.SetAcceleration(false);
    CellClipper fast;
    fast.SetPolygon(r.x, r.y);
    fast.SetRowHint(true, 1.0);
    for (const Expected& e : cases) {
      for (CellClipper* c : {&plain, &fast}) {
        double cx = -7, cy = -7;
        const double a = c->ClipCellArea(1, e.x1, e.y1, e.x2, e.y2, cx, cy);
        SCOPED_TRACE(testing::Message() << "rect " << e.x1 << "," << e.y1 << " - " << e.x2 << "," << e.y2
                                        << (c == &plain ? " plain" : " fast"));
        EXPECT_NEAR(a, e.area, 1e-9);
        EXPECT_NEAR(cx, e.cx, 1e-9);
        EXPECT_NEAR(cy, e.cy, 1e-9);
      }
    }
  }
}

TEST(CellClip, UnclippedRectangleIsItsOwnAreaAndCentre) {
  CellClipper c;  // no polygon at all: the section number alone says not to clip
  double cx, cy;
  EXPECT_DOUBLE_EQ(c.ClipCellArea(-1, 12.0, 4.0, 2.0, 9.0, cx, cy), 50.0);
  EXPECT_DOUBLE_EQ(cx, 7.0);
  EXPECT_DOUBLE_EQ(cy, 6.5);
}

TEST(CellClip, FewerThanThreeVerticesRejectEveryCellAndLeaveTheCentroid) {
  CellClipper c;
  const double x[] = {0, 10, 0}, y[] = {0, 0, 0};  // two vertices and the closing repeat
  c.SetPolygon(x, y, 3);
  EXPECT_EQ(c.VertexCount(), 0);
  double cx = 5, cy = 6;
  EXPECT_EQ(c.ClipCellArea(1, 0, 0, 1, 1, cx, cy), -1.0);
  EXPECT_EQ(cx, 5);
  EXPECT_EQ(cy, 6);
  ClipBuffers w;
  EXPECT_EQ(ClipRectangleToPolygon(x, y, 2, 0, 0, 1, 1, cx, cy, w), -1.0);
}

TEST(CellClip, SquareSectionInsideOutsideAndAcrossItsEdges) {
  CheckCases(Square(0, 0, 10, 10),
             {
                 {2, 2, 4, 5, 6.0, 3.0, 3.5},       // wholly inside
                 {4, 5, 2, 2, 6.0, 3.0, 3.5},       // corners in the other order
                 {20, 20, 22, 22, 0.0, 0.0, 0.0},   // wholly outside
                 {8, 0, 12, 2, 4.0, 9.0, 1.0},      // half of it across the edge x = 10
                 {-1, -1, 1, 1, 1.0, 0.5, 0.5},     // a quarter at the corner
                 {0, 0, 10, 10, 100.0, 5.0, 5.0},   // exactly the polygon
                 {10, 2, 12, 4, 0.0, 0.0, 0.0},     // touching along an edge only
                 {-5, -5, 15, 15, 100.0, 5.0, 5.0}, // the polygon inside the rectangle
             });
}

TEST(CellClip, TriangleHalvesTheUnitSquareAtItsCentroid) {
  Ring t;
  t.Add(0, 0);
  t.Add(1, 0);
  t.Add(0, 1);
  CheckCases(t, {{0, 0, 1, 1, 0.5, 1.0 / 3, 1.0 / 3}});
}

TEST(CellClip, ConcavePolygonEnteringTwiceCountsBothParts) {
  // A U open to the top: legs 0..2 and 4..6 wide, joined below y = 2.
  Ring u;
  u.Add(0, 0);
  u.Add(6, 0);
  u.Add(6, 10);
  u.Add(4, 10);
  u.Add(4, 2);
  u.Add(2, 2);
  u.Add(2, 10);
  u.Add(0, 10);
  CheckCases(u, {
                    // Across both legs above the joint: 2 x 2 + 2 x 2.
                    {1, 4, 5, 6, 4.0, 3.0, 5.0},
                    // Over the notch's inner corner (2, 2): three quarters of the square.
                    {1, 1, 3, 3, 3.0, (1.5 * 2 + 2.5 * 1) / 3, (2 * 1.5 + 1 * 2.5) / 3},
                    // In the notch: nothing.
                    {2.5, 3, 3.5, 9, 0.0, 0.0, 0.0},
                });
}

TEST(CellClip, PolygonVertexOnTheRectangleEdgeStaysAVertex) {
  // A diamond whose right vertex (2, 1) lies on the rectangle's left edge x = 2.
  Ring d;
  d.Add(1, 0);
  d.Add(2, 1);
  d.Add(1, 2);
  d.Add(0, 1);
  CheckCases(d, {{2, 0, 3, 2, 0.0, 0.0, 0.0}, {1, 0, 2, 2, 1.0, 1 + 1.0 / 3, 1.0}});
}

TEST(CellClip, SelfOverlappingLoopCountsTheDoubleWoundPartTwice) {
  // The square walked twice round: every part of it is wound twice.
  Ring r = Square(0, 0, 4, 4);
  Ring twice;
  for (int k = 0; k < 2; ++k)
    for (std::size_t i = 0; i < r.x.size(); ++i) twice.Add(r.x[i], r.y[i]);
  CheckCases(twice, {{1, 1, 2, 2, 2.0, 1.5, 1.5}, {3, 3, 5, 5, 2.0, 3.5, 3.5}});
}

TEST(CellClip, CombCrossingTheRectangleManyTimesLosesNoVertex) {
  // 600 teeth, each crossing the rectangle's bottom edge twice: one clip
  // step makes more than 2000 points out of the 1202 vertices.
  Ring comb;
  const int teeth = 600;
  for (int k = 0; k < teeth; ++k) {
    comb.Add(k * 1.0, 10.0);
    comb.Add(k * 1.0 + 0.5, 10.0);
    comb.Add(k * 1.0 + 0.5, -1.0);
    comb.Add(k * 1.0 + 1.0, -1.0);
  }
  comb.Add(teeth, 20.0);
  comb.Add(0, 20.0);
  // Rectangle y from 0 to 15 over all the teeth: the gaps below y = 10 are
  // out, so the area is 600 x 0.5 x 10 + 600 x 5.
  CellClipper c;
  c.SetPolygon(comb.x, comb.y);
  c.SetAcceleration(false);
  double cx, cy;
  EXPECT_NEAR(c.ClipCellArea(1, 0, 0, teeth, 15, cx, cy), 3000.0 + 3000.0, 1e-6);
  EXPECT_NEAR(cx, (3000.0 * (teeth * 0.5 + 0.25) + 3000.0 * teeth * 0.5) / 6000.0, 1e-6);  // teeth right of each gap
  EXPECT_NEAR(cy, (3000.0 * 5 + 3000.0 * 12.5) / 6000.0, 1e-6);
}

// A star-shaped ring of n vertices at random radii of 24 to 40 around
// (1050, -450), traced `turns` times.
Ring Star(std::mt19937& rng, int n, int turns) {
  std::uniform_real_distribution<double> jitter(0.6, 1.0);
  Ring star;
  for (int k = 0; k < n * turns; ++k) {
    const double a = 2 * M_PI * k / n;
    const double r = 40.0 * jitter(rng);
    star.Add(50.0 + r * std::cos(a) + 1000.0, 50.0 + r * std::sin(a) - 500.0);
  }
  return star;
}

// The shortcut gives what the clipping gives, on random star-shaped
// polygons of many vertices, for rows along X and along Y, over cells,
// quarters and cells centred on grid points.
TEST(CellClip, ShortcutAgreesWithClippingOnEveryCellOfAGrid) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 4; ++trial) {
    const Ring star = Star(rng, 300, 1);
    const bool alongX = trial % 2 == 0;
    CellClipper plain, fast;
    plain.SetPolygon(star.x, star.y);
    plain.SetAcceleration(false);
    fast.SetPolygon(star.x, star.y);
    fast.SetRowHint(alongX, 5.0);
    for (int row = -2; row < 24; ++row) {
      for (int col = -2; col < 24; ++col) {
        const double a0 = 1000.0 + row * 5.0, b0 = -500.0 + col * 5.0;
        for (const double h : {5.0, 2.5}) {
          double x1 = alongX ? a0 : b0, y1 = alongX ? b0 : a0;
          double pcx, pcy, fcx, fcy;
          const double pa = plain.ClipCellArea(1, x1, y1, x1 + h, y1 + h, pcx, pcy);
          const double fa = fast.ClipCellArea(1, x1, y1, x1 + h, y1 + h, fcx, fcy);
          ASSERT_NEAR(pa, fa, 1e-9) << trial << " " << row << " " << col;
          ASSERT_NEAR(pcx, fcx, 1e-9);
          ASSERT_NEAR(pcy, fcy, 1e-9);
        }
      }
    }
    EXPECT_GT(fast.ShortcutCount(), fast.ClipCount());
    EXPECT_EQ(plain.ShortcutCount(), 0);
  }
}

// A clipper asked cell after cell along its rows remembers where the last
// untouched cell lay; every answer is still, to the last bit, that of a
// clipper that has seen no other cell: on stars traced once and twice (gaps
// between many busy extents, winding 1 and 2), rows along X and along Y,
// cells walked forwards and backwards in a row, across, near and far
// from the edges.
TEST(CellClip, RememberedGapsAnswerAsAFreshClipper) {
  std::mt19937 rng(23);
  for (int trial = 0; trial < 4; ++trial) {
    const Ring star = Star(rng, 120, trial < 2 ? 1 : 2);
    const bool alongX = trial % 2 == 0;
    CellClipper walked;
    walked.SetPolygon(star.x, star.y);
    walked.SetRowHint(alongX, 5.0);
    for (int row = -2; row < 24; ++row) {
      for (int step = -2; step < 24; ++step) {
        const int col = row % 2 == 0 ? step : 21 - step;
        const double a0 = 1000.0 + row * 5.0, b0 = -500.0 + col * 5.0;
        const double x1 = alongX ? a0 : b0, y1 = alongX ? b0 : a0;
        CellClipper fresh;
        fresh.SetPolygon(star.x, star.y);
        fresh.SetRowHint(alongX, 5.0);
        double wx = 0, wy = 0, fx = 0, fy = 0;
        const double wa = walked.ClipCellArea(1, x1, y1, x1 + 5.0, y1 + 5.0, wx, wy);
        const double fa = fresh.ClipCellArea(1, x1, y1, x1 + 5.0, y1 + 5.0, fx, fy);
        ASSERT_EQ(wa, fa) << trial << " " << row << " " << col;
        ASSERT_EQ(wx, fx);
        ASSERT_EQ(wy, fy);
      }
    }
    EXPECT_GT(walked.ShortcutCount(), walked.ClipCount());
  }
}

}  // namespace

namespace {

// The quarters of a cell asked after the cell itself are answered as a
// clipper asked for the quarter alone answers, to the last bit: cells far
// inside, outside, across an edge and (on a ring traced twice) wound around
// twice, for rows along X and along Y.
TEST(CellClip, QuartersAfterTheirCellAnswerAsTheQuarterAlone) {
  std::mt19937 rng(11);
  for (int trial = 0; trial < 4; ++trial) {
    const Ring star = Star(rng, 200, trial < 2 ? 1 : 2);
    const bool alongX = trial % 2 == 0;
    CellClipper cells, quarters;
    for (CellClipper* c : {&cells, &quarters}) {
      c->SetPolygon(star.x, star.y);
      c->SetRowHint(alongX, 5.0);
    }
    for (int row = -2; row < 24; ++row) {
      for (int col = -2; col < 24; ++col) {
        const double a0 = 1000.0 + row * 5.0, b0 = -500.0 + col * 5.0;
        const double x1 = alongX ? a0 : b0, y1 = alongX ? b0 : a0;
        double cx, cy;
        if (!(cells.ClipCellArea(1, x1, y1, x1 + 5.0, y1 + 5.0, cx, cy) > 0)) continue;
        const double mx = x1 + 2.5, my = y1 + 2.5;
        const double kx[4] = {x1, x1, x1 + 5.0, x1 + 5.0}, ky[4] = {y1, y1 + 5.0, y1, y1 + 5.0};
        for (int k = 0; k < 4; ++k) {
          double qx = 0, qy = 0, rx = 0, ry = 0;
          const double qa = cells.ClipInsideLastCell(1, kx[k], ky[k], mx, my, qx, qy);
          const double ra = quarters.ClipCellArea(1, kx[k], ky[k], mx, my, rx, ry);
          ASSERT_EQ(qa, ra) << trial << " " << row << " " << col << " " << k;
          ASSERT_EQ(qx, rx);
          ASSERT_EQ(qy, ry);
        }
      }
    }
    EXPECT_GT(cells.ShortcutCount(), cells.ClipCount());
  }
}

}  // namespace
