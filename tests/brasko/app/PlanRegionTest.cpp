// The grid points of a plan region: a ring of plan-boundary lines around the
// click, points inside, outside, on a vertex and on an edge, an open walk,
// a second selection, the repaint, and the fast test against the angle sum.
#include "brasko/app/PlanRegion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "brasko/app/PlanView.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Polygon.h"
#include "brasko/model/Project.h"
#include "platform/core/RecordingCanvas.h"
#include "support/GeometryFixture.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

using platform::CanvasOp;

// 数学 axes, 10 m meshes, grid points I, J in 0..10 at X = 10 J, Y = 10 I.
struct RegionFixture : ::testing::Test {
  Project p;
  PlanView v;
  platform::RecordingCanvas canvas{200, 200};
  platform_test::PlatformDoubles doubles;

  void SetUp() override {
    geometry_test::MakePlainGrid(p);
    p.Calc.VolumeFormula = 3;
    p.ViewState.ViewScale = 1.0;
    v.ViewCentreX = 50.0;
    v.ViewCentreY = 50.0;
    SetCanvasSize(v, 200, 200);
    UpdateViewGeometry(p, v);
    for (int i = 0; i <= 10; ++i)
      for (int j = 0; j <= 10; ++j) {
        GridPointRecord g;
        g.I = i;
        g.J = j;
        PutGridPoint(p, g);
      }
  }

  // A chain of plan-boundary lines through the points, closed unless open.
  void Ring(const std::vector<std::pair<double, double>>& pts, bool closed = true) {
    p.PlanBoundaryPoints = {};
    p.PlanBoundaryLines = {};
    const int n = static_cast<int>(pts.size());
    for (int k = 0; k < n; ++k)
      geometry_test::PutPoint(p.PlanBoundaryPoints, k, pts[static_cast<std::size_t>(k)].first,
                              pts[static_cast<std::size_t>(k)].second);
    for (int k = 0; k < (closed ? n : n - 1); ++k) geometry_test::PutLine(p.PlanBoundaryLines, k, k, (k + 1) % n);
  }

  // The (I, J) of the selected points, in list order.
  std::vector<std::pair<int32_t, int32_t>> Selected() const {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t k = 0; k < p.PlanRegionPoints.Count; ++k) {
      const GridPointRecord& g = p.GridPointTable[static_cast<std::size_t>(p.PlanRegionPoints.Position[k])];
      out.emplace_back(g.I, g.J);
    }
    return out;
  }

  static std::vector<std::pair<int32_t, int32_t>> Block(int from, int to) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int i = from; i <= to; ++i)
      for (int j = from; j <= to; ++j) out.emplace_back(i, j);
    return out;
  }

  std::size_t Squares(platform::TColor colour) const {
    std::size_t n = 0;
    for (const CanvasOp& op : canvas.OpsOf(CanvasOp::Kind::Rectangle)) n += op.brush.color == colour;
    return n;
  }
};

TEST_F(RegionFixture, PointsInsideAreSelectedInOrderAndMarkedYellow) {
  Ring({{15, 15}, {15, 55}, {55, 55}, {55, 15}});
  EXPECT_EQ(SelectGridPointsInPlanRegion(p, v, canvas, 35, 35, 0), 0);
  EXPECT_EQ(Selected(), Block(2, 5));
  EXPECT_EQ(Squares(0x00FFFF), 16u);
  EXPECT_TRUE(doubles.messages.shown().empty());
}

TEST_F(RegionFixture, VertexPointsAreLeftOutWithOneMessageAndEdgePointsUndecided) {
  // Vertices on grid points (2,2), (2,5), (5,5), (5,2); the edges run along
  // grid lines, so the points between the vertices lie on an edge.
  Ring({{20, 20}, {20, 50}, {50, 50}, {50, 20}});
  doubles.messages.Expect(platform::MsgResult::Ok, "領域外とみなします");
  EXPECT_EQ(SelectGridPointsInPlanRegion(p, v, canvas, 35, 35, 0), 0);
  EXPECT_EQ(Selected(), Block(3, 4));
  EXPECT_EQ(doubles.messages.shown().size(), 1u);
}

TEST_F(RegionFixture, OpenWalkIsClosedByAStraightEdge) {
  Ring({{15, 15}, {15, 55}, {55, 55}, {55, 15}}, false);
  EXPECT_EQ(SelectGridPointsInPlanRegion(p, v, canvas, 35, 35, 0), 0);
  EXPECT_EQ(Selected(), Block(2, 5));
}

