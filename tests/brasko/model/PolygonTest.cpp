#include "brasko/model/Polygon.h"

#include <gtest/gtest.h>

#include <algorithm>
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
