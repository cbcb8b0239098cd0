/*
 * Checks the plane helpers: Cross2D and DotProduct each take two vectors given by start and end
 * points, and IntersectSegments returns a code for where the crossing of the two lines lies. Its
 * code is 0 when the crossing is on both segments, end points included, and 1, 2 or 3 when it is
 * beyond the first, the second or both. Whenever the lines cross, the crossing point is written to
 * the outputs. Parallel, collinear and zero-length input gives kSegmentsParallel and leaves the
 * outputs as they were.
 */
#include "platform/core/Geometry2D.h"

#include <gtest/gtest.h>

using namespace platform;

// The first vector is (3, 4) and the second is (2, 5), so the cross product is 15 - 8 = 7 and the
// dot product is 6 + 20 = 26.
TEST(Geometry2D, CrossAndDotOfVectorsGivenByEndPoints) {
  // (1, 2)->(4, 6) is (3, 4); (-1, 0)->(1, 5) is (2, 5).
  EXPECT_DOUBLE_EQ(Cross2D(1, 2, 4, 6, -1, 0, 1, 5), 3.0 * 5 - 4.0 * 2);
  EXPECT_DOUBLE_EQ(DotProduct(1, 2, 4, 6, -1, 0, 1, 5), 3.0 * 2 + 4.0 * 5);
  // Swapping the vectors turns the sign of the cross product only.
  EXPECT_DOUBLE_EQ(Cross2D(-1, 0, 1, 5, 1, 2, 4, 6), -7.0);
  EXPECT_DOUBLE_EQ(DotProduct(-1, 0, 1, 5, 1, 2, 4, 6), 26.0);
}

// Even when the code is not 0, the point written is the crossing of the infinite lines. For
// example, (0,0)-(2,0) against the vertical x = 5 gives (5, 0) and code 1, because the point is
// past the first segment only.
TEST(Geometry2D, IntersectSegmentsClassifiesTheCrossing) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2, x3, y3, x4, y4;
    int result;
    double x, y;
  };
  const Case cases[] = {
      {"proper crossing", 0, 0, 10, 10, 0, 10, 10, 0, 0, 5, 5},
      {"meet at end points", 0, 0, 10, 0, 10, 0, 10, 5, 0, 10, 0},
      {"end of one on the middle of the other", 0, 0, 10, 0, 4, 0, 4, 7, 0, 4, 0},
      {"end of the second on the middle of the first", 4, -3, 4, 3, 0, 0, 4, 0, 0, 4, 0},
      {"beyond the end of the first", 0, 0, 2, 0, 5, -1, 5, 1, 1, 5, 0},
      {"beyond the end of the second", 0, 0, 10, 0, 3, 1, 3, 4, 2, 3, 0},
      {"beyond both", 0, 0, 1, 0, 5, 2, 5, 3, 3, 5, 0},
      {"before the start of the first", 5, 0, 10, 0, 2, -1, 2, 1, 1, 2, 0},
  };
  for (const auto& c : cases) {
    // Neither expected point is -777, so a call that skips writing the outputs fails the check.
    double x = -777, y = -777;
    EXPECT_EQ(IntersectSegments(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, x, y), c.result)
        << c.what;
    EXPECT_NEAR(x, c.x, 1e-12) << c.what;
    EXPECT_NEAR(y, c.y, 1e-12) << c.what;
  }
}

// The sentinels differ for x and y, so a swapped or partial write also shows. A slope difference
// of 1e-11 counts as parallel.
TEST(Geometry2D, ParallelCollinearAndDegenerateSegmentsLeaveTheOutputsUntouched) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2, x3, y3, x4, y4;
  };
  const Case cases[] = {
      {"parallel", 0, 0, 10, 0, 0, 1, 10, 1},
      {"collinear overlap", 0, 0, 10, 0, 5, 0, 15, 0},
      {"collinear touching end to end", 0, 0, 10, 0, 10, 0, 20, 0},
      {"same segment reversed", 0, 0, 3, 4, 3, 4, 0, 0},
      {"first has no length", 2, 2, 2, 2, 0, 0, 5, 5},
      {"nearly parallel below the 1e-10 limit", 0, 0, 1, 0, 0, 1, 1, 1 + 1e-11},
  };
  for (const auto& c : cases) {
    double x = -777, y = -888;
    EXPECT_EQ(IntersectSegments(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, x, y),
              kSegmentsParallel)
        << c.what;
    EXPECT_EQ(x, -777) << c.what;
    EXPECT_EQ(y, -888) << c.what;
  }
}

// The coordinates are a few hundred thousand metres from the origin. A tolerance of 1e-6 therefore
// asks for micrometre accuracy, and code 0 says the crossing is inside both segments.
TEST(Geometry2D, CrossingPointOnLongSegmentsAtSiteCoordinates) {
  // Survey-sized coordinates: the crossing of two segments 2 km long must
  // come out exact to well below a millimetre.
  const double bx = -35000.0, by = 120000.0;
  double x = 0, y = 0;
  ASSERT_EQ(IntersectSegments(bx, by, bx + 2000, by + 1000, bx + 1500, by, bx + 500, by + 1000, x,
                              y),
            0);
  // Lines y = x / 2 and y = 1500 - x (local) meet at x = 1000, y = 500.
  EXPECT_NEAR(x, bx + 1000, 1e-6);
  EXPECT_NEAR(y, by + 500, 1e-6);
}
