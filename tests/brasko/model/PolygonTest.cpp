#include "brasko/model/Polygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <random>
#include <vector>

#include "support/GeometryFixture.h"
#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"

using namespace brasko;

namespace {

// A closed ring from its distinct vertices: the first one is repeated.
struct Ring {
  std::vector<double> X, Y;
  Ring(std::initializer_list<std::pair<double, double>> pts) {
    for (auto [x, y] : pts) {
      X.push_back(x);
      Y.push_back(y);
    }
    X.push_back(X.front());
    Y.push_back(Y.front());
  }
  Ring Reversed() const {
    Ring r = *this;
    std::reverse(r.X.begin(), r.X.end());
    std::reverse(r.Y.begin(), r.Y.end());
    return r;
  }
  Ring Shifted(double dx, double dy) const {
    Ring r = *this;
    for (auto& x : r.X) x += dx;
    for (auto& y : r.Y) y += dy;
    return r;
  }
  int n() const { return static_cast<int>(X.size()); }
  int Orientation() const { return PolygonOrientation(X.data(), Y.data(), n()); }
  int Test(double x, double y) const {
    return PointInPolygon(x, y, X.data(), Y.data(), n(), Orientation());
  }
};

// Counter-clockwise rings in the 数学 sense (Y up).
const Ring kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// An L shape: the square with its upper right quarter cut away.
const Ring kEll{{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};
// A U shape opening upward: the notch is outside.
const Ring kU{{0, 0}, {9, 0}, {9, 9}, {6, 9}, {6, 3}, {3, 3}, {3, 9}, {0, 9}};

}  // namespace

TEST(PlanAngle, VectorsTooShortToHaveADirectionHaveAngleZero) {
  EXPECT_DOUBLE_EQ(PlanAngle(0, 1), 1.5707963267948966);
  EXPECT_DOUBLE_EQ(PlanAngle(-1, 0), 3.141592653589793);
  EXPECT_DOUBLE_EQ(PlanAngle(0, -1), -1.5707963267948966);
  EXPECT_EQ(PlanAngle(9e-7, -9e-7), 0.0);
  EXPECT_NE(PlanAngle(2e-6, -9e-7), 0.0);
}

TEST(PolygonOrientation, TellsBothWindingsWhereverTheLowestVertexFalls) {
  for (const Ring* r : {&kSquare, &kEll, &kU}) {
    EXPECT_EQ(r->Orientation(), kCounterClockwise);
    EXPECT_EQ(r->Reversed().Orientation(), kClockwise);
  }
  // Starting the square at its lower right corner (the first lowest vertex is
  // then the right end of the bottom edge) and at an upper corner.
  EXPECT_EQ((Ring{{10, 0}, {10, 10}, {0, 10}, {0, 0}}).Orientation(), kCounterClockwise);
  EXPECT_EQ((Ring{{10, 0}, {0, 0}, {0, 10}, {10, 10}}).Orientation(), kClockwise);
  EXPECT_EQ((Ring{{0, 10}, {0, 0}, {10, 0}, {10, 10}}).Orientation(), kCounterClockwise);
  // A concave bottom: the lowest vertex sits between two reflex corners.
  const Ring arrow{{5, -2}, {10, 5}, {5, 2}, {0, 5}};
  EXPECT_EQ(arrow.Orientation(), kCounterClockwise);
  EXPECT_EQ(arrow.Reversed().Orientation(), kClockwise);
}

TEST(PolygonOrientation, AnyMagnitudeOfCoordinatesFindsALowestVertex) {
  // Northings far above a million metres, and far below zero.
  for (double dy : {1.0e6, 4.2e6, -8.0e6}) {
    const Ring r = kEll.Shifted(-35000.0, dy);
    EXPECT_EQ(r.Orientation(), kCounterClockwise) << dy;
    EXPECT_EQ(r.Reversed().Orientation(), kClockwise) << dy;
  }
}

TEST(PolygonOrientation, RepeatedPointsNextToTheLowestVertexAreSkipped) {
  // The lowest vertex (0, 0) is followed by a copy of itself.
  const Ring ccw{{0, 0}, {0, 0}, {10, 1}, {10, 10}, {0, 10}};
  EXPECT_EQ(ccw.Orientation(), kCounterClockwise);
  EXPECT_EQ(ccw.Reversed().Orientation(), kClockwise);
  // Degenerate input never reads outside the arrays.
  const double x[] = {1, 1, 1}, y[] = {2, 2, 2};
  EXPECT_EQ(PolygonOrientation(x, y, 3), kClockwise);
  EXPECT_EQ(PolygonOrientation(x, y, 2), kClockwise);
  EXPECT_EQ(PolygonOrientation(nullptr, nullptr, 0), kClockwise);
}

TEST(PointInPolygon, InsideAndOutsideOfConvexAndConcaveRings) {
  struct Case {
    const Ring* ring;
    double x, y;
    int result;
  };
  const Case cases[] = {
      {&kSquare, 5, 5, kInside},   {&kSquare, 0.5, 9.5, kInside}, {&kSquare, 11, 5, kOutside},
      {&kSquare, -3, -3, kOutside}, {&kEll, 2, 8, kInside},        {&kEll, 8, 2, kInside},
      {&kEll, 7, 7, kOutside},      {&kEll, 5.0001, 5.0001, kOutside}, {&kEll, 4.999, 4.999, kInside},
      {&kU, 4.5, 6, kOutside},      {&kU, 4.5, 1.5, kInside},      {&kU, 1.5, 8, kInside},
      {&kU, 7.5, 8, kInside},       {&kU, 4.5, 20, kOutside},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.ring->Test(c.x, c.y), c.result) << c.x << "," << c.y;
    // Walked from the other end with its own orientation: the same answer.
    EXPECT_EQ(c.ring->Reversed().Test(c.x, c.y), c.result) << c.x << "," << c.y;
  }
}

