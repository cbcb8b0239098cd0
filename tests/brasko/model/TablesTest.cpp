// Allocation, growth and the slot-addressed tables: blocks, hauls, carry-in,
// carry-out and accumulation blocks, sections.
#include "brasko/model/Tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "brasko/model/GridMeshTables.h"

using namespace brasko;

namespace {

// One growable table seen from outside: how to append to it and what to read.
struct TableView {
  // The name is passed to SCOPED_TRACE, so a failing check inside a loop over all tables reports
  // which table it was.
  const char* name;
  int32_t start;  // capacity on allocation
  int32_t step;   // growth when full
  // The result is whatever the table's own put or append function returns. The growth test only
  // requires it to be non-negative, and the reallocation test ignores it.
  std::function<int32_t(Project&, int32_t k)> append;  // appends the k-th record; true result
  // Count and capacity read the project's own counter fields. The tests compare them with start
  // before growth and with start + step after one append past a full table.
  std::function<int32_t(const Project&)> count;
  std::function<int32_t(const Project&)> capacity;
  // Gives one size per parallel stage array of the table, such as ground, converted and
  // after-haul, so one check can prove that all stages of a table have the same length.
  std::function<std::vector<std::size_t>(const Project&)> arraySizes;
  // Each check reads only the first stage array, at the field the matching record builder stamped
  // with k.
  std::function<bool(const Project&, int32_t k)> holds;  // slot k holds the k-th record
};

// The views come in a fixed order: grid points, meshes, blocks, the four haul tables, then
// carry-in, carry-out and accumulation. The fresh-project test pairs this order with its own list
// of start capacities, so a new entry belongs in both places.
std::vector<TableView> AllTables() {
  // Spreads k over I = k / 100 and J = k % 100, so each k below 10000 gets its own (I, J) pair.
  // For example, k = 4097 gives I = 40 and J = 97. Value[1] carries k itself for the holds check.
  auto gp = [](int32_t k) {
    GridPointRecord r;
    r.I = k / 100;
    r.J = k % 100;
    r.Value[1] = k;
    return r;
  };
  // Builds meshes the same way as grid points, with Area carrying k.
  auto mesh = [](int32_t k) {
    MeshRecord r;
    r.I = k / 100;
    r.J = k % 100;
    r.Area = k;
    return r;
  };
  // The grid-point and mesh entries copy their builders into the lambdas with [=]. Every
  // slot-addressed put is called with index -1, which appends.
  return {
      {"grid points", 4096, 1024, [=](Project& p, int32_t k) { return PutGridPoint(p, gp(k)); },
       [](const Project& p) { return p.GridPointCount; }, [](const Project& p) { return p.GridPointCapacity; },
       [](const Project& p) { return std::vector<std::size_t>{p.GridPointTable.size()}; },
       [](const Project& p, int32_t k) { return p.GridPointTable[k].Value[1] == k; }},
      {"meshes", 4096, 1024, [=](Project& p, int32_t k) { return AppendMesh(p, mesh(k)); },
       [](const Project& p) { return p.MeshCount; }, [](const Project& p) { return p.MeshCapacity; },
       [](const Project& p) {
         // Meshes have three stage arrays and no remaining stage.
         return std::vector<std::size_t>{p.MeshGroundTable.size(), p.MeshConvertedTable.size(),
                                         p.MeshAfterHaulTable.size()};
       },
       [](const Project& p, int32_t k) { return p.MeshGroundTable[k].Area == k; }},
      {"blocks", 1024, 64,
       [](Project& p, int32_t k) {
         // BlockNumber carries k, so holds can find the record in the ground stage.
         BlockRecord r;
         r.BlockNumber = k;
         return PutBlock(p, -1, r);
       },
       [](const Project& p) { return p.BlockCount; }, [](const Project& p) { return p.BlockCapacity; },
       [](const Project& p) {
         // Blocks grow four stage arrays together, one more than meshes.
         return std::vector<std::size_t>{p.BlockGroundTable.size(), p.BlockConvertedTable.size(),
                                         p.BlockAfterHaulTable.size(), p.BlockRemainingTable.size()};
       },
       [](const Project& p, int32_t k) { return p.BlockGroundTable[k].BlockNumber == k; }},
      {"mesh inner haul", 1024, 64,
       [](Project& p, int32_t k) {
         // Volume is the tag for both inner-haul tables and for both automatic and manual hauls.
         MeshInnerHaulRecord r;
         r.Volume = k;
         return PutMeshInnerHaul(p, -1, r);
       },
       [](const Project& p) { return p.MeshInnerHaulCount; },
       [](const Project& p) { return p.MeshInnerHaulCapacity; },
       [](const Project& p) { return std::vector<std::size_t>{p.MeshInnerHaulTable.size()}; },
       [](const Project& p, int32_t k) { return p.MeshInnerHaulTable[k].Volume == k; }},
      {"block inner haul", 256, 64,
       [](Project& p, int32_t k) {
         BlockInnerHaulRecord r;
         r.Volume = k;
         return PutBlockInnerHaul(p, -1, r);
       },
       [](const Project& p) { return p.BlockInnerHaulCount; },
       [](const Project& p) { return p.BlockInnerHaulCapacity; },
       [](const Project& p) { return std::vector<std::size_t>{p.BlockInnerHaulTable.size()}; },
       [](const Project& p, int32_t k) { return p.BlockInnerHaulTable[k].Volume == k; }},
      {"manual haul", 256, 64,
       [](Project& p, int32_t k) {
         ManualHaulRecord r;
         r.Volume = k;
         return PutManualHaul(p, -1, r);
       },
       [](const Project& p) { return p.ManualHaulCount; }, [](const Project& p) { return p.ManualHaulCapacity; },
       [](const Project& p) { return std::vector<std::size_t>{p.ManualHaulTable.size()}; },
       [](const Project& p, int32_t k) { return p.ManualHaulTable[k].Volume == k; }},
      {"automatic haul", 256, 64,
       [](Project& p, int32_t k) {
         AutoHaulRecord r;
         r.Volume = k;
         return PutAutoHaul(p, -1, r);
       },
       [](const Project& p) { return p.AutoHaulCount; }, [](const Project& p) { return p.AutoHaulCapacity; },
       [](const Project& p) { return std::vector<std::size_t>{p.AutoHaulTable.size()}; },
       [](const Project& p, int32_t k) { return p.AutoHaulTable[k].Volume == k; }},
      {"carry-in", 64, 64,
       [](Project& p, int32_t k) {
         // Carry-in and carry-out each have a main table and a remaining twin, and both must grow
         // together.
         CarryBlockRecord r;
         r.Volume = k;
         return PutCarryInBlock(p, -1, r);
       },
       [](const Project& p) { return p.CarryInCount; }, [](const Project& p) { return p.CarryInCapacity; },
       [](const Project& p) {
         return std::vector<std::size_t>{p.CarryInTable.size(), p.CarryInRemainingTable.size()};
       },
       [](const Project& p, int32_t k) { return p.CarryInTable[k].Volume == k; }},
      {"carry-out", 64, 64,
       [](Project& p, int32_t k) {
         CarryBlockRecord r;
         r.Volume = k;
         return PutCarryOutBlock(p, -1, r);
       },
       [](const Project& p) { return p.CarryOutCount; }, [](const Project& p) { return p.CarryOutCapacity; },
       [](const Project& p) {
         return std::vector<std::size_t>{p.CarryOutTable.size(), p.CarryOutRemainingTable.size()};
       },
       [](const Project& p, int32_t k) { return p.CarryOutTable[k].Volume == k; }},
      {"accumulation", 64, 64,
       [](Project& p, int32_t k) {
         // Accumulation records are tagged through InitialTotal.
         AccumulationBlockRecord r;
         r.InitialTotal = k;
         return PutAccumulationBlock(p, -1, r);
       },
       [](const Project& p) { return p.AccumulationCount; },
       [](const Project& p) { return p.AccumulationCapacity; },
       [](const Project& p) {
         return std::vector<std::size_t>{p.AccumulationTable.size(), p.AccumulationRemainingTable.size()};
       },
       [](const Project& p, int32_t k) { return p.AccumulationTable[k].InitialTotal == k; }},
  };
}

// Checks the state that both a new Project and AllocateProjectTables must leave: every table is
// empty and at its start capacity, and every stage array is already sized to that capacity rather
// than to the count.
void ExpectEmptyAtStart(const Project& p) {
  for (const TableView& t : AllTables()) {
    SCOPED_TRACE(t.name);
    EXPECT_EQ(t.count(p), 0);
    EXPECT_EQ(t.capacity(p), t.start);
    for (std::size_t size : t.arraySizes(p)) EXPECT_EQ(size, std::size_t(t.start));
  }
  // The grid and mesh indexes start empty, but their Position arrays are sized to
  // kMaxIndexedRecords up front instead of growing with the tables.
  EXPECT_EQ(p.GridIndex.Count, 0);
  EXPECT_EQ(p.MeshIndex.Count, 0);
  EXPECT_EQ(p.GridIndex.Position.size(), std::size_t(kMaxIndexedRecords));
  EXPECT_EQ(p.MeshIndex.Position.size(), std::size_t(kMaxIndexedRecords));
}

}  // namespace

