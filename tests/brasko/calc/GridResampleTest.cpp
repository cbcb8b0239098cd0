// The grid at another interval: which factors an interval gives, and the
// points of the coarser or finer grid.
#include "brasko/calc/GridResample.h"

#include <gtest/gtest.h>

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

TEST_F(GridResampleTest, MissingNeighboursLeaveTheirPartOfTheCellOut) {
  DeleteGridPoint(p, 1, 1);
  const auto grid = ByNumber(ResampleGrid(p, GridResampleFactors{false, 2, 2}, 0, 0));
  // No point on an edge toward (1, 1) or inside a cell with it as a corner.
  for (auto key : {std::pair{2, 1}, std::pair{1, 2}, std::pair{1, 1}, std::pair{3, 3}, std::pair{2, 2}})
    EXPECT_EQ(grid.count(key), 0u) << key.first << "," << key.second;
  EXPECT_EQ(grid.count({2, 0}), 1u);
}

TEST_F(GridResampleTest, WalkStopsPastTheLimit) {
  EXPECT_EQ(ResampleGrid(p, GridResampleFactors{false, 10, 10}, 0, 0, 100).size(), 101u);
}

}  // namespace
