// Keyed grid-point and mesh tables: search, insert-or-replace, delete, sort,
// ranges, the 64,200 limit and indexes that name no record.
#include "brasko/model/GridMeshTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "brasko/model/CombSort.h"
#include "brasko/model/Tables.h"

using namespace brasko;

namespace {

// Builds a grid point; the ground value goes into Value[1], which the tests use as a payload to
// tell records apart.
GridPointRecord Gp(int32_t I, int32_t J, int32_t status = 0, double ground = 0.0) {
  GridPointRecord r;
  r.I = I;
  r.J = J;
  r.Status = status;
  r.Value[1] = ground;
  return r;
}

// Builds a mesh keyed by (I, J, Section), with Area as its payload.
MeshRecord Mesh(int32_t I, int32_t J, int32_t section, double area = 0.0) {
  MeshRecord r;
  r.I = I;
  r.J = J;
  r.Section = section;
  r.Area = area;
  return r;
}

// The keys of the grid table in index order.
std::vector<std::pair<int32_t, int32_t>> GridOrder(const Project& p) {
  std::vector<std::pair<int32_t, int32_t>> keys;
  // Walking the index instead of the table gives key order, because table slots stay in insertion
  // order.
  for (int32_t k = 0; k < p.GridIndex.Count; ++k) {
    const GridPointRecord& r = p.GridPointTable[p.GridIndex.Position[k]];
    keys.emplace_back(r.I, r.J);
  }
  return keys;
}

// Mesh keys in index order, as (I, J, Section) tuples, so a whole order can be compared in one
// expectation.
std::vector<std::tuple<int32_t, int32_t, int32_t>> MeshOrder(const Project& p) {
  std::vector<std::tuple<int32_t, int32_t, int32_t>> keys;
  for (int32_t k = 0; k < p.MeshIndex.Count; ++k) {
    const MeshRecord& r = p.MeshGroundTable[p.MeshIndex.Position[k]];
    keys.emplace_back(r.I, r.J, r.Section);
  }
  return keys;
}

using Keys = std::vector<std::pair<int32_t, int32_t>>;

}  // namespace

// ---- Search, put, delete ----------------------------------------------------

TEST(GridPoints, FirstPutIntoAnEmptyTable) {
  // A fresh Project has no points: both lookups miss with -1, and GetGridPoint leaves its output
  // record as it was.
  Project p;
  EXPECT_EQ(FindGridPoint(p, 5, 7), -1);
  GridPointRecord out = Gp(0, 0, 0, 42.0);
  EXPECT_EQ(GetGridPoint(p, 5, 7, out), -1);
  EXPECT_EQ(out.Value[1], 42.0);  // untouched
  // PutGridPoint returns 1 for a new record, 2 for a replacement and -1 when it refuses.
  EXPECT_EQ(PutGridPoint(p, Gp(5, 7, 0, 1.5)), 1);
  EXPECT_EQ(p.GridPointCount, 1);
  EXPECT_EQ(p.GridIndex.Count, 1);
  EXPECT_EQ(p.GridIndex.Position[0], 0);
  EXPECT_EQ(FindGridPoint(p, 5, 7), 0);
}

TEST(GridPoints, PutsKeepTheIndexInKeyOrderWhileSlotsKeepInsertionOrder) {
  Project p;
  EXPECT_EQ(PutGridPoint(p, Gp(5, 7)), 1);
  EXPECT_EQ(PutGridPoint(p, Gp(4, 9)), 1);
  EXPECT_EQ(PutGridPoint(p, Gp(5, 3)), 1);
  EXPECT_EQ(GridOrder(p), (Keys{{4, 9}, {5, 3}, {5, 7}}));
  EXPECT_EQ(p.GridPointTable[2].J, 3);  // slots never move
  EXPECT_EQ(p.GridIndex.Position[0], 1);
  EXPECT_EQ(p.GridIndex.Position[1], 2);
  EXPECT_EQ(p.GridIndex.Position[2], 0);
}

