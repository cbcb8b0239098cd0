// The grid at another interval: which factors an interval gives, and the
// points of the coarser or finer grid.
#include "brasko/calc/GridResample.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>

#include "MeshFixture.h"
#include "brasko/model/GridMeshTables.h"

using namespace brasko;

namespace {

struct GridResampleTest : mesh_test::MeshFixture {
  // A bilinear surface in every value, over I 0..4, J 0..6.
  static double Surface(int k, double i, double j) { return k + 0.5 * i - 0.25 * j + 0.125 * i * j; }
  GridResampleTest() {
    for (int i = 0; i <= 4; ++i)
      for (int j = 0; j <= 6; ++j) {
        GridPointRecord r;
        r.I = i, r.J = j;
        for (int k = 0; k < kSoilItemSlots; ++k) r.Value[k] = Surface(k, i, j);
        PutGridPoint(p, r);
      }
  }
  static std::map<std::pair<int, int>, GridPointRecord> ByNumber(const TableArray<GridPointRecord>& v) {
    std::map<std::pair<int, int>, GridPointRecord> m;
    for (const GridPointRecord& r : v) EXPECT_TRUE(m.emplace(std::pair{r.I, r.J}, r).second) << r.I << "," << r.J;
    return m;
  }
};

TEST(GridResampleDecision, FactorsAndRefusals) {
  struct Case {
    double oldI, oldJ, newI, newJ;
    const char* message;
    bool coarser;
    int m, n;
  } cases[] = {
      {10, 10, 20, 30, "", true, 2, 3},
      {10, 10, 5, 2.5, "", false, 2, 4},
      {10, 10, 10, 5, "", false, 1, 2},  // one direction kept: factor 1
      {10, 10, 20, 10, "", true, 2, 1},
      // Stored widths with more decimals than the "%3.2f" display.
      {2.125, 2.125, 4.25, 4.25, "", true, 2, 2},
      {2.125, 2.125, 4.26, 4.26, kIntervalNotMultipleMessage, true, 0, 0},
      {10, 10, 15, 10, kIntervalNotMultipleMessage, true, 0, 0},
      {10, 10, 20, 5, kIntervalNotMultipleMessage, true, 0, 0},  // one coarser, one finer
      {10, 10, 10, 10, kIntervalSameMessage, true, 0, 0},
      {10, 10, 0, 10, kIntervalZeroMessage, true, 0, 0},
      {0, 10, 10, 10, kIntervalZeroMessage, true, 0, 0},
      {10, 10, -20, 10, kIntervalZeroMessage, true, 0, 0},
      // A whole multiple past the greatest factor: coarser is refused as too
      // large; finer takes the greatest, which makes the same grid.
      {10, 10, 9999990, 10, "", true, 999999, 1},
      {10, 10, 1e7, 10, kIntervalTooLargeMessage, true, 0, 0},
      {10, 10, 1e9, 1e9, kIntervalTooLargeMessage, true, 0, 0},
      {10, 10, 10, 1e-6, "", false, 1, 999999},
      {10, 10, 1e9, 15, kIntervalNotMultipleMessage, true, 0, 0},
  };
  for (const Case& c : cases) {
    GridResampleFactors f{true, 0, 0};
    EXPECT_EQ(DecideGridResample(c.oldI, c.oldJ, c.newI, c.newJ, f), c.message) << c.newI << "," << c.newJ;
    if (*c.message) continue;
    EXPECT_EQ(f.coarser, c.coarser) << c.newI;
    EXPECT_EQ(f.m, c.m) << c.newI;
    EXPECT_EQ(f.n, c.n) << c.newI;
  }
}

TEST_F(GridResampleTest, RefiningABilinearSurfaceReproducesIt) {
  const auto grid = ByNumber(ResampleGrid(p, GridResampleFactors{false, 2, 4}, 0, 0));
  EXPECT_EQ(grid.size(), std::size_t((4 * 2 + 1) * (6 * 4 + 1)));
  for (const auto& [key, r] : grid)
    for (int k = 0; k < kSoilItemSlots; ++k)
      ASSERT_DOUBLE_EQ(r.Value[k], Surface(k, key.first / 2.0, key.second / 4.0)) << key.first << "," << key.second;
}

TEST_F(GridResampleTest, RefineThenCoarsenRestoresTheGrid) {
  Project fine = p;
  for (int32_t k = 0; k < fine.GridPointCount; ++k) fine.GridPointTable[k].Status = kDeletedGridPoint;
  for (const GridPointRecord& r : ResampleGrid(p, GridResampleFactors{false, 3, 2}, 2, 5)) PutGridPoint(fine, r);
  const auto back = ByNumber(ResampleGrid(fine, GridResampleFactors{true, 3, 2}, 2, 5));
  ASSERT_EQ(back.size(), std::size_t(5 * 7));
  for (const auto& [key, r] : back) {
    GridPointRecord original;
    ASSERT_GE(GetGridPoint(p, key.first, key.second, original), 0);
    for (int k = 0; k < kSoilItemSlots; ++k) EXPECT_NEAR(r.Value[k], original.Value[k], 1e-12);
  }
}

TEST_F(GridResampleTest, CoarserKeepsEveryMthPointFromTheReference) {
  // Reference (3, 1): kept I are 1, 3 (renumbered 2, 3), kept J 1, 4 (renumbered 1, 2).
  const auto grid = ByNumber(ResampleGrid(p, GridResampleFactors{true, 2, 3}, 3, 1));
  std::vector<std::pair<int, int>> keys;
  for (const auto& [key, r] : grid) {
    keys.push_back(key);
    const int oldI = (key.first - 3) * 2 + 3, oldJ = (key.second - 1) * 3 + 1;
    EXPECT_EQ(r.Value[0], Surface(0, oldI, oldJ));
  }
  EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}, {3, 1}, {3, 2}}));
}