// ---- Allocation and growth ---------------------------------------------------

TEST(ProjectTables, FreshProjectHasEveryTableEmptyAtItsStartCapacity) {
  Project p;
  // The list follows AllTables: 4096 for grid points and meshes, 1024 for blocks and mesh inner
  // hauls, 256 for the other three haul tables, and 64 for the carry and accumulation tables.
  const std::vector<int32_t> expected = {4096, 4096, 1024, 1024, 256, 256, 256, 64, 64, 64};
  const auto tables = AllTables();
  // Stops the test before the loop would index past one list if an entry is added to only one of
  // the two.
  ASSERT_EQ(tables.size(), expected.size());
  for (std::size_t i = 0; i < tables.size(); ++i) EXPECT_EQ(tables[i].start, expected[i]) << tables[i].name;
  ExpectEmptyAtStart(p);

  // Each detour matrix is 120 by 120, and every row is checked so that none was left unsized.
  ASSERT_EQ(p.DetourDistance.size(), 120u);
  ASSERT_EQ(p.DetourHopCount.size(), 120u);
  ASSERT_EQ(p.DetourPath.size(), 120u);
  for (int i = 0; i < 120; ++i) {
    ASSERT_EQ(p.DetourDistance[i].size(), 120u);
    ASSERT_EQ(p.DetourHopCount[i].size(), 120u);
    ASSERT_EQ(p.DetourPath[i].size(), 120u);
  }
  // By default layer 0 is selected and only switch 0 is on.
  EXPECT_EQ(p.HaulLayerSelect, 0);
  EXPECT_EQ(p.HaulLayerSwitches[0], 1);
  for (int k = 1; k < kHaulLayerCount; ++k) EXPECT_EQ(p.HaulLayerSwitches[k], 0);
  EXPECT_EQ(p.HaulDistributionMethod, 0);
}