// 120 distinct keys, shuffled with a fixed seed so a failure repeats; every put must add a new
// record, and the index must match std::sort of the pairs.
TEST(GridPoints, RandomPutsMatchASortedIndexAndFindEveryKey) {
  std::vector<std::pair<int32_t, int32_t>> keys;
  for (int32_t i = -6; i < 6; ++i)
    for (int32_t j = -5; j < 5; ++j) keys.emplace_back(i * 3, j * 7);
  std::mt19937 rng(12345);
  std::shuffle(keys.begin(), keys.end(), rng);

  Project p;
  for (auto [i, j] : keys) ASSERT_EQ(PutGridPoint(p, Gp(i, j, 0, i * 100.0 + j)), 1);
  Keys sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(GridOrder(p), sorted);
  for (auto [i, j] : keys) {
    GridPointRecord out;
    const int32_t slot = GetGridPoint(p, i, j, out);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(out.Value[1], i * 100.0 + j);
    // FindGridPoint returns an index position and GetGridPoint a table slot; the index entry at
    // that position must name the same slot.
    EXPECT_EQ(p.GridIndex.Position[FindGridPoint(p, i, j)], slot);
  }
}

// A miss returns -1 - (the last position probed): the insertion position or
// the one before it.
TEST(GridPoints, MissesReturnMinusOneMinusTheLastProbe) {
  Project p;
  for (int32_t k : {1, 3, 5}) PutGridPoint(p, Gp(k, k));
  struct Case { int32_t I, J, result; };
  const Case cases[] = {
      {0, 0, -1},  // before the first: probe 0
      {2, 2, -2},  // between 1 and 3: probe 1, the insertion position
      {3, 4, -3},  // after (3,3): probe 2, the insertion position
      {4, 4, -3},
      {6, 6, -3},  // after the last: probe 2, one before the insertion position
      {1, 1, 0}, {3, 3, 1}, {5, 5, 2},
  };
  // A hit returns the index position itself, 0 to 2, and every miss is negative, so a caller tests
  // the sign first.
  for (const Case& c : cases) EXPECT_EQ(FindGridPoint(p, c.I, c.J), c.result) << c.I << "," << c.J;

  // Puts that follow each kind of miss, before the first key, in between and after the last, must
  // still leave the index in key order.
  PutGridPoint(p, Gp(6, 6));  // inserted after the probe
  PutGridPoint(p, Gp(0, 0));
  PutGridPoint(p, Gp(4, 4));
  EXPECT_EQ(GridOrder(p), (Keys{{0, 0}, {1, 1}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}));
}

// Deleting only sets Status to kDeletedGridPoint: the record keeps its slot and index entry, so
// the counts stay and FindGridPoint still hits while GetGridPoint misses.
TEST(GridPoints, DeletedPointKeepsItsSlotAndIsRevivedByAPut) {
  Project p;
  PutGridPoint(p, Gp(1, 1, 0, 10.0));
  PutGridPoint(p, Gp(2, 2, 0, 20.0));
  // DeleteGridPoint returns 0 when the key is absent, and 1 when it is found, whether or not it
  // was already deleted.
  EXPECT_EQ(DeleteGridPoint(p, 7, 7), 0);
  EXPECT_EQ(DeleteGridPoint(p, 2, 2), 1);
  EXPECT_EQ(DeleteGridPoint(p, 2, 2), 1);  // already deleted: still 1
  EXPECT_EQ(p.GridPointTable[1].Status, kDeletedGridPoint);
  EXPECT_EQ(p.GridPointCount, 2);
  EXPECT_EQ(FindGridPoint(p, 2, 2), 1);  // the index entry stays
  GridPointRecord out;
  EXPECT_EQ(GetGridPoint(p, 2, 2, out), -1);

  // Replacing a record replaces its Status too, whichever way it goes.
  EXPECT_EQ(PutGridPoint(p, Gp(1, 1, kDeletedGridPoint, 11.0)), 2);
  EXPECT_EQ(GetGridPoint(p, 1, 1, out), -1);
  // A put with a live Status revives the deleted (2,2) in its own slot 1, with the new payload.
  EXPECT_EQ(PutGridPoint(p, Gp(2, 2, 0, 22.0)), 2);
  EXPECT_EQ(GetGridPoint(p, 2, 2, out), 1);
  EXPECT_EQ(out.Value[1], 22.0);
  EXPECT_EQ(p.GridPointCount, 2);
  EXPECT_EQ(p.GridIndex.Count, 2);
  // The slot alone answers as GetGridPoint does.
  EXPECT_EQ(LiveGridPointSlot(p, 1, 1), -1);  // deleted
  EXPECT_EQ(LiveGridPointSlot(p, 2, 2), 1);
  EXPECT_EQ(LiveGridPointSlot(p, 7, 7), -1);  // absent
}

