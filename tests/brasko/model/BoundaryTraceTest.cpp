#include "brasko/model/BoundaryTrace.h"

#include <gtest/gtest.h>

#include "support/GeometryFixture.h"
#include "brasko/model/Polygon.h"

using namespace brasko;
using namespace geometry_test;

namespace {

// Section-boundary points and lines of a 20 x 10 rectangle split in two
// squares by a line at x = 10:
//
//   3 ---- 4 ---- 5      (0,10) (10,10) (20,10)
//   |      |      |
//   0 ---- 1 ---- 2      (0,0)  (10,0)  (20,0)
class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p = NewProject();
    auto& pts = p->SectionBoundaryPoints;
    PutPoint(pts, 0, 0, 0);
    PutPoint(pts, 1, 10, 0);
    PutPoint(pts, 2, 20, 0);
    PutPoint(pts, 3, 0, 10);
    PutPoint(pts, 4, 10, 10);
    PutPoint(pts, 5, 20, 10);
  }
  void Rectangle() {
    auto& l = p->SectionBoundaryLines;
    PutLine(l, 0, 0, 1);
    PutLine(l, 1, 1, 2);
    PutLine(l, 2, 2, 5);
    PutLine(l, 3, 5, 4);
    PutLine(l, 4, 4, 3);
    PutLine(l, 5, 3, 0);
  }
  // The ring's slots as a set of vertices, and the check that a closed walk
  // runs clockwise around the label (in site coordinates with Y up).
  static void ExpectClockwiseRing(const TracedPolygon& t, std::vector<int32_t> vertices) {
    ASSERT_TRUE(t.Closed);
    ASSERT_EQ(t.VertexCount(), static_cast<int>(vertices.size()) + 1);
    EXPECT_EQ(t.Slots.front(), t.Slots.back());
    std::vector<int32_t> got(t.Slots.begin(), t.Slots.end() - 1);
    std::sort(got.begin(), got.end());
    std::sort(vertices.begin(), vertices.end());
    EXPECT_EQ(got, vertices);
    EXPECT_EQ(PolygonOrientation(t.X.data(), t.Y.data(), t.VertexCount()), kClockwise);
  }
  std::unique_ptr<Project> p;
};

}  // namespace

TEST_F(TraceTest, ClosedRectangleIsWalkedClockwiseAroundTheLabel) {
  Rectangle();
  TracedPolygon t;
  EXPECT_EQ(TraceSectionPolygon(*p, 5, 3, t), 7);
  ExpectClockwiseRing(t, {0, 1, 2, 5, 4, 3});
  // The nearest line is the bottom edge 0-1, oriented so the label lies to
  // its right: from 1 to 0.
  EXPECT_EQ(t.Slots[0], 1);
  EXPECT_EQ(t.Slots[1], 0);
  EXPECT_EQ(t.Slots[2], 3);
  // A closed ring already ends on its first vertex: CloseRing adds nothing.
  EXPECT_EQ(CloseRing(t), 7);
  EXPECT_DOUBLE_EQ(t.X[6], t.X[0]);
}

TEST_F(TraceTest, TwoSectionsSharingAnEdgeEachGetTheirOwnSquare) {
  Rectangle();
  PutLine(p->SectionBoundaryLines, 6, 1, 4);
  TracedPolygon left, right;
  EXPECT_EQ(TraceSectionPolygon(*p, 3, 5, left), 5);
  ExpectClockwiseRing(left, {0, 1, 4, 3});
  EXPECT_EQ(TraceSectionPolygon(*p, 17, 5, right), 5);
  ExpectClockwiseRing(right, {1, 2, 5, 4});
  // A label right next to the shared edge still gets its own side.
  EXPECT_EQ(TraceSectionPolygon(*p, 10.01, 5, right), 5);
  ExpectClockwiseRing(right, {1, 2, 5, 4});
  EXPECT_EQ(TraceSectionPolygon(*p, 9.99, 5, left), 5);
  ExpectClockwiseRing(left, {0, 1, 4, 3});
}

TEST_F(TraceTest, TriangleGivesFourEntriesAndADiagonalSplitsTheSquare) {
  auto& l = p->SectionBoundaryLines;
  PutLine(l, 0, 0, 1);
  PutLine(l, 1, 1, 4);
  PutLine(l, 2, 4, 3);
  PutLine(l, 3, 3, 0);
  PutLine(l, 4, 0, 4);  // diagonal
  TracedPolygon t;
  EXPECT_EQ(TraceSectionPolygon(*p, 7, 2, t), 4);
  ExpectClockwiseRing(t, {0, 1, 4});
  EXPECT_EQ(TraceSectionPolygon(*p, 2, 7, t), 4);
  ExpectClockwiseRing(t, {0, 4, 3});
}