TEST(ProjectTables, ReallocationEmptiesTablesAndPlanRegionKeepsListsAndLayers) {
  Project p;
  for (const TableView& t : AllTables())
    for (int32_t k = 0; k < t.start + 3; ++k) t.append(p, k);
  // The entry is an aggregate in the order SectionNumber, X, Y. These assignments give sections,
  // frames, statuses, detours, layers and design values non-default values, so the test can tell
  // which of them survive reallocation.
  p.SectionTable[0] = {4, 1.5, 2.5};
  p.SectionCount = 1;
  p.FrameCount = 2;
  p.ObstaclePoints.Status[7] = 8;
  p.PlanBoundaryLines.Status[3] = 4;
  p.PlanRegionPoints.Count = 5;
  p.DetourDistance[3][4] = 12.5;
  p.DetourHopCount[3][4] = 2;
  p.DetourPath[3][4] = {7, 9};
  p.HaulLayerSelect = 1;
  p.HaulLayerSwitches[5] = 1;
  p.HaulDistributionMethod = 1;
  p.Design.MeshWidthI = 20.0;

  // A result of 0 means the allocation succeeded.
  EXPECT_EQ(AllocateProjectTables(p), 0);

  // Every table was grown three records past its start capacity, so passing this check shows that
  // allocation shrinks each table back rather than only resetting its count.
  ExpectEmptyAtStart(p);
  EXPECT_EQ(p.SectionCount, 1);
  EXPECT_EQ(p.SectionTable[0].SectionNumber, 4);
  EXPECT_EQ(p.FrameCount, 2);
  EXPECT_EQ(p.ObstaclePoints.Status[7], 8);
  EXPECT_EQ(p.PlanBoundaryLines.Status[3], 4);
  // The plan region names grid-point slots, which are gone.
  EXPECT_EQ(p.PlanRegionPoints.Count, 0);
  // Unlike AllocateDetourMatrices, table allocation leaves the detour paths as they were.
  EXPECT_EQ(p.DetourPath[3][4], (std::vector<int32_t>{7, 9}));
  EXPECT_EQ(p.HaulLayerSelect, 1);
  EXPECT_EQ(p.HaulLayerSwitches[5], 1);
  EXPECT_EQ(p.HaulDistributionMethod, 1);
  EXPECT_EQ(p.Design.MeshWidthI, 20.0);
  // A fresh search finds nothing in the emptied grid table.
  EXPECT_EQ(FindGridPoint(p, 0, 0), -1);
}

// AllocateDetourMatrices zeroes the distance and hop entries and empties the paths, but keeps the
// 120 by 120 shape.
TEST(ProjectTables, DetourMatricesAreZeroAfterAllocation) {
  Project p;
  p.DetourDistance[1][2] = 5.0;
  p.DetourHopCount[1][2] = 1;
  p.DetourPath[1][2] = {4};
  EXPECT_EQ(AllocateDetourMatrices(p), 0);
  EXPECT_EQ(p.DetourDistance[1][2], 0.0);
  EXPECT_EQ(p.DetourHopCount[1][2], 0);
  EXPECT_TRUE(p.DetourPath[1][2].empty());
  EXPECT_EQ(p.DetourDistance.size(), 120u);
}