// However far the reference lies from the grid, the coarser grid keeps the
// points whose numbers are whole steps from it and numbers them around it,
// at once: a walk from the reference to the grid took seconds for a
// reference 30,000 numbers away and did not end for one 1e9 away.
TEST_F(GridResampleTest, CoarserKeepsTheSamePointsForAFarReference) {
  constexpr int32_t kLow = std::numeric_limits<int32_t>::min(), kHigh = std::numeric_limits<int32_t>::max();
  const std::pair<int32_t, int32_t> references[] = {
      {3, 1},          {-30000, -30000}, {-1000000000, 1}, {-1000000000, -1000000000},
      {32766, -32767}, {kLow, kHigh},    {kHigh, kLow},    {kLow + 1, 4}};
  const GridResampleFactors f{true, 2, 3};
  for (const auto& [refI, refJ] : references) {
    std::map<std::pair<int, int>, double> expected;
    for (int i = 0; i <= 4; ++i)
      for (int j = 0; j <= 6; ++j)
        if ((int64_t(i) - refI) % f.m == 0 && (int64_t(j) - refJ) % f.n == 0)
          expected[{int((int64_t(i) - refI) / f.m + refI), int((int64_t(j) - refJ) / f.n + refJ)}] = Surface(0, i, j);
    std::map<std::pair<int, int>, double> got;
    for (const auto& [key, r] : ByNumber(ResampleGrid(p, f, refI, refJ))) got[key] = r.Value[0];
    EXPECT_EQ(got, expected) << refI << "," << refJ;
  }
}