TEST(PointInPolygon, VerticesEdgesAndWrongWalkingDirection) {
  const Ring& r = kEll;
  // On a vertex, whatever the direction: 3; also within 1e-7 of it.
  for (int reverse : {0, 1}) {
    EXPECT_EQ(PointInPolygon(5, 5, r.X.data(), r.Y.data(), r.n(), reverse), kOnVertex);
    EXPECT_EQ(PointInPolygon(0, 0, r.X.data(), r.Y.data(), r.n(), reverse), kOnVertex);
    EXPECT_EQ(PointInPolygon(10 + 5e-8, 5 - 5e-8, r.X.data(), r.Y.data(), r.n(), reverse),
              kOnVertex);
  }
  // On an edge between two vertices: undecided, whichever way the edge runs
  // and whichever way the ring is walked. Just off an edge is decided.
  const double onEdge[][2] = {{5, 0}, {10, 2.5}, {7.5, 5}, {5, 7.5}, {2.5, 10}, {0, 5}};
  for (const auto& p : onEdge) {
    for (int reverse : {0, 1}) {
      EXPECT_EQ(PointInPolygon(p[0], p[1], r.X.data(), r.Y.data(), r.n(), reverse), kUndecided)
          << p[0] << "," << p[1] << " reverse " << reverse;
    }
  }
  EXPECT_EQ(r.Test(5, 0.001), kInside);
  EXPECT_EQ(r.Test(5, -0.001), kOutside);
  EXPECT_EQ(r.Test(7.5, 5.001), kOutside);
  EXPECT_EQ(r.Test(7.5, 4.999), kInside);
  // A counter-clockwise ring walked in stored order sums to -2 pi for an
  // inside point: undecided; walked backwards it is inside.
  EXPECT_EQ(PointInPolygon(2, 2, r.X.data(), r.Y.data(), r.n(), 0), kUndecided);
  EXPECT_EQ(PointInPolygon(2, 2, r.X.data(), r.Y.data(), r.n(), 1), kInside);
  // An outside point is outside either way.
  EXPECT_EQ(PointInPolygon(7, 7, r.X.data(), r.Y.data(), r.n(), 0), kOutside);
  EXPECT_EQ(PointInPolygon(7, 7, r.X.data(), r.Y.data(), r.n(), 1), kOutside);
}

// ---- InterpolateHeight ---------------------------------------------------

namespace {

void PutHeights(brasko::Project& p, int i, int j, double plan, double ground) {
  brasko::GridPointRecord r;
  r.I = i;
  r.J = j;
  r.Value[0] = plan;
  r.Value[1] = ground;
  ASSERT_GT(brasko::PutGridPoint(p, r), 0);
}

}  // namespace