// Filling a table to its capacity and appending once more grows every array
// of that table by one step, and the records keep their slots.
TEST(ProjectTables, OneAppendPastCapacityGrowsEveryArrayOfTheTableTogether) {
  for (const TableView& t : AllTables()) {
    SCOPED_TRACE(t.name);
    // Each table gets a fresh project, so the growth of one table cannot mask a failure in
    // another.
    Project p;
    // Exactly start appends fill the table with no growth at all.
    for (int32_t k = 0; k < t.start; ++k) ASSERT_GE(t.append(p, k), 0);
    EXPECT_EQ(t.capacity(p), t.start);
    // This append finds the table full and grows it by one step. For example, blocks go from 1024
    // to 1088 slots, and carry-in goes from 64 to 128.
    ASSERT_GE(t.append(p, t.start), 0);
    EXPECT_EQ(t.count(p), t.start + 1);
    EXPECT_EQ(t.capacity(p), t.start + t.step);
    // No stage has fewer slots than another, so every stage can be read at
    // every slot below the count.
    for (std::size_t size : t.arraySizes(p)) EXPECT_EQ(size, std::size_t(t.start + t.step));
    // Checks the first slot, the last slot filled before growth and the first slot filled after
    // it.
    for (int32_t k : {0, t.start - 1, t.start}) EXPECT_TRUE(t.holds(p, k)) << "slot " << k;
  }
}

TEST(ProjectTables, CapacitySettersResizeTogetherAndNeverCutRecordsInUse) {
  Project p;
  // Ten blocks numbered 1 to 10 go into slots 0 to 9.
  for (int32_t k = 0; k < 10; ++k) {
    BlockRecord r;
    r.BlockNumber = k + 1;
    PutBlock(p, -1, r);
  }
  // All four block stage arrays resize to 300 together, and the record in slot 9 stays where it
  // was.
  SetBlockCapacity(p, 300);
  EXPECT_EQ(p.BlockCapacity, 300);
  for (auto* t : {&p.BlockGroundTable, &p.BlockConvertedTable, &p.BlockAfterHaulTable, &p.BlockRemainingTable})
    EXPECT_EQ(t->size(), 300u);
  EXPECT_EQ(p.BlockGroundTable[9].BlockNumber, 10);

  SetBlockCapacity(p, 4);  // below the count: the count wins
  // A request of 4 gives capacity 10, the count, and the arrays shrink only to 10 slots.
  EXPECT_EQ(p.BlockCapacity, 10);
  EXPECT_EQ(p.BlockRemainingTable.size(), 10u);
  EXPECT_EQ(p.BlockGroundTable[9].BlockNumber, 10);

  SetMeshCapacity(p, 100000);  // grid points and meshes stop at the index size
  // The request for 100000 is clamped to kMaxIndexedRecords, the same size as the index Position
  // arrays.
  EXPECT_EQ(p.MeshCapacity, kMaxIndexedRecords);
  EXPECT_EQ(p.MeshAfterHaulTable.size(), std::size_t(kMaxIndexedRecords));
  // The carry-out setter resizes the main table and its remaining twin alike.
  SetCarryOutCapacity(p, 200);
  EXPECT_EQ(p.CarryOutTable.size(), 200u);
  EXPECT_EQ(p.CarryOutRemainingTable.size(), 200u);
}

// ---- Puts and deletes by slot --------------------------------------------------

