// The plan view's geometry: pixel and site conversions under the three axis
// orientations, the fit to the data, the zoom to a rectangle, the scroll
// bars and the step zoom limits.
#include "brasko/app/PlanView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"

namespace brasko {
namespace {

Project MakeProject(int32_t gridAxes, int32_t coordAxes) {
  Project p;
  p.Design.MeshWidthI = 10.0;
  p.Design.MeshWidthJ = 5.0;
  p.Design.GridAxes = gridAxes;
  p.Design.CoordAxes = coordAxes;
  p.Design.RefGridI = 3;
  p.Design.RefGridJ = -2;
  p.Design.RefX = 1000.0;
  p.Design.RefY = 2000.0;
  p.ViewState.ViewScale = 1.0;
  return p;
}

PlanView MakeView(const Project& p, int32_t w, int32_t h, double cx, double cy) {
  PlanView v;
  SetCanvasSize(v, w, h);
  v.ViewCentreX = cx;
  v.ViewCentreY = cy;
  UpdateViewGeometry(p, v);
  return v;
}

void AddGridPoint(Project& p, int32_t i, int32_t j, int32_t status = 0) {
  GridPointRecord g;
  g.I = i;
  g.J = j;
  g.Status = status;
  ASSERT_GT(PutGridPoint(p, g), 0);
}

// Screen directions of the site axes: a step of 10 pixels' worth of metres
// along X and along Y lands 10 pixels right, left, up or down.
TEST(PlanViewTransform, SiteAxesRunAsTheOrientationSays) {
  struct Case {
    int32_t coordAxes;
    int dxOfX, dyOfX, dxOfY, dyOfY;  // pixel step of +X and of +Y
  };
  const Case cases[] = {{1, 10, 0, 0, 10}, {2, 10, 0, 0, -10}, {3, 0, -10, 10, 0}, {0, 0, -10, 10, 0}};
  for (const Case& c : cases) {
    Project p = MakeProject(1, c.coordAxes);
    p.ViewState.ViewScale = 0.5;
    const PlanView v = MakeView(p, 800, 600, 50.0, -20.0);
    int32_t px, py;
    ModelToPixel(p, v, 50.0, -20.0, px, py, 1);
    EXPECT_EQ(px, 400);
    EXPECT_EQ(py, 300);
    ModelToPixel(p, v, 55.0, -20.0, px, py, 1);
    EXPECT_EQ(px - 400, c.dxOfX) << "CoordAxes " << c.coordAxes;
    EXPECT_EQ(py - 300, c.dyOfX) << "CoordAxes " << c.coordAxes;
    ModelToPixel(p, v, 50.0, -15.0, px, py, 1);
    EXPECT_EQ(px - 400, c.dxOfY) << "CoordAxes " << c.coordAxes;
    EXPECT_EQ(py - 300, c.dyOfY) << "CoordAxes " << c.coordAxes;
  }
}

// Pixel -> site -> pixel and pixel -> grid -> pixel give the pixel back under
// every pair of orientations, at an awkward scale and centre.
TEST(PlanViewTransform, PixelRoundTripsThroughSiteAndGrid) {
  for (int32_t gridAxes : {1, 2, 3}) {
    for (int32_t coordAxes : {1, 2, 3}) {
      Project p = MakeProject(gridAxes, coordAxes);
      p.ViewState.ViewScale = 0.0731;
      const PlanView v = MakeView(p, 1001, 777, 1234.567, -89.01);
      for (int32_t px : {-50, 0, 1, 500, 1000, 1600}) {
        for (int32_t py : {-3, 0, 388, 776, 900}) {
          double x, y, i, j;
          PixelToModel(p, v, px, py, x, y, 0);
          int32_t bx, by;
          ModelToPixel(p, v, x, y, bx, by, 1);
          EXPECT_EQ(bx, px);
          EXPECT_EQ(by, py);
          ASSERT_EQ(PixelToModel(p, v, px, py, i, j, 1), 0);
          ModelToPixel(p, v, i, j, bx, by, 0);
          EXPECT_EQ(bx, px) << gridAxes << "/" << coordAxes;
          EXPECT_EQ(by, py) << gridAxes << "/" << coordAxes;
        }
      }
    }
  }
}

// A point exactly half way between two pixels goes to the lower-numbered one.
TEST(PlanViewTransform, HalfPixelsGoDown) {
  EXPECT_EQ(ToPixel(2.5), 2);
  EXPECT_EQ(ToPixel(-0.5), -1);
  EXPECT_EQ(ToPixel(2.5000001), 3);
  Project p = MakeProject(1, 2);
  p.ViewState.ViewScale = 2.0;
  const PlanView v = MakeView(p, 800, 600, 0.0, 0.0);
  int32_t px, py;
  ModelToPixel(p, v, 5.0, -1.0, px, py, 1);  // 2.5 px right, 0.5 px down
  EXPECT_EQ(px, 402);
  EXPECT_EQ(py, 300);
}

// Far-away coordinates never overflow an int: they stop at the pixel limit.
TEST(PlanViewTransform, FarAwayPointsAreClampedBeforeTheyBecomeIntegers) {
  Project p = MakeProject(1, 1);
  p.ViewState.ViewScale = 1e-6;
  const PlanView v = MakeView(p, 800, 600, 0.0, 0.0);
  int32_t px, py;
  ModelToPixel(p, v, 1e12, -1e300, px, py, 1);
  EXPECT_EQ(px, static_cast<int32_t>(kPixelLimit));
  EXPECT_EQ(py, static_cast<int32_t>(-kPixelLimit));
  ModelToPixel(p, v, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), px, py, 1);
  EXPECT_EQ(px, static_cast<int32_t>(-kPixelLimit));
  EXPECT_EQ(py, static_cast<int32_t>(kPixelLimit));
}

TEST(PlanViewTransform, SurveyAxesSpanHeightAlongXAndWidthAlongY) {
  Project p = MakeProject(3, 3);
  p.ViewState.ViewScale = 0.5;
  const PlanView v = MakeView(p, 800, 600, 10.0, 20.0);
  EXPECT_DOUBLE_EQ(v.ViewSpanX, 300.0);
  EXPECT_DOUBLE_EQ(v.ViewSpanY, 400.0);
  EXPECT_DOUBLE_EQ(v.ViewMinX, -140.0);
  EXPECT_DOUBLE_EQ(v.ViewMaxY, 220.0);
}

TEST(PlanViewTransform, UnusableMeshWidthsRefuseGridOutput) {
  Project p = MakeProject(1, 1);
  p.Design.MeshWidthI = 0.0;
  const PlanView v = MakeView(p, 800, 600, 0.0, 0.0);
  double i = 7, j = 7;
  EXPECT_EQ(PixelToModel(p, v, 10, 10, i, j, 1), -1);
  EXPECT_EQ(i, 0.0);
  EXPECT_EQ(j, 0.0);
}

TEST(PlanViewFit, EmptyProjectFitsToTheOriginAtOneMetrePerPixel) {
  Project p = MakeProject(3, 3);
  p.Design.RefGridI = 0;
  p.Design.RefGridJ = 0;
  p.ViewState.ViewScale = 7.0;
  PlanView v = MakeView(p, 1600, 1200, 55.0, 66.0);
  FitViewToData(p, v);
  EXPECT_EQ(v.ViewCentreX, 0.0);
  EXPECT_EQ(v.ViewCentreY, 0.0);
  EXPECT_EQ(p.ViewState.ViewScale, 1.0);
  EXPECT_EQ(v.FitScale, 1.0);
  UpdateScrollBars(p, v);
  // The default range -1..1, widened by half its extent on each side.
  EXPECT_EQ(v.ScrollBar1.Min, -2);
  EXPECT_EQ(v.ScrollBar1.Max, 2);
  EXPECT_EQ(v.ScrollBar2.Min, -2);
  EXPECT_EQ(v.ScrollBar2.Max, 2);
}

TEST(PlanViewFit, SingleGridPointFitsAtTheScaleFloor) {
  Project p = MakeProject(1, 1);
  AddGridPoint(p, 4, 4);
  PlanView v = MakeView(p, 1600, 1200, 0, 0);
  FitViewToData(p, v);
  EXPECT_DOUBLE_EQ(p.ViewState.ViewScale, 0.01);
  EXPECT_DOUBLE_EQ(v.FitScale, 0.01);
}

// Grid I 0..10 (10 m) and J 0..20 (5 m) in the survey orientation: I runs
// right (100 m across), J runs up (100 m down the screen); the canvas is
// wider than high, so the height decides.
TEST(PlanViewFit, FitCentresOnTheOutermostGridPointsWithTenPercentMargin) {
  Project p = MakeProject(3, 3);
  p.Design.RefGridI = 0;
  p.Design.RefGridJ = 0;
  p.Design.RefX = 0;
  p.Design.RefY = 0;
  AddGridPoint(p, 0, 0);
  AddGridPoint(p, 10, 20);
  AddGridPoint(p, 5, 5, kDeletedGridPoint - 1);  // not live: no effect
  PlanView v = MakeView(p, 1600, 1200, 0, 0);
  FitViewToData(p, v);
  EXPECT_DOUBLE_EQ(p.ViewState.ViewScale, 1.1 * 100.0 / 1200.0);
  EXPECT_DOUBLE_EQ(v.ViewCentreX, 50.0);  // X up = J * 5 m
  EXPECT_DOUBLE_EQ(v.ViewCentreY, 50.0);  // Y right = I * 10 m
}

// An obstacle point beyond the grid widens the grid range it is fitted to.
TEST(PlanViewFit, OtherObjectsWidenTheGridRange) {
  Project p = MakeProject(2, 2);
  p.Design.RefGridI = 0, p.Design.RefGridJ = 0, p.Design.RefX = 0, p.Design.RefY = 0;
  AddGridPoint(p, 0, 0);
  AddGridPoint(p, 2, 2);
  p.ObstaclePoints.Status[0] = 1;
  p.ObstaclePoints.X[0] = 75.0;  // J = 15
  p.ObstaclePoints.Y[0] = 95.0;  // I = 9.5 -> 9
  const GridRange r = DataGridRange(p);
  EXPECT_FALSE(r.Empty);
  EXPECT_EQ(r.MaxI, 9.0);
  EXPECT_EQ(r.MinI, 0.0);
  EXPECT_EQ(r.MaxJ, 15.0);
  EXPECT_EQ(r.MinJ, 0.0);
}

struct ZoomFixture : ::testing::Test {
  Project p = MakeProject(1, 1);
  PlanView v;
  void SetUp() override {
    p.ViewState.ViewScale = 1.0;
    v = MakeView(p, 800, 600, 100.0, 100.0);
    v.FitScale = 1.0;
  }
};

TEST_F(ZoomFixture, ZoomInFillsTheCanvasWithTheRectangle) {
  ASSERT_EQ(ZoomViewToRect(p, v, 1, 400, 300, 480, 330), 0);
  EXPECT_DOUBLE_EQ(p.ViewState.ViewScale, 0.1);  // 80 px across of 800
  EXPECT_DOUBLE_EQ(v.ViewCentreX, 140.0);
  EXPECT_DOUBLE_EQ(v.ViewCentreY, 115.0);
}

TEST_F(ZoomFixture, RefusedZoomsChangeNothing) {
  struct Case {
    int32_t kind, l, t, r, b;
  };
  // in: no width and no height; in: beyond FitScale x 0.01 (4 px of 800 =
  // 0.005); out: no width; out: no height; out: a small rectangle would
  // pass FitScale x 3.
  const Case refused[] = {{1, 10, 10, 10, 10}, {1, 10, 10, 14, 12}, {2, 10, 10, 10, 500},
                          {2, 10, 10, 700, 10}, {2, 0, 0, 200, 150}};
  for (const Case& c : refused) {
    EXPECT_EQ(ZoomViewToRect(p, v, c.kind, c.l, c.t, c.r, c.b), -1);
    EXPECT_EQ(p.ViewState.ViewScale, 1.0);
    EXPECT_EQ(v.ViewCentreX, 100.0);
    EXPECT_EQ(v.ViewCentreY, 100.0);
  }
}

TEST_F(ZoomFixture, ZoomInWithOneSideZeroZoomsByTheOther) {
  ASSERT_EQ(ZoomViewToRect(p, v, 1, 100, 100, 100, 160), 0);
  EXPECT_DOUBLE_EQ(p.ViewState.ViewScale, 0.1);  // 60 px of 600
}

TEST_F(ZoomFixture, ZoomOutByTheWholeCanvasKeepsTheView) {
  ASSERT_EQ(ZoomViewToRect(p, v, 2, 0, 0, 800, 600), 0);
  EXPECT_DOUBLE_EQ(p.ViewState.ViewScale, 1.0);
  EXPECT_DOUBLE_EQ(v.ViewCentreX, 100.0);
  EXPECT_DOUBLE_EQ(v.ViewCentreY, 100.0);
}

TEST_F(ZoomFixture, ZoomOutShrinksTheViewIntoTheRectangle) {
  // The left half of the canvas: the view doubles and moves so that the
  // present picture lands in that half.
  ASSERT_EQ(ZoomViewToRect(p, v, 2, 0, 0, 400, 600), 0);
  EXPECT_DOUBLE_EQ(p.ViewState.ViewScale, 2.0);
  int32_t px, py;
  ModelToPixel(p, v, 100.0, 100.0, px, py, 1);  // the old centre is now the centre of the rectangle
  EXPECT_EQ(px, 200);
  EXPECT_EQ(py, 300);
}

TEST(PlanViewScroll, ScrollingCentresOnAWholeGridPoint) {
  for (int32_t gridAxes : {1, 2, 3}) {
    Project p = MakeProject(gridAxes, 2);
    AddGridPoint(p, 0, 0);
    AddGridPoint(p, 30, 40);
    PlanView v = MakeView(p, 800, 600, 123.45, 2067.8);
    UpdateScrollBars(p, v);
    v.ScrollBar1.Position = 3;
    v.ScrollBar2.Position = -4;
    ScrollViewToBars(p, v);
    double i, j;
    ASSERT_EQ(ModelToGrid(p.Design, v.ViewCentreX, v.ViewCentreY, i, j), 0);
    EXPECT_NEAR(i, std::round(i), 1e-9);
    EXPECT_NEAR(j, std::round(j), 1e-9);
    UpdateViewGeometry(p, v);
    UpdateScrollBars(p, v);
    EXPECT_EQ(v.ScrollBar1.Position, std::clamp(3, v.ScrollBar1.Min, v.ScrollBar1.Max));
    EXPECT_EQ(v.ScrollBar2.Position, std::clamp(-4, v.ScrollBar2.Min, v.ScrollBar2.Max));
  }
}

// Grid points I 0..10 and J 0..20 under 造成 axes (I down, J right): the
// vertical bar counts I downward, the horizontal one J to the right, each
// reaching half the data's extent beyond it; the position of a view centred
// far beyond the data is clamped to the bar's end; the large change is a
// fifth of what the view shows.
TEST(PlanViewScroll, BarsCoverTheDataAndHalfItsExtentBeyond) {
  Project p = MakeProject(1, 1);
  p.Design.RefGridI = 0, p.Design.RefGridJ = 0, p.Design.RefX = 0, p.Design.RefY = 0;
  p.Design.MeshWidthJ = 10.0;
  AddGridPoint(p, 0, 0);
  AddGridPoint(p, 10, 20);
  p.ViewState.ViewScale = 0.5;  // 800 x 600 px show 400 m x 300 m: 40 J steps, 30 I steps
  PlanView v = MakeView(p, 800, 600, 50.0, 60.0);  // X 50 -> J 5, Y 60 -> I 6
  UpdateScrollBars(p, v);
  EXPECT_EQ(v.ScrollBar1.Min, -5);
  EXPECT_EQ(v.ScrollBar1.Max, 15);
  EXPECT_EQ(v.ScrollBar1.Position, 6);
  EXPECT_EQ(v.ScrollBar1.LargeChange, 6);
  EXPECT_EQ(v.ScrollBar2.Min, -10);
  EXPECT_EQ(v.ScrollBar2.Max, 30);
  EXPECT_EQ(v.ScrollBar2.Position, 5);
  EXPECT_EQ(v.ScrollBar2.LargeChange, 8);

  v = MakeView(p, 800, 600, 1e6, -1e6);
  UpdateScrollBars(p, v);
  EXPECT_EQ(v.ScrollBar1.Position, v.ScrollBar1.Min);
  EXPECT_EQ(v.ScrollBar2.Position, v.ScrollBar2.Max);
}

TEST(PlanViewZoomSteps, StepsStopAtTheLimitsOfTheFitScale) {
  Project p = MakeProject(1, 1);
  PlanView v;
  v.FitScale = 1.0;
  p.ViewState.ViewScale = 0.01;
  EXPECT_FALSE(StepZoomIn(p, v));
  EXPECT_EQ(p.ViewState.ViewScale, 0.01);
  p.ViewState.ViewScale = 0.0100001;
  EXPECT_TRUE(StepZoomIn(p, v));
  EXPECT_DOUBLE_EQ(p.ViewState.ViewScale, 0.0100001 * 0.625);
  p.ViewState.ViewScale = 3.0;
  EXPECT_FALSE(StepZoomOut(p, v));
  p.ViewState.ViewScale = 2.9;
  EXPECT_TRUE(StepZoomOut(p, v));
  EXPECT_DOUBLE_EQ(p.ViewState.ViewScale, 2.9 * 1.6);
}

}  // namespace
}  // namespace brasko