TEST_F(RegionFixture, SecondSelectionReplacesTheFirst) {
  Ring({{5, 5}, {5, 95}, {95, 95}, {95, 5}});
  ASSERT_EQ(SelectGridPointsInPlanRegion(p, v, canvas, 50, 50, 0), 0);
  EXPECT_EQ(p.PlanRegionPoints.Count, 81);
  Ring({{35, 35}, {35, 45}, {45, 45}, {45, 35}});
  ASSERT_EQ(SelectGridPointsInPlanRegion(p, v, canvas, 40, 40, 0), 0);
  EXPECT_EQ(Selected(), Block(4, 4));
}

TEST_F(RegionFixture, RingWithoutPointsEmptiesTheList) {
  Ring({{5, 5}, {5, 95}, {95, 95}, {95, 5}});
  ASSERT_EQ(SelectGridPointsInPlanRegion(p, v, canvas, 50, 50, 0), 0);
  Ring({{31, 31}, {31, 39}, {39, 39}, {39, 31}});
  EXPECT_EQ(SelectGridPointsInPlanRegion(p, v, canvas, 35, 35, 0), -1);
  EXPECT_EQ(p.PlanRegionPoints.Count, 0);
}

TEST_F(RegionFixture, RefusalsLeaveTheListAndTheCanvas) {
  Ring({{15, 15}, {15, 55}, {55, 55}, {55, 15}});
  ASSERT_EQ(SelectGridPointsInPlanRegion(p, v, canvas, 35, 35, 0), 0);
  canvas.ClearOps();
  p.Calc.VolumeFormula = 5;
  EXPECT_EQ(SelectGridPointsInPlanRegion(p, v, canvas, 35, 35, 0), -1);
  p.Calc.VolumeFormula = 3;
  Ring({{15, 15}, {55, 55}}, false);  // a single line: no area
  EXPECT_EQ(SelectGridPointsInPlanRegion(p, v, canvas, 35, 30, 0), -1);
  p.PlanBoundaryLines = {};
  EXPECT_EQ(SelectGridPointsInPlanRegion(p, v, canvas, 35, 35, 0), -1);
  EXPECT_TRUE(canvas.ops().empty());
  EXPECT_EQ(Selected(), Block(2, 5));
}

TEST_F(RegionFixture, RepaintPaintsTheListNotTheRing) {
  Ring({{15, 15}, {15, 55}, {55, 55}, {55, 15}});
  ASSERT_EQ(SelectGridPointsInPlanRegion(p, v, canvas, 35, 35, 0), 0);
  Ring({{65, 65}, {65, 95}, {95, 95}, {95, 65}});
  canvas.ClearOps();
  EXPECT_EQ(SelectGridPointsInPlanRegion(p, v, canvas, 80, 80, 1), -1);
  EXPECT_EQ(Squares(0xFFFF00), 16u);
  EXPECT_EQ(Selected(), Block(2, 5));
}

// The fast test decides every grid point as the angle sum does, on a ring
// with slanted edges, concave corners and edges through grid points.
TEST_F(RegionFixture, SelectionAgreesWithTheAngleSum) {
  const std::vector<std::pair<double, double>> star{{50, 0},  {62, 35}, {100, 40}, {70, 60}, {80, 100},
                                                    {50, 75}, {20, 100}, {30, 60}, {0, 40},  {38, 35}};
  Ring(star);
  doubles.messages.AnswerUnexpectedWith(platform::MsgResult::Ok);  // vertices lie on grid points
  ASSERT_EQ(SelectGridPointsInPlanRegion(p, v, canvas, 50, 50, 0), 0);
  std::vector<double> X, Y;
  for (auto [x, y] : star) X.push_back(x), Y.push_back(y);
  X.push_back(star[0].first), Y.push_back(star[0].second);
  const int reverse = PolygonOrientation(X.data(), Y.data(), static_cast<int>(X.size()));
  std::vector<std::pair<int32_t, int32_t>> expected;
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 10; ++j)
      if (PointInPolygon(10.0 * j, 10.0 * i, X.data(), Y.data(), static_cast<int>(X.size()), reverse) == kInside)
        expected.emplace_back(i, j);
  ASSERT_GT(expected.size(), 20u);
  EXPECT_EQ(Selected(), expected);
}

}  // namespace
}  // namespace brasko