// Records placed by hand with an identity index stand for data loaded unsorted; SortGridIndex must
// reorder only the positions so that binary search works again.
TEST(GridPoints, SortRepairsAnIndexFilledOutOfOrder) {
  Project p;
  std::mt19937 rng(7);
  std::vector<int32_t> order(500);
  for (int32_t k = 0; k < 500; ++k) order[k] = k;
  std::shuffle(order.begin(), order.end(), rng);
  // Records written straight into the table with the index in slot order.
  for (int32_t s = 0; s < 500; ++s) {
    p.GridPointTable[s] = Gp(order[s] / 20, order[s] % 20);
    p.GridIndex.Position[s] = s;
  }
  p.GridPointCount = p.GridIndex.Count = 500;
  EXPECT_EQ(SortGridIndex(p), 0);
  Keys keys = GridOrder(p);
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  // (13, 7) is 13 * 20 + 7 = 267, one of the values 0 to 499 that were all placed.
  EXPECT_EQ(FindGridPoint(p, 13, 7) >= 0, true);
  EXPECT_EQ(p.GridPointTable[p.GridIndex.Position[FindGridPoint(p, 13, 7)]].J, 7);
}

// ---- The 64,200 limit and growth ----------------------------------------------

TEST(GridPoints, GrowsBy1024AndRefusesThe64201stPointWithoutChange) {
  // Capacity stands at 4096 after 4096 puts, rises by 1024 to 5120 on the next put, and its last
  // step is cut to kMaxIndexedRecords, 64,200.
  Project p;
  int32_t k = 0;
  // Keys k / 300 and k % 300 are distinct and ascending, so each put goes to the end of the index.
  for (; k < 4096; ++k) ASSERT_EQ(PutGridPoint(p, Gp(k / 300, k % 300)), 1);
  EXPECT_EQ(p.GridPointCapacity, 4096);
  ASSERT_EQ(PutGridPoint(p, Gp(k / 300, k % 300)), 1);
  ++k;
  EXPECT_EQ(p.GridPointCapacity, 5120);
  EXPECT_EQ(p.GridPointTable.size(), 5120u);
  for (; k < kMaxIndexedRecords; ++k) ASSERT_EQ(PutGridPoint(p, Gp(k / 300, k % 300)), 1) << k;
  EXPECT_EQ(p.GridPointCount, 64200);
  EXPECT_EQ(p.GridPointCapacity, 64200);  // the last step stops at the limit
  EXPECT_EQ(p.GridPointTable.size(), 64200u);

  // Comparing a copy of every position proves that the refused put touched none of them.
  const TableArray<int32_t> indexBefore = p.GridIndex.Position;
  // (-1,-1) would sort first and shift the whole index, yet the put returns -1 and changes
  // nothing.
  EXPECT_EQ(PutGridPoint(p, Gp(-1, -1)), -1);
  EXPECT_EQ(p.GridPointCount, 64200);
  EXPECT_EQ(p.GridIndex.Count, 64200);
  EXPECT_EQ(p.GridIndex.Position, indexBefore);
  EXPECT_LT(FindGridPoint(p, -1, -1), 0);
  // A full table still replaces existing points.
  EXPECT_EQ(PutGridPoint(p, Gp(0, 5, 0, 3.0)), 2);
}