TEST_F(TraceTest, OpenBoundaryIsReportedOpenAndClosedByOneStraightEdge) {
  // The rectangle without its left side: a chain from 0 round to 3.
  auto& l = p->SectionBoundaryLines;
  PutLine(l, 0, 0, 1);
  PutLine(l, 1, 1, 2);
  PutLine(l, 2, 2, 5);
  PutLine(l, 3, 5, 4);
  PutLine(l, 4, 4, 3);
  // Walking clockwise around (15, 2) from the bottom edge 2-1 leads to the
  // open end at 0 and stops there.
  TracedPolygon t;
  EXPECT_EQ(TraceSectionPolygon(*p, 15, 2, t), 3);
  EXPECT_FALSE(t.Closed);
  EXPECT_EQ(t.Slots, (std::vector<int32_t>{2, 1, 0}));
  // Closing it adds the first vertex once, and only once.
  EXPECT_EQ(CloseRing(t), 4);
  EXPECT_EQ(CloseRing(t), 4);
  EXPECT_EQ(t.Slots, (std::vector<int32_t>{2, 1, 0, 2}));
  EXPECT_DOUBLE_EQ(t.X.back(), 20.0);
  EXPECT_DOUBLE_EQ(t.Y.back(), 0.0);
  EXPECT_FALSE(t.Closed);
}

TEST_F(TraceTest, LinesToDeletedOrImpossiblePointsAreNotWalked) {
  Rectangle();
  auto& l = p->SectionBoundaryLines;
  auto& pts = p->SectionBoundaryPoints;
  // Stale lines closer to the label than the real boundary: one to a deleted
  // point (its coordinates are still in the list), two to slots out of range,
  // and one whose two ends are the same point.
  PutPoint(pts, 6, 5, 2);
  PutPoint(pts, 7, 8, 2);
  pts.Status[7] = 0;
  PutLine(l, 10, 6, 7);
  PutLine(l, 11, 1, 5000);
  PutLine(l, 12, -3, 4);
  PutLine(l, 13, 6, 6);
  TracedPolygon t;
  EXPECT_EQ(TraceSectionPolygon(*p, 5, 3, t), 7);
  ExpectClockwiseRing(t, {0, 1, 2, 5, 4, 3});
}

TEST_F(TraceTest, NoUsableLineLeavesThePolygonUntouched) {
  TracedPolygon t;
  t.Slots = {9, 9};
  t.X = {1, 1};
  t.Y = {2, 2};
  EXPECT_EQ(TraceSectionPolygon(*p, 5, 5, t), -1);
  PutLine(p->SectionBoundaryLines, 0, 0, 999);  // the far end is not a point in use
  EXPECT_EQ(TraceSectionPolygon(*p, 5, 5, t), -1);
  EXPECT_EQ(t.Slots, (std::vector<int32_t>{9, 9}));
  // Plan boundaries are separate lists.
  Rectangle();
  EXPECT_EQ(TracePlanPolygon(*p, 5, 5, t), -1);
}

TEST_F(TraceTest, CoordinatesAreRoundedAsCoordinates) {
  Rectangle();
  p->SectionBoundaryPoints.X[2] = 20.00049;
  p->SectionBoundaryPoints.Y[5] = 10.0006;
  TracedPolygon t;
  ASSERT_EQ(TraceSectionPolygon(*p, 5, 3, t), 7);
  for (int k = 0; k < t.VertexCount(); ++k) {
    if (t.Slots[k] == 2) {
      EXPECT_DOUBLE_EQ(t.X[k], 20.0);
    }
    if (t.Slots[k] == 5) {
      EXPECT_DOUBLE_EQ(t.Y[k], 10.001);
    }
  }
}

TEST_F(TraceTest, ALabelOutsideEveryFaceFollowsTheOutsideOfTheNetwork) {
  Rectangle();
  PutLine(p->SectionBoundaryLines, 6, 1, 4);  // the inner split is not on the outside
  TracedPolygon t;
  EXPECT_EQ(TraceSectionPolygon(*p, 25, 5, t), 7);
  EXPECT_TRUE(t.Closed);
  std::vector<int32_t> got(t.Slots.begin(), t.Slots.end() - 1);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  // Clockwise around the outside point is counter-clockwise around the rectangle.
  EXPECT_EQ(PolygonOrientation(t.X.data(), t.Y.data(), t.VertexCount()), kCounterClockwise);
}