TEST(SlotTables, PutsOverwriteInUseSlotsAppendOnNegativeAndRefuseTheRest) {
  // Put writes the tag into one double field of a fresh record at the given index, and tag reads
  // that field back from the first stage. ReturnsSlot marks the put functions whose success result
  // is the slot written. The others return 0 on any success, and both kinds return -1 when they
  // refuse.
  struct Case {
    const char* name;
    std::function<int32_t(Project&, int32_t index, double tag)> put;
    std::function<double(const Project&, int32_t slot)> tag;
    std::function<int32_t(const Project&)> count;
    bool returnsSlot;
  };
  const std::vector<Case> cases = {
      {"block",
       [](Project& p, int32_t i, double v) {
         BlockRecord r;
         r.Area = v;
         return PutBlock(p, i, r);
       },
       [](const Project& p, int32_t s) { return p.BlockGroundTable[s].Area; },
       [](const Project& p) { return p.BlockCount; }, false},
      {"mesh inner haul",
       [](Project& p, int32_t i, double v) {
         MeshInnerHaulRecord r;
         r.Work = v;
         return PutMeshInnerHaul(p, i, r);
       },
       [](const Project& p, int32_t s) { return p.MeshInnerHaulTable[s].Work; },
       [](const Project& p) { return p.MeshInnerHaulCount; }, false},
      {"block inner haul",
       [](Project& p, int32_t i, double v) {
         BlockInnerHaulRecord r;
         r.Work = v;
         return PutBlockInnerHaul(p, i, r);
       },
       [](const Project& p, int32_t s) { return p.BlockInnerHaulTable[s].Work; },
       [](const Project& p) { return p.BlockInnerHaulCount; }, false},
      {"manual haul",
       [](Project& p, int32_t i, double v) {
         ManualHaulRecord r;
         r.Work = v;
         return PutManualHaul(p, i, r);
       },
       [](const Project& p, int32_t s) { return p.ManualHaulTable[s].Work; },
       [](const Project& p) { return p.ManualHaulCount; }, true},
      {"automatic haul",
       [](Project& p, int32_t i, double v) {
         AutoHaulRecord r;
         r.Work = v;
         return PutAutoHaul(p, i, r);
       },
       [](const Project& p, int32_t s) { return p.AutoHaulTable[s].Work; },
       [](const Project& p) { return p.AutoHaulCount; }, false},
      {"carry-in",
       [](Project& p, int32_t i, double v) {
         CarryBlockRecord r;
         r.Volume = v;
         return PutCarryInBlock(p, i, r);
       },
       [](const Project& p, int32_t s) { return p.CarryInTable[s].Volume; },
       [](const Project& p) { return p.CarryInCount; }, true},
      {"carry-out",
       [](Project& p, int32_t i, double v) {
         CarryBlockRecord r;
         r.Volume = v;
         return PutCarryOutBlock(p, i, r);
       },
       [](const Project& p, int32_t s) { return p.CarryOutTable[s].Volume; },
       [](const Project& p) { return p.CarryOutCount; }, true},
      {"accumulation",
       [](Project& p, int32_t i, double v) {
         AccumulationBlockRecord r;
         r.InitialTotal = v;
         return PutAccumulationBlock(p, i, r);
       },
       [](const Project& p, int32_t s) { return p.AccumulationTable[s].InitialTotal; },
       [](const Project& p) { return p.AccumulationCount; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Project p;
    EXPECT_EQ(c.put(p, 0, 9.0), -1);  // slot 0 of an empty table is not in use
    EXPECT_EQ(c.count(p), 0);
    // The first append lands in slot 0, so both kinds return 0.
    EXPECT_EQ(c.put(p, -1, 1.0), 0);
    EXPECT_EQ(c.put(p, -5, 2.0), c.returnsSlot ? 1 : 0);  // any negative index appends
    EXPECT_EQ(c.count(p), 2);
    // Only a negative index appends: the count itself is beyond the last record.
    EXPECT_EQ(c.put(p, 2, 9.0), -1);
    EXPECT_EQ(c.put(p, 7, 9.0), -1);
    EXPECT_EQ(c.count(p), 2);
    // The refused put at 2 wrote nothing, so slot 2, which exists because capacity is far larger,
    // still reads zero.
    EXPECT_EQ(c.tag(p, 2), 0.0);
    // Overwriting in-use slots 0 and 1 replaces their records and leaves the count at 2.
    EXPECT_EQ(c.put(p, 0, 5.0), 0);
    EXPECT_EQ(c.put(p, 1, 6.0), c.returnsSlot ? 1 : 0);
    EXPECT_EQ(c.count(p), 2);
    EXPECT_EQ(c.tag(p, 0), 5.0);
    EXPECT_EQ(c.tag(p, 1), 6.0);
  }
}

// PutBlock fills only the ground stage. The converted and remaining stages keep the zero records
// of a fresh table.
TEST(SlotTables, PutBlockWritesOnlyTheGroundStage) {
  Project p;
  BlockRecord r;
  r.CutTotal = 12.0;
  ASSERT_EQ(PutBlock(p, -1, r), 0);
  EXPECT_EQ(p.BlockGroundTable[0].CutTotal, 12.0);
  EXPECT_EQ(p.BlockConvertedTable[0].CutTotal, 0.0);
  EXPECT_EQ(p.BlockRemainingTable[0].CutTotal, 0.0);
}

TEST(SlotTables, DeleteManualHaulMovesLaterRecordsDown) {
  Project p;
  // Orders 1 to 4 go into slots 0 to 3, so a shift shows up as a gap in the orders.
  for (int k = 0; k < 4; ++k) {
    ManualHaulRecord r;
    r.Order = k + 1;
    PutManualHaul(p, -1, r);
  }
  // Deleting slot 1 moves orders 3 and 4 down one slot, so the table reads 1, 3, 4.
  EXPECT_EQ(DeleteManualHaul(p, 1), 0);
  ASSERT_EQ(p.ManualHaulCount, 3);
  EXPECT_EQ(p.ManualHaulTable[0].Order, 1);
  EXPECT_EQ(p.ManualHaulTable[1].Order, 3);
  EXPECT_EQ(p.ManualHaulTable[2].Order, 4);

  EXPECT_EQ(DeleteManualHaul(p, 2), 0);  // the last one: only the count drops
  ASSERT_EQ(p.ManualHaulCount, 2);
  EXPECT_EQ(p.ManualHaulTable[1].Order, 3);

  // -1, the count 2 and 100 all lie outside the in-use slots 0 and 1, so each delete is refused
  // and the count is unchanged.
  for (int32_t bad : {-1, 2, 100}) EXPECT_EQ(DeleteManualHaul(p, bad), -1) << bad;
  EXPECT_EQ(p.ManualHaulCount, 2);
}

// ---- Carry-in, carry-out and accumulation blocks ---------------------------------

namespace {

// The same checks for the three kinds of carry table.
template <class Rec>
struct CarryKind {
  // Function pointers and pointers to members let one template check run over three tables that
  // share the record layout of BlockNumber, Z and Name. The delete's third argument receives the
  // number of hauls removed, and the checks here pass null.
  const char* name;
  HaulNodeKind kind;
  int32_t (*put)(Project&, int32_t, const Rec&);
  int32_t (*del)(Project&, int32_t, int32_t*);
  TableArray<Rec> Project::*table;
  TableArray<Rec> Project::*remaining;
  int32_t Project::*count;
};

// CarryIn and CarryOut share CarryBlockRecord, and Accumulation uses its own record type.
const CarryKind<CarryBlockRecord> kCarryIn = {"carry-in", kCarryInNode, PutCarryInBlock, DeleteCarryInBlock,
                                              &Project::CarryInTable, &Project::CarryInRemainingTable,
                                              &Project::CarryInCount};
const CarryKind<CarryBlockRecord> kCarryOut = {"carry-out", kCarryOutNode, PutCarryOutBlock, DeleteCarryOutBlock,
                                               &Project::CarryOutTable, &Project::CarryOutRemainingTable,
                                               &Project::CarryOutCount};
const CarryKind<AccumulationBlockRecord> kAccumulation = {
    "accumulation", kAccumulationNode, PutAccumulationBlock, DeleteAccumulationBlock,
    &Project::AccumulationTable, &Project::AccumulationRemainingTable, &Project::AccumulationCount};

template <class Rec>
Rec Named(const char* name, int32_t number, double z) {
  Rec r;
  r.BlockNumber = number;
  r.Z = z;
  // Copies at most sizeof Name - 1 characters, so a long name is cut instead of overrunning the
  // array.
  std::strncpy(r.Name, name, sizeof r.Name - 1);
  return r;
}

template <class Rec>
void CheckAppendNumbering(const CarryKind<Rec>& k) {
  SCOPED_TRACE(k.name);
  Project p;
  // The appends pass numbers 77 and -3 and land in slots 0 and 1, and the stored BlockNumber
  // becomes slot + 1, that is 1 and 2.
  EXPECT_EQ(k.put(p, -1, Named<Rec>("a", 77, 1.0)), 0);
  EXPECT_EQ(k.put(p, -1, Named<Rec>("b", -3, 2.0)), 1);
  EXPECT_EQ((p.*k.table)[0].BlockNumber, 1);  // whatever number the caller passed
  EXPECT_EQ((p.*k.table)[1].BlockNumber, 2);
  EXPECT_STREQ((p.*k.table)[1].Name, "b");
  // The remaining twin is the caller's to fill.
  EXPECT_EQ((p.*k.remaining)[1].BlockNumber, 0);
  // Overwriting keeps the record as given.
  EXPECT_EQ(k.put(p, 0, Named<Rec>("c", 9, 3.0)), 0);
  EXPECT_EQ((p.*k.table)[0].BlockNumber, 9);
  EXPECT_EQ(p.*k.count, 2);
}

template <class Rec>
void CheckDeleteKeepsNumbersBySlot(const CarryKind<Rec>& k) {
  SCOPED_TRACE(k.name);
  Project p;
  const char* names[] = {"first", "second", "third"};
  for (int i = 0; i < 3; ++i) {
    // Every append passes number 0, so the table's numbers come only from the slot. The remaining
    // twin is filled by hand with number slot + 1 and Z = 20 + i, so the shift can be checked in
    // both arrays.
    const int32_t slot = k.put(p, -1, Named<Rec>(names[i], 0, 10.0 + i));
    (p.*k.remaining)[slot] = Named<Rec>(names[i], slot + 1, 20.0 + i);
  }
  // Deleting slot 0 shifts both arrays down and renumbers them to 1 and 2. Z travels with its
  // record, so the table's slot 0 now holds Z = 11 from the old slot 1, and the remaining slot 1
  // holds Z = 22.
  EXPECT_EQ(k.del(p, 0, nullptr), 0);
  ASSERT_EQ(p.*k.count, 2);
  for (auto* t : {&(p.*k.table), &(p.*k.remaining)}) {
    EXPECT_EQ((*t)[0].BlockNumber, 1);
    EXPECT_EQ((*t)[1].BlockNumber, 2);
    EXPECT_STREQ((*t)[0].Name, "second");
    EXPECT_STREQ((*t)[1].Name, "third");
  }
  EXPECT_EQ((p.*k.table)[0].Z, 11.0);
  EXPECT_EQ((p.*k.remaining)[1].Z, 22.0);

  // With two blocks left, -1, 2 and 50 are out of range, so each delete is refused and the count
  // is unchanged.
  for (int32_t bad : {-1, 2, 50}) EXPECT_EQ(k.del(p, bad, nullptr), -1) << bad;
  EXPECT_EQ(p.*k.count, 2);
  // Deleting the last in-use slot leaves slot 0, "second", untouched.
  EXPECT_EQ(k.del(p, 1, nullptr), 0);  // the last block
  EXPECT_EQ(p.*k.count, 1);
  EXPECT_STREQ((p.*k.table)[0].Name, "second");
}

}  // namespace

TEST(CarryTables, AppendNumbersBlocksByTheirSlot) {
  CheckAppendNumbering(kCarryIn);
  CheckAppendNumbering(kCarryOut);
  CheckAppendNumbering(kAccumulation);
}

TEST(CarryTables, DeleteMovesLaterBlocksDownAndKeepsNumbersOneToCount) {
  CheckDeleteKeepsNumbersBySlot(kCarryIn);
  CheckDeleteKeepsNumbersBySlot(kCarryOut);
  CheckDeleteKeepsNumbersBySlot(kAccumulation);
}

namespace {

// Manual takes the end kinds as raw integers, so a test can also pass kinds outside the named
// ones, such as 7.
ManualHaulRecord Manual(int32_t order, int32_t srcKind, int32_t src, int32_t sinkKind, int32_t sink) {
  ManualHaulRecord r;
  r.Order = order;
  r.SourceKind = srcKind;
  r.SourceIndex = src;
  r.SinkKind = sinkKind;
  r.SinkIndex = sink;
  return r;
}

AutoHaulRecord Auto(double volume, int32_t srcKind, int32_t src, int32_t sinkKind, int32_t sink) {
  AutoHaulRecord r;
  r.Volume = volume;
  r.SourceKind = srcKind;
  r.SourceIndex = src;
  r.SinkKind = sinkKind;
  r.SinkIndex = sink;
  return r;
}

// Adds n records to each of the three tables, so slots 0 to n - 1 exist for the hauls to name.
void AddCarryBlocks(Project& p, int n) {
  for (int i = 0; i < n; ++i) {
    PutCarryInBlock(p, -1, CarryBlockRecord{});
    PutCarryOutBlock(p, -1, CarryBlockRecord{});
    PutAccumulationBlock(p, -1, AccumulationBlockRecord{});
  }
}

}  // namespace

// Hauls refer to carry and accumulation blocks by slot; deleting a block must
// leave every other haul on the block it was entered for.
TEST(CarryTables, DeletingABlockKeepsHaulsOnTheirBlocksAndDropsItsOwnHauls) {
  Project p;
  AddCarryBlocks(p, 4);
  // Manual haul kinds are read as ManualHaulSourceKind and ManualHaulSinkKind define them: as a
  // source, 0 is a block and 1 is carry-in; as a sink, 0 is a block and 2 is carry-out; any other
  // kind is accumulation.
  PutManualHaul(p, -1, Manual(1, 1, 0, 0, 5));  // carry-in 0 -> block 5
  PutManualHaul(p, -1, Manual(2, 1, 1, 0, 1));  // carry-in 1 -> block 1 (goes)
  PutManualHaul(p, -1, Manual(3, 1, 3, 3, 2));  // carry-in 3 -> accumulation 2
  PutManualHaul(p, -1, Manual(4, 0, 1, 2, 3));  // block 1 -> carry-out 3
  PutManualHaul(p, -1, Manual(5, 7, 2, 0, 1));  // accumulation 2 (any other kind) -> block 1
  PutAutoHaul(p, -1, Auto(1, kCarryInNode, 2, kBlockNode, 4));
  PutAutoHaul(p, -1, Auto(2, kCarryInNode, 1, kVirtualNode, 1));  // goes
  PutAutoHaul(p, -1, Auto(3, kVirtualNode, 1, kCarryOutNode, 2));

  int32_t removed = 0;
  // Deleting carry-in 1 removes the two hauls that name it, manual order 2 and automatic volume 2.
  ASSERT_EQ(DeleteCarryInBlock(p, 1, &removed), 0);
  EXPECT_EQ(removed, 2);
  ASSERT_EQ(p.ManualHaulCount, 4);
  struct Expect { int32_t order, src, sink; };
  // Worked through: order 3's carry-in 3 becomes 2, order 4's block 1 and order 5's accumulation 2
  // are other kinds and keep their indexes, and order 1's carry-in 0 lies below the deleted slot.
  const Expect manual[] = {{1, 0, 5}, {3, 2, 2}, {4, 1, 3}, {5, 2, 1}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p.ManualHaulTable[i].Order, manual[i].order);
    EXPECT_EQ(p.ManualHaulTable[i].SourceIndex, manual[i].src);
    EXPECT_EQ(p.ManualHaulTable[i].SinkIndex, manual[i].sink);
  }
  ASSERT_EQ(p.AutoHaulCount, 2);
  // The automatic haul from carry-in 2 moves down to 1.
  EXPECT_EQ(p.AutoHaulTable[0].SourceIndex, 1);
  EXPECT_EQ(p.AutoHaulTable[1].Volume, 3.0);
  EXPECT_EQ(p.AutoHaulTable[1].SourceIndex, 1);  // a virtual end is no slot
  EXPECT_EQ(p.AutoHaulTable[1].SinkIndex, 2);

  // Accumulation: a manual haul's end of any kind other than block,
  // carry-in (source) or carry-out (sink) is an accumulation block.
  removed = 0;
  // No haul names accumulation 0, so nothing is removed, and every accumulation index above 0
  // drops by one.
  ASSERT_EQ(DeleteAccumulationBlock(p, 0, &removed), 0);
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(p.ManualHaulTable[1].SinkIndex, 1);   // accumulation 2 -> 1
  EXPECT_EQ(p.ManualHaulTable[3].SourceIndex, 1);  // kind 7 read as accumulation
  EXPECT_EQ(p.ManualHaulTable[0].SinkIndex, 5);   // a block end is untouched

  removed = 0;
  // Only the haul of order 4 goes into carry-out 3, so it is removed. Carry-out 2 lies below the
  // deleted slot and keeps its index.
  ASSERT_EQ(DeleteCarryOutBlock(p, 3, &removed), 0);
  EXPECT_EQ(removed, 1);  // the haul into carry-out 3
  EXPECT_EQ(p.ManualHaulCount, 3);
  EXPECT_EQ(p.AutoHaulTable[1].SinkIndex, 2);  // carry-out 2 stays where it is
}

TEST(CarryTables, ManualHaulEndKindsFollowTheirOwnReading) {
  struct Case { int32_t kind; HaulNodeKind source, sink; };
  // Kind 1 is carry-in only as a source and kind 2 is carry-out only as a sink. At the other end
  // each falls back to accumulation, like 3 and -1.
  const Case cases[] = {{0, kBlockNode, kBlockNode},
                        {1, kCarryInNode, kAccumulationNode},
                        {2, kAccumulationNode, kCarryOutNode},
                        {3, kAccumulationNode, kAccumulationNode},
                        {-1, kAccumulationNode, kAccumulationNode}};
  for (const Case& c : cases) {
    ManualHaulRecord r;
    r.SourceKind = c.kind;
    r.SinkKind = c.kind;
    EXPECT_EQ(ManualHaulSourceKind(r), c.source) << c.kind;
    EXPECT_EQ(ManualHaulSinkKind(r), c.sink) << c.kind;
  }
}

// ---- Sections ----------------------------------------------------------------

TEST(Sections, SortOrdersByNumberAndCarriesTheLabelPoints) {
  Project p;
  // SortSections orders the first SectionCount entries by SectionNumber, and X and Y move with
  // their entry.
  p.SectionTable[0] = {3, 30.0, 300.0};
  p.SectionTable[1] = {1, 10.0, 100.0};
  p.SectionTable[2] = {2, 20.0, 200.0};
  p.SectionTable[3] = {0, 99.0, 99.0};  // beyond the count: not moved
  p.SectionCount = 3;
  EXPECT_EQ(SortSections(p), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p.SectionTable[i].SectionNumber, i + 1);
    EXPECT_EQ(p.SectionTable[i].X, 10.0 * (i + 1));
    EXPECT_EQ(p.SectionTable[i].Y, 100.0 * (i + 1));
  }
  EXPECT_EQ(p.SectionTable[3].X, 99.0);
}

TEST(Sections, SortHandlesAFullTableAndACountBeyondIt) {
  Project p;
  // Slot i gets number kSectionSlots - i and X = i, so the numbers run downward across the whole
  // table.
  for (int i = 0; i < kSectionSlots; ++i) p.SectionTable[i] = {kSectionSlots - i, double(i), 0.0};
  p.SectionCount = 5000;  // as a damaged file might say
  // The sort still succeeds and covers only the slots the table has. Afterwards slot i holds
  // number i + 1 and the X of old slot kSectionSlots - 1 - i; for example, slot 0 ends with number
  // 1, which came from the last slot.
  EXPECT_EQ(SortSections(p), 0);
  for (int i = 0; i < kSectionSlots; ++i) {
    EXPECT_EQ(p.SectionTable[i].SectionNumber, i + 1);
    EXPECT_EQ(p.SectionTable[i].X, double(kSectionSlots - 1 - i));
  }
}
