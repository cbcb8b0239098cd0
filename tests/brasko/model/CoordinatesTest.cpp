// Conversions between grid numbers and site coordinates in the three
// orientations (造成, 数学, 測量) of each system.
#include <gtest/gtest.h>

#include <limits>

#include "brasko/model/Conditions.h"
#include "brasko/model/Coordinates.h"

namespace brasko {
namespace {

DesignConditions Conditions(int32_t gridAxes, int32_t coordAxes, double widthI, double widthJ,
                            int32_t refI = 0, int32_t refJ = 0, double refX = 0, double refY = 0) {
  DesignConditions d;
  d.GridAxes = gridAxes;
  d.CoordAxes = coordAxes;
  d.MeshWidthI = widthI;
  d.MeshWidthJ = widthJ;
  d.RefGridI = refI;
  d.RefGridJ = refJ;
  d.RefX = refX;
  d.RefY = refY;
  return d;
}

TEST(Coordinates, WorkedExamples) {
  double x = 0, y = 0, i = 0, j = 0;
  // Both 造成, reference at the origin, 10 m meshes.
  DesignConditions d = Conditions(kAxesConstruction, kAxesConstruction, 10, 10);
  EXPECT_EQ(GridToModel(d, 2, 3, x, y), 0);
  EXPECT_DOUBLE_EQ(x, 30);
  EXPECT_DOUBLE_EQ(y, 20);
  EXPECT_EQ(ModelToGrid(d, 30, 20, i, j), 0);
  EXPECT_DOUBLE_EQ(i, 2);
  EXPECT_DOUBLE_EQ(j, 3);

  // Both 測量.
  d = Conditions(kAxesSurvey, kAxesSurvey, 10, 10);
  GridToModel(d, 2, 3, x, y);
  EXPECT_DOUBLE_EQ(x, 30);
  EXPECT_DOUBLE_EQ(y, 20);

  // Grid 数学, site 造成: grid (2, 3) is U = 20, R = 30.
  d = Conditions(kAxesMath, kAxesConstruction, 10, 10);
  double u = 0, r = 0;
  EXPECT_EQ(GridToViewAxes(d, 2, 3, u, r), 0);
  EXPECT_DOUBLE_EQ(u, 2);
  EXPECT_DOUBLE_EQ(r, 3);
  GridToModel(d, 2, 3, x, y);
  EXPECT_DOUBLE_EQ(x, 30);
  EXPECT_DOUBLE_EQ(y, -20);
  EXPECT_EQ(ModelToViewAxes(d, x, y, u, r), 0);
  EXPECT_DOUBLE_EQ(u, 20);
  EXPECT_DOUBLE_EQ(r, 30);
}

// Grid (3, 1) over the reference grid (1, -2) at site (100, 50), with a step
// along I of 10 m and along J of 4 m: two steps along I (20 m) and three
// along J (12 m), placed by hand for every pair of orientations. 0 and 7 are
// "any other value", which is 測量.
TEST(Coordinates, EveryOrientationPairPlacesTheRightAxisWithItsWidth) {
  struct Case {
    int32_t gridAxes, coordAxes;
    double x, y;
  } cases[] = {
      {1, 1, 112, 70}, {1, 2, 112, 30}, {1, 0, 80, 62},   //
      {2, 1, 112, 30}, {2, 2, 112, 70}, {2, 3, 120, 62},  //
      {0, 1, 120, 38}, {3, 2, 120, 62}, {7, 7, 112, 70},  //
  };
  for (const Case& c : cases) {
    DesignConditions d = Conditions(c.gridAxes, c.coordAxes, 10, 4, 1, -2, 100, 50);
    double x = 0, y = 0, i = 0, j = 0;
    ASSERT_EQ(GridToModel(d, 3, 1, x, y), 0);
    EXPECT_DOUBLE_EQ(x, c.x) << c.gridAxes << "/" << c.coordAxes;
    EXPECT_DOUBLE_EQ(y, c.y) << c.gridAxes << "/" << c.coordAxes;
    ASSERT_EQ(ModelToGrid(d, c.x, c.y, i, j), 0);
    EXPECT_DOUBLE_EQ(i, 3) << c.gridAxes << "/" << c.coordAxes;
    EXPECT_DOUBLE_EQ(j, 1) << c.gridAxes << "/" << c.coordAxes;
  }
}

TEST(Coordinates, RoundTripsInEveryOrientationPair) {
  const double points[][2] = {{0, 0}, {1, -2}, {3.5, 7.25}, {-12, 40}, {250.5, -0.5}, {1e4, 3e4}};
  for (int32_t g : {1, 2, 0}) {
    for (int32_t c : {1, 2, 3}) {
      DesignConditions d = Conditions(g, c, 12.5, 7.0, 1, -2, 1000.25, -500.75);
      for (const auto& pt : points) {
        const double i0 = pt[0], j0 = pt[1];
        double x, y, i, j, u, r, uSite, rSite;
        GridToModel(d, i0, j0, x, y);
        ASSERT_EQ(ModelToGrid(d, x, y, i, j), 0);
        EXPECT_NEAR(i, i0, 1e-9) << g << "/" << c;
        EXPECT_NEAR(j, j0, 1e-9) << g << "/" << c;

        GridToViewAxes(d, i0, j0, u, r);
        ViewAxesToGrid(d, u, r, i, j);
        EXPECT_DOUBLE_EQ(i, i0) << g << "/" << c;
        EXPECT_DOUBLE_EQ(j, j0) << g << "/" << c;

        // The site offsets are the grid offsets in metres: U and R agree in
        // direction whatever the two orientations are.
        ModelToViewAxes(d, x, y, uSite, rSite);
        const double widthU = g == kAxesConstruction || g == kAxesMath ? 12.5 : 7.0;
        const double widthR = g == kAxesConstruction || g == kAxesMath ? 7.0 : 12.5;
        EXPECT_NEAR(uSite, u * widthU, 1e-9) << g << "/" << c;
        EXPECT_NEAR(rSite, r * widthR, 1e-9) << g << "/" << c;
      }
    }
  }
}

TEST(Coordinates, ToMathOrientationKeepsTheReferenceAndMatchesTheMathAxes) {
  for (int32_t c : {1, 2, 0}) {
    DesignConditions d = Conditions(kAxesConstruction, c, 10, 4, 3, 4, 321.5, -87.25);
    double xm = 0, ym = 0;
    EXPECT_EQ(ToMathOrientation(d, d.RefX, d.RefY, xm, ym), 0);
    EXPECT_DOUBLE_EQ(xm, 321.5) << c;
    EXPECT_DOUBLE_EQ(ym, -87.25) << c;

    // A grid point placed under this orientation and turned into 数学 lies
    // where the 数学 orientation places it directly.
    DesignConditions math = d;
    math.CoordAxes = kAxesMath;
    for (const auto& pt : {std::pair{5.0, 1.0}, std::pair{-2.5, 9.0}}) {
      double x, y, xExpected, yExpected;
      GridToModel(d, pt.first, pt.second, x, y);
      ToMathOrientation(d, x, y, xm, ym);
      GridToModel(math, pt.first, pt.second, xExpected, yExpected);
      EXPECT_NEAR(xm, xExpected, 1e-9) << c;
      EXPECT_NEAR(ym, yExpected, 1e-9) << c;
    }
  }
  // 造成 mirrors Y about the reference; 測量 swaps the axes about it.
  double xm = 0, ym = 0;
  ToMathOrientation(Conditions(1, 1, 1, 1, 0, 0, 10, 20), 15, 26, xm, ym);
  EXPECT_DOUBLE_EQ(xm, 15);
  EXPECT_DOUBLE_EQ(ym, 14);
  ToMathOrientation(Conditions(1, 3, 1, 1, 0, 0, 10, 20), 15, 26, xm, ym);
  EXPECT_DOUBLE_EQ(xm, 16);
  EXPECT_DOUBLE_EQ(ym, 25);
}

TEST(Coordinates, ModelToGridRefusesAWidthThatCannotBeDividedBy) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double widths[][2] = {{0, 10}, {10, 0}, {-5, 10}, {10, -0.1}, {nan, 10}, {10, inf}};
  for (int32_t g : {1, 2, 3}) {
    for (const auto& w : widths) {
      DesignConditions d = Conditions(g, 1, w[0], w[1]);
      double i = -77, j = -88;
      EXPECT_EQ(ModelToGrid(d, 30, 20, i, j), -1) << g << " " << w[0] << " " << w[1];
      EXPECT_EQ(i, -77);
      EXPECT_EQ(j, -88);
    }
  }
}

}  // namespace
}  // namespace brasko