// AppendMesh adds records without keeping the index sorted, hence SortMeshIndex; the three mesh
// tables grow together to the same capacity.
TEST(Meshes, AppendAndPutStopAt64200ButAFreeRecordCanStillBeReused) {
  Project p;
  for (int32_t k = 0; k < kMaxIndexedRecords; ++k) ASSERT_EQ(AppendMesh(p, Mesh(k / 300, k % 300, 0)), 1);
  EXPECT_EQ(SortMeshIndex(p), 0);
  EXPECT_EQ(p.MeshCapacity, 64200);
  for (auto* t : {&p.MeshGroundTable, &p.MeshConvertedTable, &p.MeshAfterHaulTable})
    EXPECT_EQ(t->size(), 64200u);
  // Once 64,200 records exist, both ways of adding a new key are refused.
  EXPECT_EQ(AppendMesh(p, Mesh(999, 0, 0)), -1);
  EXPECT_EQ(PutMesh(p, Mesh(999, 0, 0)), -1);
  EXPECT_EQ(p.MeshCount, 64200);
  EXPECT_EQ(p.MeshIndex.Count, 64200);

  // A Section of -999 marks a free record; PutMesh reuses it even in a full table, so slot 10
  // takes the new key and its index entry sits at the new key's position.
  p.MeshGroundTable[10].Section = -999;
  EXPECT_EQ(PutMesh(p, Mesh(999, 0, 0, 5.0)), 2);
  EXPECT_EQ(p.MeshGroundTable[10].Area, 5.0);
  EXPECT_EQ(p.MeshIndex.Position[FindMesh(p, 999, 0, 0)], 10);
}

// ---- Ranges ---------------------------------------------------------------

TEST(GridPoints, RangeCoversLivePointsOnly) {
  struct Case {
    const char* name;
    TableArray<GridPointRecord> points;
    int32_t result, maxI, minI, maxJ, minJ;
  };
  const std::vector<Case> cases = {
      {"empty", {}, -1, 1, -1, 1, -1},
      {"only deleted", {Gp(3, 4, kDeletedGridPoint), Gp(8, 9, kDeletedGridPoint)}, -1, 1, -1, 1, -1},
      {"one point", {Gp(-3, 12)}, 0, -3, -3, 12, 12},
      {"deleted skipped", {Gp(2, 2), Gp(50, -50, kDeletedGridPoint), Gp(5, -1)}, 0, 5, 2, 2, -1},
      // Grid numbers far beyond +-9999 still give their own extremes.
      {"large numbers", {Gp(20000, -15000), Gp(-12000, 30000)}, 0, 20000, -12000, 30000, -15000},
      {"all below -9999", {Gp(-20000, -20000), Gp(-10001, -30000)}, 0, -10001, -20000, -20000, -30000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Project p;
    for (const auto& r : c.points) PutGridPoint(p, r);
    // 77 is a filler that shows whether each output was written.
    int32_t maxI = 77, minI = 77, maxJ = 77, minJ = 77;
    EXPECT_EQ(GridPointRange(p, maxI, minI, maxJ, minJ), c.result);
    // AnyLiveGridPoint must agree with a zero result from GridPointRange.
    EXPECT_EQ(AnyLiveGridPoint(p), c.result == 0);
    EXPECT_EQ(maxI, c.maxI);
    EXPECT_EQ(minI, c.minI);
    EXPECT_EQ(maxJ, c.maxJ);
    EXPECT_EQ(minJ, c.minJ);
  }
}

// The free record at (90,90) has Section -999 and is skipped, though it would otherwise set both
// maxima.
TEST(Meshes, RangeBySectionSkipsFreeRecords) {
  Project p;
  PutMesh(p, Mesh(1, 2, 1));
  PutMesh(p, Mesh(4, -3, 3));
  PutMesh(p, Mesh(6, 5, 3));
  PutMesh(p, Mesh(90, 90, -999));
  PutMesh(p, Mesh(-20000, 7, 2));
  struct Case { int32_t section, result, maxI, minI, maxJ, minJ; };
  const Case cases[] = {
      {0, 0, 6, -20000, 7, -3},   // all sections
      {-1, 0, 6, -20000, 7, -3},  // 0 or less: all
      {3, 0, 6, 4, 5, -3},
      {1, 0, 1, 1, 2, 2},
      {5, -1, 77, 77, 77, 77},  // none: outputs untouched
  };
  // Unlike GridPointRange, a miss here leaves all four outputs at 77.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    int32_t maxI = 77, minI = 77, maxJ = 77, minJ = 77;
    EXPECT_EQ(MeshRange(p, c.section, maxI, minI, maxJ, minJ), c.result);
    EXPECT_EQ(maxI, c.maxI);
    EXPECT_EQ(minI, c.minI);
    EXPECT_EQ(maxJ, c.maxJ);
    EXPECT_EQ(minJ, c.minJ);
  }
}

