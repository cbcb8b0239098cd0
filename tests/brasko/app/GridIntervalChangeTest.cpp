// The grid-interval change: 計算 writes KH_DIST.CSV in the start folder,
// 確定 replaces the grid only from that file and keeps every point where it
// was on the site.
#include "brasko/app/GridIntervalChange.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "brasko/calc/MeshFixture.h"
#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "platform/core/Format.h"
#include "support/FileTestSupport.h"
#include "support/PlatformDoubles.h"

using namespace brasko;

namespace {

struct GridIntervalChangeTest : mesh_test::MeshFixture {
  platform_test::PlatformDoubles doubles;
  brasko_test::TempFolder folder;

  GridIntervalChangeTest() {
    p.Design.GridAxes = kAxesSurvey;
    p.Design.RefGridI = 0;
    p.Design.RefGridJ = 0;
    p.Design.RefX = 1000;
    p.Design.RefY = 2000;
    for (int i = 0; i <= 4; ++i)
      for (int j = 0; j <= 6; ++j) Point(i, j, 10.0 + i, 20.0 + j);
  }

  struct Snapshot {
    TableArray<GridPointRecord> table;
    int32_t count;
    double wI, wJ;
    int32_t refI, refJ;
  };
  Snapshot Take() const {
    return Snapshot{p.GridPointTable, p.GridPointCount, p.Design.MeshWidthI, p.Design.MeshWidthJ,
                    p.Design.RefGridI, p.Design.RefGridJ};
  }
  void ExpectUnchanged(const Snapshot& s) const {
    ASSERT_EQ(p.GridPointCount, s.count);
    for (int32_t k = 0; k < s.count; ++k) {
      EXPECT_EQ(p.GridPointTable[k].I, s.table[k].I);
      EXPECT_EQ(p.GridPointTable[k].Value[0], s.table[k].Value[0]);
      EXPECT_EQ(p.GridPointTable[k].Status, s.table[k].Status);
    }
    EXPECT_EQ(p.Design.MeshWidthI, s.wI);
    EXPECT_EQ(p.Design.MeshWidthJ, s.wJ);
    EXPECT_EQ(p.Design.RefGridI, s.refI);
  }
};

TEST_F(GridIntervalChangeTest, ShownTexts) {
  p.Design.MeshWidthI = 2.126;
  DeleteGridPoint(p, 0, 0);
  const GridIntervalShown s = GridIntervalOnShow(p);
  EXPECT_EQ(s.oldI, "2.13");
  EXPECT_EQ(s.points, "34");
  EXPECT_EQ(s.refI, "0");
  EXPECT_EQ(s.refJ, "0");
}

TEST_F(GridIntervalChangeTest, RefiningKeepsEveryPointWhereItWas) {
  std::map<std::pair<int, int>, std::pair<double, double>> site;
  for (int i = 0; i <= 4; ++i)
    for (int j = 0; j <= 6; ++j) GridToModel(p.Design, i, j, site[{i, j}].first, site[{i, j}].second);

  GridIntervalChange change(p, folder.path());
  ASSERT_EQ(change.Compute("5", "5.00", "1", "2.7"), "");  // the reference is truncated: (1, 2)
  EXPECT_EQ(change.Points(), 9 * 13);
  EXPECT_TRUE(std::filesystem::exists(folder / "KH_DIST.CSV"));
  ASSERT_EQ(change.Replace(), "");
  EXPECT_EQ(p.Design.MeshWidthI, 5.0);
  EXPECT_EQ(p.Design.RefGridI, 1);
  EXPECT_EQ(p.Design.RefGridJ, 2);
  EXPECT_EQ(p.ModifiedFlag, 1);
  for (const auto& [key, xy] : site) {
    const int ni = (key.first - 1) * 2 + 1, nj = (key.second - 2) * 2 + 2;
    GridPointRecord r;
    ASSERT_GE(GetGridPoint(p, ni, nj, r), 0) << ni << "," << nj;
    EXPECT_EQ(r.Value[0], 10.0 + key.first);
    double x, y;
    GridToModel(p.Design, ni, nj, x, y);
    EXPECT_NEAR(x, xy.first, 1e-9);
    EXPECT_NEAR(y, xy.second, 1e-9);
  }
  // Coarsening back around the same point gives every point its first numbers.
  ASSERT_EQ(change.Compute("10", "10", "1", "2"), "");
  ASSERT_EQ(change.Replace(), "");
  for (const auto& [key, xy] : site) {
    GridPointRecord r;
    ASSERT_GE(GetGridPoint(p, key.first, key.second, r), 0);
    double x, y;
    GridToModel(p.Design, key.first, key.second, x, y);
    EXPECT_NEAR(x, xy.first, 1e-9);
    EXPECT_NEAR(y, xy.second, 1e-9);
  }
}

TEST_F(GridIntervalChangeTest, RefusalsChangeNothing) {
  const Snapshot before = Take();
  struct Case {
    const char *i, *j, *ri, *rj;
  } cases[] = {{"", "5", "0", "0"},    {"5", "abc", "0", "0"}, {"5", "5", "", "0"},  {"15", "10", "0", "0"},
               {"10", "10", "0", "0"}, {"0", "10", "0", "0"},  {"0.1", "0.1", "0", "0"}};
  for (const Case& c : cases) {
    GridIntervalChange change(p, folder.path());
    EXPECT_NE(change.Compute(c.i, c.j, c.ri, c.rj), "") << c.i << "," << c.j;
    EXPECT_EQ(change.Points(), 0);
    EXPECT_EQ(change.Replace(), kGridIntervalNoResultMessage);
  }
  GridIntervalChange change(p, folder.path());
  EXPECT_EQ(change.Compute("0.1", "0.1", "0", "0"),
            "新しい格子点の数が241001点となり、上限(64200点)を超えます。計算できません。");
  EXPECT_FALSE(std::filesystem::exists(folder / "KH_DIST.CSV"));
  ExpectUnchanged(before);
}

// A result the project file cannot hold is refused by 計算, naming the field,
// before anything is written or changed: a reference number no grid point
// may carry (the file holds -32767 to 32766), new numbers beyond them, a
// reference point whose site coordinates pass the value limit, a new
// interval beyond it. A reference far below the grid used to keep 計算
// walking for minutes; every reference within the numbers computes at once.
// A finer grid beyond the table's limit is refused with the number of
// points the whole new grid would hold (the 5 x 7 points, 4 x 6 cells,
// each cell made f x g finer: (4f + 1)(6g + 1) points), not a count that
// stops one past the limit; over 2^31 too. A new interval whose factor
// passes 999,999 says the interval is too large, not that it is no
// multiple; a finer one that far moves the grid numbers past their span.
TEST_F(GridIntervalChangeTest, ResultsTheFileCannotHoldAreRefusedByCompute) {
  struct Case {
    const char *i, *j, *ri, *rj;
    double width;  // the current interval in I and J
    const char* refused;
  } cases[] = {
      {"20", "20", "-32768", "0", 10, kGridReferenceRangeMessage},
      {"20", "20", "0", "32767", 10, kGridReferenceRangeMessage},
      {"20", "20", "-1e9", "1", 10, kGridReferenceRangeMessage},
      {"20", "20", "-1e9", "-1e9", 10, kGridReferenceRangeMessage},
      {"20", "20", "-3e10", "0", 10, kGridReferenceRangeMessage},
      {"5", "5", "-32759", "0", 10, kGridNumbersRangeMessage},     // the grid's I 4 becomes 32767
      {"10", "2.5", "0", "-20000", 10, kGridNumbersRangeMessage},  // its J 0 becomes 60000
      {"2e5", "2e5", "-32767", "0", 1e5,
       "基準の格子点(I=-32767, J=0)の座標値が大きすぎます。\n基準の格子点番号を見直して下さい。"},
      {"1.2e9", "6e8", "0", "0", 6e8, "新しい格子点間隔の値が大きすぎます。"},
      // Accepted at either end of the numbers, and 30,000 below the grid.
      {"20", "20", "-32767", "-32767", 10, ""},
      {"20", "20", "32766", "32766", 10, ""},
      {"20", "20", "-30000", "-30000", 10, ""},
      {"5", "5", "-32758", "0", 10, ""},  // I 4 becomes 32766
      // What the refusal of a new interval says.
      {"0.1", "0.1", "0", "0", 10, "新しい格子点の数が241001点となり、上限(64200点)を超えます。計算できません。"},
      {"0.1", "0.2", "0", "0", 10, "新しい格子点の数が120701点となり、上限(64200点)を超えます。計算できません。"},
      {"0.25", "0.125", "0", "0", 10, "新しい格子点の数が77441点となり、上限(64200点)を超えます。計算できません。"},
      // 10,921 x 10,921 around (2, 3) spans J -32760..32766.
      {"1", "1", "2", "3", 10921,
       "新しい格子点の数が2862546995点となり、上限(64200点)を超えます。計算できません。"},
      {"1e9", "10", "0", "0", 10, "新しい格子点間隔の値が大きすぎます。"},
      {"1e9", "1e9", "0", "0", 10, "新しい格子点間隔の値が大きすぎます。"},
      {"10", "1e7", "0", "0", 10, "新しい格子点間隔の値が大きすぎます。"},  // 1,000,000 times
      {"1e-6", "10", "0", "0", 10, kGridNumbersRangeMessage},
      {"10", "9999990", "0", "0", 10, ""},  // 999,999 times: the reference's row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::Format("%s x %s around (%s, %s) from %g", c.i, c.j, c.ri, c.rj, c.width));
    p.Design.MeshWidthI = p.Design.MeshWidthJ = c.width;
    std::filesystem::remove(folder / "KH_DIST.CSV");
    const Snapshot before = Take();
    GridIntervalChange change(p, folder.path());
    EXPECT_EQ(change.Compute(c.i, c.j, c.ri, c.rj), c.refused);
    if (*c.refused) {
      EXPECT_EQ(change.Points(), 0);
      EXPECT_FALSE(std::filesystem::exists(folder / "KH_DIST.CSV"));
    } else {
      EXPECT_GT(change.Points(), 0);
    }
    ExpectUnchanged(before);
  }
}

TEST_F(GridIntervalChangeTest, ConfirmReadsOnlyAFreshCompleteFile) {
  const Snapshot before = Take();
  GridIntervalChange change(p, folder.path());
  ASSERT_EQ(change.Compute("20", "20", "0", "0"), "");
  change.Invalidate();  // a field was edited after 計算
  EXPECT_EQ(change.Replace(), kGridIntervalNoResultMessage);
  ExpectUnchanged(before);

  // A file that lost lines after it was written: the grid stays.
  ASSERT_EQ(change.Compute("20", "20", "0", "0"), "");
  std::string text = brasko_test::ReadWholeFile(folder / "KH_DIST.CSV");
  text.erase(text.rfind("\r\n", text.size() - 3) + 2);
  brasko_test::WriteWholeFile(folder / "KH_DIST.CSV", text);
  EXPECT_EQ(change.Replace(), platform::Format(kGridIntervalReadMessage, 12, 11));
  ExpectUnchanged(before);
}

}  // namespace