TEST(InterpolateHeight, APlaneIsReproducedExactlyUnderEveryHeightBasis) {
  auto p = geometry_test::NewProject();
  // Odd widths and an offset reference, in the 測量 orientations.
  p->Design.MeshWidthI = 7.5;
  p->Design.MeshWidthJ = 12.0;
  p->Design.GridAxes = 3;
  p->Design.CoordAxes = 3;
  p->Design.RefGridI = 2;
  p->Design.RefGridJ = -1;
  p->Design.RefX = 1000.0;
  p->Design.RefY = -250.0;
  auto plan = [](double x, double y) { return 30.0 + 0.02 * x - 0.05 * y; };
  auto ground = [](double x, double y) { return 12.5 - 0.1 * x + 0.03 * y; };
  for (int i = -3; i <= 4; ++i) {
    for (int j = -3; j <= 4; ++j) {
      double x = 0, y = 0;
      GridToModel(p->Design, i, j, x, y);
      PutHeights(*p, i, j, plan(x, y), ground(x, y));
    }
  }
  const double points[][2] = {{1003.1, -251.7}, {1010.0, -260.0}, {997.2, -240.4}, {1015.0, -275.5}};
  for (const auto& q : points) {
    const double x = q[0], y = q[1];
    p->Calc.GradientHeightBasis = 1;
    EXPECT_NEAR(InterpolateHeight(*p, x, y), ground(x, y), 1e-9) << x << "," << y;
    p->Calc.GradientHeightBasis = 2;
    EXPECT_NEAR(InterpolateHeight(*p, x, y), plan(x, y), 1e-9) << x << "," << y;
    p->Calc.GradientHeightBasis = 3;
    EXPECT_NEAR(InterpolateHeight(*p, x, y), 0.5 * (plan(x, y) + ground(x, y)), 1e-9);
  }
  // At a grid point itself: that point's own height.
  double x = 0, y = 0;
  GridToModel(p->Design, 1, 2, x, y);
  p->Calc.GradientHeightBasis = 1;
  EXPECT_DOUBLE_EQ(InterpolateHeight(*p, x, y), ground(x, y));
}

TEST(InterpolateHeight, MissingAndDeletedCornersAndUnusableGrids) {
  auto p = geometry_test::NewProject();  // 10 m meshes, X = 10 J, Y = 10 I
  p->Calc.GradientHeightBasis = 1;
  EXPECT_EQ(InterpolateHeight(*p, 5, 5), 0.0);  // no grid point at all
  // Only corner (1, 1) of cell (0, 0): its height, except on the cell's
  // edges away from it (I = 0 or J = 0), where its weight is 0.
  PutHeights(*p, 1, 1, 0, 80.0);
  EXPECT_DOUBLE_EQ(InterpolateHeight(*p, 3, 6), 80.0);
  EXPECT_EQ(InterpolateHeight(*p, 0, 6), 0.0);
  EXPECT_EQ(InterpolateHeight(*p, 3, 0), 0.0);
  // With (0, 0) as well, the centre of the cell takes the mean.
  PutHeights(*p, 0, 0, 0, 40.0);
  EXPECT_NEAR(InterpolateHeight(*p, 5, 5), 60.0, 1e-12);
  // A deleted corner does not count.
  ASSERT_EQ(DeleteGridPoint(*p, 1, 1), 1);
  EXPECT_DOUBLE_EQ(InterpolateHeight(*p, 5, 5), 40.0);
  // A mesh width of 0 cannot place the point: 0, no division.
  p->Design.MeshWidthJ = 0.0;
  EXPECT_EQ(InterpolateHeight(*p, 3, 6), 0.0);
  // Far beyond any grid number.
  p->Design.MeshWidthJ = 1e-300;
  EXPECT_EQ(InterpolateHeight(*p, 3, 6), 0.0);
}