// ---- Meshes by key ---------------------------------------------------------

TEST(Meshes, FindBySectionOrByCell) {
  // Meshes sort by I, then J, then Section, so the two records of cell (2,2) sit next to each
  // other.
  Project p;
  PutMesh(p, Mesh(2, 2, 1, 21.0));
  PutMesh(p, Mesh(2, 2, 3, 23.0));
  PutMesh(p, Mesh(1, 5, 0, 15.0));
  PutMesh(p, Mesh(2, 1, 2, 12.0));
  auto area = [&](int32_t pos) { return p.MeshGroundTable[p.MeshIndex.Position[pos]].Area; };
  ASSERT_GE(FindMesh(p, 2, 2, 3), 0);
  EXPECT_EQ(area(FindMesh(p, 2, 2, 3)), 23.0);
  EXPECT_EQ(area(FindMesh(p, 2, 2, 1)), 21.0);
  EXPECT_LT(FindMesh(p, 2, 2, 2), 0);
  // A section of -1 matches any section of the cell and gives the same position as FindMeshByCell;
  // only the cell of the record found is checked, not which of the two it is.
  const int32_t anySection = FindMesh(p, 2, 2, -1);
  ASSERT_GE(anySection, 0);
  EXPECT_EQ(anySection, FindMeshByCell(p, 2, 2));
  EXPECT_EQ(p.MeshGroundTable[p.MeshIndex.Position[anySection]].I, 2);
  EXPECT_EQ(p.MeshGroundTable[p.MeshIndex.Position[anySection]].J, 2);
  EXPECT_LT(FindMeshByCell(p, 3, 3), 0);
  EXPECT_EQ(MeshOrder(p), (std::vector<std::tuple<int32_t, int32_t, int32_t>>{
                              {1, 5, 0}, {2, 1, 2}, {2, 2, 1}, {2, 2, 3}}));
}

// PutMesh tries, in turn, a record with the same key, a free record within the count, and a new
// slot; it returns 2 for the first two and 1 for the last.
TEST(Meshes, PutReplacesTheSameKeyThenReusesAFreeRecordThenInserts) {
  Project p;
  EXPECT_EQ(PutMesh(p, Mesh(3, 3, 0, 1.0)), 1);
  EXPECT_EQ(PutMesh(p, Mesh(1, 1, 0, 2.0)), 1);
  EXPECT_EQ(PutMesh(p, Mesh(2, 2, 0, 3.0)), 1);
  EXPECT_EQ(PutMesh(p, Mesh(1, 1, 0, 4.0)), 2);  // same key
  EXPECT_EQ(p.MeshGroundTable[1].Area, 4.0);
  EXPECT_EQ(p.MeshCount, 3);

  // Slot 0 is freed by hand while its index entry stays; the next put reuses the slot and its
  // entry moves to where (0,9,0) sorts, first.
  p.MeshGroundTable[0].Section = -999;  // (3,3) freed
  EXPECT_EQ(PutMesh(p, Mesh(0, 9, 0, 5.0)), 2);
  EXPECT_EQ(p.MeshCount, 3);
  EXPECT_EQ(p.MeshGroundTable[0].Area, 5.0);
  EXPECT_EQ(MeshOrder(p), (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{0, 9, 0}, {1, 1, 0}, {2, 2, 0}}));
  EXPECT_EQ(p.MeshIndex.Position[FindMesh(p, 0, 9, 0)], 0);

  // With no free record left, the new key goes into slot 3, the one after the count.
  EXPECT_EQ(PutMesh(p, Mesh(1, 2, 4, 6.0)), 1);  // no free record left
  EXPECT_EQ(p.MeshCount, 4);
  EXPECT_EQ(p.MeshIndex.Position[FindMesh(p, 1, 2, 4)], 3);
}

