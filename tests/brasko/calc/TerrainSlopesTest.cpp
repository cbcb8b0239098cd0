// Slopes, flow angle and gradient of the terrain-analysis units on small
// planes: the sheet direction under each grid orientation, the neighbour and
// corner rules and when a unit is skipped.
#include "brasko/calc/TerrainSlopes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"

namespace brasko {
namespace {

using Ground = std::function<double(int i, int j)>;

// Points (0..4, 0..4) with 10 m meshes, without the points in `holes`.
Project Site(int32_t formula, int32_t axes, const Ground& ground, const std::set<std::pair<int, int>>& holes = {}) {
  Project p;
  p.Design.MeshWidthI = 10;
  p.Design.MeshWidthJ = 10;
  p.Design.GridAxes = axes;
  p.Calc.VolumeFormula = formula;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      if (holes.count({i, j})) continue;
      GridPointRecord g;
      g.I = i;
      g.J = j;
      g.Value[1] = ground(i, j);
      PutGridPoint(p, g);
    }
  return p;
}

// Equal as directions: 0 and 360 are the same.
::testing::AssertionResult SameDirection(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  if (d < 1e-9 || 360.0 - d < 1e-9) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " is not " << b;
}

TEST(TerrainFlowAngle, PlanesUnderEachOrientationAndUnit) {
  struct Case {
    const char* plane;
    Ground ground;
    int32_t axes;
    double angle;
  };
  const Ground fallsJ = [](int, int j) { return 100.0 - j; };
  const Ground fallsI = [](int i, int) { return 100.0 - i; };
  const Ground risesJ = [](int, int j) { return 100.0 + j; };
  const Ground fallsBoth = [](int i, int j) { return 100.0 - i - j; };
  const Case cases[] = {
      {"falls towards +J", fallsJ, kAxesConstruction, 0},  {"falls towards +J", fallsJ, kAxesMath, 0},
      {"falls towards +J", fallsJ, kAxesSurvey, 90},       {"falls towards +I", fallsI, kAxesConstruction, 270},
      {"falls towards +I", fallsI, kAxesMath, 90},         {"falls towards +I", fallsI, kAxesSurvey, 0},
      {"rises towards +J", risesJ, kAxesConstruction, 180}, {"rises towards +J", risesJ, kAxesMath, 180},
      {"rises towards +J", risesJ, kAxesSurvey, 270},      {"falls towards +I+J", fallsBoth, kAxesConstruction, 315},
      {"falls towards +I+J", fallsBoth, kAxesMath, 45},    {"falls towards +I+J", fallsBoth, kAxesSurvey, 45},
  };
  for (const Case& c : cases) {
    for (int32_t formula : {1, 2}) {
      const Project p = Site(formula, c.axes, c.ground);
      TerrainSlopes s;
      ASSERT_TRUE(UnitSlopes(p, 2, 2, s)) << c.plane;
      const double phi = FlowAngle(s, c.axes);
      EXPECT_GE(phi, 0.0);
      EXPECT_LE(phi, 360.0);
      EXPECT_TRUE(SameDirection(phi, c.angle)) << c.plane << ", axes " << c.axes << ", formula " << formula;
    }
  }
  // The runPlan'd wrap keeps 360 rather than 0 for a flow along +J under 数学.
  TerrainSlopes s{0, -0.1};
  EXPECT_DOUBLE_EQ(FlowAngle(s, kAxesMath), 360.0);
  // An orientation other than 1 and 2 counts as 測量.
  EXPECT_DOUBLE_EQ(FlowAngle(s, 0), FlowAngle(s, kAxesSurvey));
}

TEST(TerrainGradient, DegreesOrPercent) {
  const Project p = Site(1, kAxesMath, [](int i, int) { return -10.0 * i; });  // 1 m per metre
  TerrainSlopes s;
  ASSERT_TRUE(UnitSlopes(p, 2, 2, s));
  EXPECT_NEAR(GradientValue(s, 1), 45.0, 1e-9);
  EXPECT_NEAR(GradientValue(s, 2), 100.0, 1e-9);
  const TerrainSlopes tilted{0.3, 0.4};  // length 0.5
  EXPECT_NEAR(GradientValue(tilted, 2), 50.0, 1e-9);
  EXPECT_NEAR(GradientValue(tilted, 1), std::atan(0.5) * 180 / M_PI, 1e-9);
  EXPECT_TRUE(IsFlat(TerrainSlopes{9e-7, -9e-7}));
  EXPECT_FALSE(IsFlat(TerrainSlopes{0, 2e-6}));
}

TEST(TerrainPointUnit, TwoOfThreeAlongEachAxis) {
  const Ground plane = [](int i, int j) { return 50.0 + 2.0 * i - 3.0 * j; };
  struct Case {
    const char* what;
    std::set<std::pair<int, int>> holes;
    int I, J;
    bool kept;
  };
  const Case cases[] = {
      {"interior", {}, 2, 2, true},
      {"last column: backward difference", {}, 2, 4, true},
      {"first row: forward difference", {}, 0, 2, true},
      {"the point itself missing, both pairs present", {{2, 2}}, 2, 2, true},
      {"only (I, J+1) of the three J points", {{2, 2}, {2, 1}}, 2, 2, false},
      {"only P of the three J points", {{2, 1}, {2, 3}}, 2, 2, false},
      {"only P of the three I points", {{1, 2}, {3, 2}}, 2, 2, false},
      {"corner point: one neighbour each way", {}, 0, 0, true},
  };
  for (const Case& c : cases) {
    const Project p = Site(1, kAxesMath, plane, c.holes);
    TerrainSlopes s;
    ASSERT_EQ(UnitSlopes(p, c.I, c.J, s), c.kept) << c.what;
    if (!c.kept) continue;
    EXPECT_NEAR(s.sI, 0.2, 1e-12) << c.what;  // a plane: every difference gives its slope
    EXPECT_NEAR(s.sJ, -0.3, 1e-12) << c.what;
  }
}

TEST(TerrainCellUnit, ThreeCornersAndTheMeanOfPresentPairs) {
  const Ground saddle = [](int i, int j) { return 1.0 * i * j; };
  TerrainSlopes s;
  // All four corners of cell (1, 1): A 1, B 2, C 2, D 4.
  const Project full = Site(2, kAxesMath, saddle);
  ASSERT_TRUE(UnitSlopes(full, 1, 1, s));
  EXPECT_NEAR(s.sJ, (1.0 + 2.0) / 2 / 10, 1e-12);
  EXPECT_NEAR(s.sI, (1.0 + 2.0) / 2 / 10, 1e-12);
  // D missing: sJ from A and B alone, sI from A and C alone.
  const Project noD = Site(2, kAxesMath, saddle, {{2, 2}});
  ASSERT_TRUE(UnitSlopes(noD, 1, 1, s));
  EXPECT_NEAR(s.sJ, 0.1, 1e-12);
  EXPECT_NEAR(s.sI, 0.1, 1e-12);
  // Two corners missing: skipped.
  const Project two = Site(2, kAxesMath, saddle, {{2, 2}, {1, 2}});
  EXPECT_FALSE(UnitSlopes(two, 1, 1, s));
}

TEST(TerrainUnitHeight, PointOrMeanOfPresentCorners) {
  const Ground g = [](int i, int j) { return 10.0 * i + j; };
  double h = 0;
  const Project points = Site(1, kAxesMath, g, {{3, 3}});
  ASSERT_TRUE(UnitHeight(points, 2, 1, h));
  EXPECT_DOUBLE_EQ(h, 21.0);
  EXPECT_FALSE(UnitHeight(points, 3, 3, h));
  const Project cells = Site(3, kAxesMath, g, {{2, 2}});
  ASSERT_TRUE(UnitHeight(cells, 1, 1, h));
  EXPECT_DOUBLE_EQ(h, (11.0 + 12.0 + 21.0) / 3);
  EXPECT_FALSE(UnitHeight(cells, 5, 5, h));  // beyond the grid: no corner
}

// The window read from the index answers every unit as the search does: holes,
// a deleted point, a height that is not a number, units at and beyond the
// window's edge, and an index out of key order (read point by point).
TEST(TerrainGroundWindow, AnswersAsTheSearch) {
  const Ground g = [](int i, int j) { return i == 1 && j == 3 ? NAN : 100.0 - 2.0 * i + 0.5 * j * j; };
  struct Window {
    const char* what;
    int64_t iFrom, iTo, jFrom, jTo;
  };
  const Window windows[] = {
      {"the whole grid and a row around it", -1, 5, -1, 5},
      {"part of the grid", 1, 3, 0, 2},
      {"no point", 10, 12, 10, 12},
      {"empty", 3, 2, 0, 4},
  };
  for (int32_t formula : {1, 3}) {
    for (bool damaged : {false, true}) {
      Project p = Site(formula, kAxesMath, g, {{2, 2}, {0, 4}});
      DeleteGridPoint(p, 3, 1);
      if (damaged) std::swap(p.GridIndex.Position[3], p.GridIndex.Position[9]);
      for (const Window& w : windows) {
        const TerrainGround ground(p, w.iFrom, w.iTo, w.jFrom, w.jTo);
        for (int32_t I = -1; I <= 5; ++I)
          for (int32_t J = -1; J <= 5; ++J) {
            const std::string at = std::string(w.what) + " formula " + std::to_string(formula) +
                                   (damaged ? " damaged" : "") + " unit " + std::to_string(I) + "," +
                                   std::to_string(J);
            TerrainSlopes want, got;
            const bool kept = UnitSlopes(p, I, J, want);
            ASSERT_EQ(ground.Slopes(I, J, got), kept) << at;
            if (kept) {
              EXPECT_EQ(std::isnan(got.sI), std::isnan(want.sI)) << at;
              EXPECT_EQ(std::isnan(got.sJ), std::isnan(want.sJ)) << at;
              if (!std::isnan(want.sI)) {
                EXPECT_EQ(got.sI, want.sI) << at;
              }
              if (!std::isnan(want.sJ)) {
                EXPECT_EQ(got.sJ, want.sJ) << at;
              }
            }
            double hWant = -1, hGot = -1;
            ASSERT_EQ(ground.Height(I, J, hGot), UnitHeight(p, I, J, hWant)) << at;
            EXPECT_EQ(std::isnan(hGot), std::isnan(hWant)) << at;
            if (!std::isnan(hWant)) {
              EXPECT_EQ(hGot, hWant) << at;
            }
          }
      }
    }
  }
}

}  // namespace
}  // namespace brasko