// Points far apart (typed in the grid-point dialog) cost no walk over the
// numbers between them: two lone points at the ends of the numbers a grid
// may carry beside the 5 x 7 block, coarser and finer. A walk over the
// extent took minutes for either.
TEST_F(GridResampleTest, LonePointsFarApartAreResampledAtOnce) {
  for (int32_t far : {-32767, 32765}) {
    GridPointRecord r;
    r.I = r.J = far;
    r.Value[0] = far;
    PutGridPoint(p, r);
  }
  // Around (1, 2) by 2 x 3: I 1, 3 and J 2, 5 of the block, and both lone
  // points, whole steps away.
  const auto coarser = ByNumber(ResampleGrid(p, GridResampleFactors{true, 2, 3}, 1, 2));
  EXPECT_EQ(coarser.size(), 2u * 2 + 2);
  EXPECT_EQ(coarser.at({-16383, -10921}).Value[0], -32767);
  EXPECT_EQ(coarser.at({16383, 10923}).Value[0], 32765);
  const auto finer = ByNumber(ResampleGrid(p, GridResampleFactors{false, 2, 2}, 0, 0));
  EXPECT_EQ(finer.size(), std::size_t(9 * 13 + 2));  // a lone point has no cell: itself only
  EXPECT_EQ(finer.at({-65534, -65534}).Value[0], -32767);
  EXPECT_EQ(finer.at({65530, 65530}).Value[0], 32765);
}

// The new grid comes out cell by cell in the order of the old numbers,
// whatever order the table holds the points in.
TEST_F(GridResampleTest, PointsComeOutInTheOrderOfTheirNumbers) {
  Project backwards;
  mesh_test::MeshFixture::Conditions(backwards);
  for (int32_t k = p.GridPointCount - 1; k >= 0; --k) PutGridPoint(backwards, p.GridPointTable[k]);
  ASSERT_NE(backwards.GridPointTable[0].I, p.GridPointTable[0].I);
  for (const GridResampleFactors f : {GridResampleFactors{true, 2, 3}, GridResampleFactors{false, 2, 2}}) {
    const TableArray<GridPointRecord> a = ResampleGrid(p, f, 1, 1), b = ResampleGrid(backwards, f, 1, 1);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
      EXPECT_EQ(a[k].I, b[k].I) << k;
      EXPECT_EQ(a[k].J, b[k].J) << k;
      if (k > 0 && f.coarser) {
        EXPECT_LT(std::pair(a[k - 1].I, a[k - 1].J), std::pair(a[k].I, a[k].J));
      }
    }
  }
}

TEST_F(GridResampleTest, MissingNeighboursLeaveTheirPartOfTheCellOut) {
  DeleteGridPoint(p, 1, 1);
  const auto grid = ByNumber(ResampleGrid(p, GridResampleFactors{false, 2, 2}, 0, 0));
  // No point on an edge toward (1, 1) or inside a cell with it as a corner.
  for (auto key : {std::pair{2, 1}, std::pair{1, 2}, std::pair{1, 1}, std::pair{3, 3}, std::pair{2, 2}})
    EXPECT_EQ(grid.count(key), 0u) << key.first << "," << key.second;
  EXPECT_EQ(grid.count({2, 0}), 1u);
}

// Coarser and finer alike, the walk stops as soon as it has made one point
// more than the limit, those points the first of the whole new grid; the
// count is of the whole new grid all the same.
TEST_F(GridResampleTest, WalkStopsPastTheLimit) {
  EXPECT_EQ(ResampleGrid(p, GridResampleFactors{false, 10, 10}, 0, 0, 100).size(), 101u);
  constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();
  for (const GridResampleFactors f : {GridResampleFactors{true, 2, 3}, GridResampleFactors{false, 10, 10}}) {
    SCOPED_TRACE(f.coarser ? "coarser" : "finer");
    const TableArray<GridPointRecord> whole = ResampleGrid(p, f, 0, 1, kNoLimit);
    ASSERT_EQ(whole.size(), f.coarser ? 3u * 2u : 4u * 6u * 100u + 4u * 10u + 6u * 10u + 1u);
    for (const std::size_t limit : {std::size_t(0), std::size_t(1), whole.size() - 1, whole.size(), kNoLimit}) {
      SCOPED_TRACE(limit);
      std::size_t count = 0;
      const TableArray<GridPointRecord> part = ResampleGrid(p, f, 0, 1, limit, &count);
      EXPECT_EQ(count, whole.size());
      ASSERT_EQ(part.size(), limit < whole.size() ? limit + 1 : whole.size());
      EXPECT_EQ(std::memcmp(part.data(), whole.data(), part.size() * sizeof(GridPointRecord)), 0);
    }
  }
}

}  // namespace