// A free record left beyond the count (the table was cleared) is not in the
// index; reusing it would lose the new record.
TEST(Meshes, PutNeverReusesAFreeRecordBeyondTheCount) {
  // Slot 5 lies beyond MeshCount 2 and has no index entry, so marking it free must not attract the
  // next put; the record goes to slot 2.
  Project p;
  PutMesh(p, Mesh(1, 1, 0));
  PutMesh(p, Mesh(2, 2, 0));
  p.MeshGroundTable[5].Section = -999;
  EXPECT_EQ(PutMesh(p, Mesh(3, 3, 0, 7.0)), 1);
  EXPECT_EQ(p.MeshCount, 3);
  EXPECT_EQ(p.MeshGroundTable[2].Area, 7.0);
  EXPECT_EQ(p.MeshIndex.Position[FindMesh(p, 3, 3, 0)], 2);
}

// AppendMesh also takes a Section of -1, which sorts before 0 within cell (1,9).
TEST(Meshes, AppendLeavesTheIndexUnsortedUntilSorted) {
  Project p;
  const std::vector<std::tuple<int32_t, int32_t, int32_t>> keys = {
      {5, 1, 2}, {1, 9, 0}, {5, 1, 1}, {3, 3, 3}, {1, 9, -1}};
  for (auto [i, j, s] : keys) EXPECT_EQ(AppendMesh(p, Mesh(i, j, s)), 1);
  EXPECT_EQ(MeshOrder(p), keys);  // slot order
  EXPECT_EQ(SortMeshIndex(p), 0);
  auto sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(MeshOrder(p), sorted);
  // (5,1,1) was the third append, so its slot is 2 wherever sorting moved its index entry.
  EXPECT_EQ(p.MeshIndex.Position[FindMesh(p, 5, 1, 1)], 2);
}

// ---- Comb sort -----------------------------------------------------------------

TEST(CombSort, GapRule) {
  // Each case fixes the next gap: the gap divided by 1.3 and truncated, at least 1, with 9 and 10
  // turned into 11; for example 100 / 1.3 = 76.9 gives 76.
  struct Case { int32_t gap, next; };
  const Case cases[] = {{13, 11}, {11, 8}, {8, 6}, {6, 4}, {4, 3}, {3, 2}, {2, 1}, {1, 1}, {0, 1},
                        {12, 11},  // 9 becomes 11
                        {14, 11},  // 10 becomes 11
                        {26, 20}, {39, 30}, {100, 76}, {64200, 49384}};
  for (const Case& c : cases) EXPECT_EQ(NextCombGap(c.gap), c.next) << c.gap;

  std::vector<int32_t> gaps;
  // Starting from 13, the sequence must reach 1 in seven steps and stop there.
  for (int32_t gap = 13; gaps.empty() || gaps.back() != 1;) gaps.push_back(gap = NextCombGap(gap));
  EXPECT_EQ(gaps, (std::vector<int32_t>{11, 8, 6, 4, 3, 2, 1}));
}