namespace {

// Random rings around a centre: convex (regular with jitter) and concave
// (star-shaped, radii alternating), either turning sense, at small and at
// survey-sized coordinates; points far off, near and exactly on edges and
// vertices. The ring's fast test must give what the angle sum gives.
TEST(PolygonRingTest, GivesTheAngleSumAnswerOnRandomRings) {
  std::mt19937_64 rng(20261214);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double offsets[] = {1e-12, 1e-9, 5e-8, 1e-7, 2e-7, 1e-6, 3e-6, 1e-5, 1e-3, 0.5};
  int compared = 0, nearBand = 0;
  for (int ringNo = 0; ringNo < 400; ++ringNo) {
    const bool concave = ringNo % 2 == 1;
    const bool clockwise = (ringNo / 2) % 2 == 1;
    const double origin = ringNo % 8 < 4 ? 0.0 : 1e5 * (1 + unit(rng));
    const double radius = ringNo % 3 == 0 ? 5.0 : 500.0;
    const int n = 3 + int(unit(rng) * 14);
    std::vector<double> X, Y;
    for (int k = 0; k < n; ++k) {
      const double a = (k + 0.3 * unit(rng)) * 2 * 3.141592653589793 / n * (clockwise ? -1 : 1);
      const double r = radius * (concave && k % 2 ? 0.35 + 0.2 * unit(rng) : 0.8 + 0.2 * unit(rng));
      // Some vertices on whole metres, so grid-like points meet them exactly.
      double x = origin + r * std::cos(a), y = origin - 2 * radius + r * std::sin(a);
      if (k % 3 == 0) x = std::round(x), y = std::round(y);
      X.push_back(x);
      Y.push_back(y);
    }
    X.push_back(X.front());
    Y.push_back(Y.front());
    const PolygonRing ring(X, Y);
    const int reverse = PolygonOrientation(X.data(), Y.data(), int(X.size()));
    auto check = [&](double px, double py, const char* what) {
      const int expected = PointInPolygon(px, py, X.data(), Y.data(), int(X.size()), reverse);
      ASSERT_EQ(ring.Classify(px, py), expected)
          << what << " ring " << ringNo << " point (" << std::setprecision(17) << px << ", " << py << ")";
      ++compared;
    };
    for (int k = 0; k + 1 < int(X.size()); ++k) {
      const double x0 = X[k], y0 = Y[k], x1 = X[k + 1], y1 = Y[k + 1];
      const double len = std::hypot(x1 - x0, y1 - y0);
      const double nx = -(y1 - y0) / len, ny = (x1 - x0) / len;
      check(x0, y0, "on a vertex");
      for (double d : offsets)
        for (int s : {-1, 1}) {
          check(x0 + s * d, y0, "beside a vertex");
          check(x0, y0 + s * d, "beside a vertex");
        }
      for (double t : {0.5, unit(rng), 1e-9, 1 - 1e-9}) {
        const double ex = x0 + t * (x1 - x0), ey = y0 + t * (y1 - y0);
        check(ex, ey, "on an edge");
        for (double d : offsets)
          for (int s : {-1, 1}) {
            check(ex + s * d * nx, ey + s * d * ny, "near an edge");
            ++nearBand;
          }
      }
    }
    for (int k = 0; k < 200; ++k)
      check(origin + radius * (4 * unit(rng) - 2), origin - 2 * radius + radius * (4 * unit(rng) - 2), "anywhere");
  }
  EXPECT_GT(compared, 100000);
  EXPECT_GT(nearBand, 50000);
}

// A ring whose edges cross itself: the angle sum counts twice around, and so
// does the fast test; either way the point is not inside.
TEST(PolygonRingTest, FigureOfEightAndDegenerateRings) {
  const std::vector<double> X = {0, 10, 10, 0, 0}, Y = {0, 10, 0, 10, 0};
  const PolygonRing bow(X, Y);
  const int reverse = PolygonOrientation(X.data(), Y.data(), 5);
  for (auto [px, py] : {std::pair{8.0, 5.0}, {2.0, 5.0}, {5.0, 5.0}, {5.0, 1.0}, {5.0, 9.0}, {20.0, 5.0}})
    EXPECT_EQ(bow.Classify(px, py), PointInPolygon(px, py, X.data(), Y.data(), 5, reverse)) << px << " " << py;
  const PolygonRing empty({}, {});
  EXPECT_EQ(empty.Classify(0, 0), kOutside);
  const PolygonRing point({3, 3}, {4, 4});
  EXPECT_EQ(point.Classify(3, 4), PointInPolygon(3, 4, std::vector<double>{3, 3}.data(),
                                                 std::vector<double>{4, 4}.data(), 2, 0));
}

}  // namespace