// The comparator logs the gap whenever a pass starts at index 0; CombSort keeps making gap-1
// passes until one of them exchanges nothing.
TEST(CombSort, PassesRunUntilAGapOnePassMakesNoExchange) {
  // 13 entries in reverse order: record each pass's gap.
  std::vector<int32_t> v = {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  std::vector<int32_t> gapsSeen;
  int32_t lastA = -1;
  CombSort(
      int32_t(v.size()),
      [&](int32_t a, int32_t b) {
        // b - a is the current gap, since each comparison pairs indexes one gap apart.
        if (a == 0) gapsSeen.push_back(b - a);
        lastA = a;
        // Returning true asks CombSort to exchange a and b.
        return v[a] > v[b];
      },
      [&](int32_t a, int32_t b) { std::swap(v[a], v[b]); });
  EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
  ASSERT_GE(gapsSeen.size(), 8u);
  EXPECT_EQ(std::vector<int32_t>(gapsSeen.begin(), gapsSeen.begin() + 7),
            (std::vector<int32_t>{11, 8, 6, 4, 3, 2, 1}));
  for (std::size_t k = 7; k < gapsSeen.size(); ++k) EXPECT_EQ(gapsSeen[k], 1);
  EXPECT_EQ(lastA, 11);  // the last pass compared up to count - gap - 1
}

// ---- Indexes that name no record --------------------------------------------------

TEST(GridPoints, IndexThatNamesNoRecordIsRefused) {
  // Each case damages a copy of a good five-point project in one way; the check must report it,
  // and SortGridIndex must throw std::out_of_range without changing any position.
  Project p;
  for (int32_t k = 0; k < 5; ++k) PutGridPoint(p, Gp(k, k));
  EXPECT_TRUE(GridIndexIsConsistent(p));

  struct Case {
    const char* name;
    void (*damage)(Project&);
  };
  const Case cases[] = {
      {"slot beyond the table", [](Project& q) { q.GridIndex.Position[2] = 999999; }},
      {"negative slot", [](Project& q) { q.GridIndex.Position[0] = -4; }},
      {"slot beyond the count", [](Project& q) { q.GridIndex.Position[4] = 5; }},
      {"index count above the table count", [](Project& q) { q.GridIndex.Count = 6; }},
      {"negative index count", [](Project& q) { q.GridIndex.Count = -3; }},
      {"table count beyond its array", [](Project& q) { q.GridPointCount = q.GridIndex.Count = 10000; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Project q = p;
    c.damage(q);
    EXPECT_FALSE(GridIndexIsConsistent(q));
    const TableArray<int32_t> before = q.GridIndex.Position;
    EXPECT_THROW(SortGridIndex(q), std::out_of_range);
    EXPECT_EQ(q.GridIndex.Position, before);
  }
  // A search that meets a bad entry stops there instead of reading past the table.
  Project q = p;
  q.GridIndex.Position[2] = 999999;  // the first probe of five entries
  // With five entries the first binary-search probe is position 2, so the bad entry is met at once
  // and both the search and the put throw.
  EXPECT_THROW(FindGridPoint(q, 1, 1), std::out_of_range);
  EXPECT_THROW(PutGridPoint(q, Gp(9, 9)), std::out_of_range);
  // The throwing put leaves both counts at five.
  EXPECT_EQ(q.GridPointCount, 5);
  EXPECT_EQ(q.GridIndex.Count, 5);

  Project dup = p;
  // Two index entries naming the same slot leave one slot unindexed, which also counts as
  // inconsistent.
  dup.GridIndex.Position[1] = dup.GridIndex.Position[3];
  EXPECT_FALSE(GridIndexIsConsistent(dup));
}

// The mesh index is checked like the grid index: a position past the table, or an index count
// below MeshCount, is inconsistent, and sort, put and append throw out_of_range.
TEST(Meshes, IndexThatNamesNoRecordIsRefused) {
  Project p;
  for (int32_t k = 0; k < 4; ++k) PutMesh(p, Mesh(k, 0, 0));
  EXPECT_TRUE(MeshIndexIsConsistent(p));

  Project q = p;
  q.MeshIndex.Position[0] = 70000;
  EXPECT_FALSE(MeshIndexIsConsistent(q));
  EXPECT_THROW(SortMeshIndex(q), std::out_of_range);
  EXPECT_THROW(PutMesh(q, Mesh(0, 0, 0)), std::out_of_range);

  Project r = p;
  r.MeshIndex.Count = 3;  // the index lost an entry
  EXPECT_FALSE(MeshIndexIsConsistent(r));
  EXPECT_THROW(AppendMesh(r, Mesh(9, 9, 0)), std::out_of_range);
  // The refused append leaves MeshCount at four.
  EXPECT_EQ(r.MeshCount, 4);
}
