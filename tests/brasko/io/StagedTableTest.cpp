// The staged copy of a table: every slot as the table holds it, whatever
// stands past the count.
#include "brasko/io/StagedTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "brasko/model/Project.h"
#include "brasko/model/Records.h"
#include "brasko/model/Tables.h"

namespace brasko {
namespace {

TEST(StagedCopy, EverySlotIsTheTablesOwnEvenPastTheCountAndForNegativeZero) {
  TableArray<MeshRecord> table(64);
  table[0].I = 1;
  table[0].Volume[3] = 2.5;
  table[5].Section = -999;      // a free record inside the count
  table[40].Xc = -0.0;          // equal to zero, but not zero bytes
  table[63].J = 7;              // past any count: kept as it stands
  const TableArray<MeshRecord> copy = StagedCopy(table);
  ASSERT_EQ(copy.size(), table.size());
  EXPECT_EQ(std::memcmp(copy.data(), table.data(), table.size() * sizeof(MeshRecord)), 0);
  EXPECT_TRUE(std::signbit(copy[40].Xc));
}

// A copy taken with room grows to that room in its own storage, the new
// slots zero, whatever it is told of the slots about to be written.
TEST(StagedCopy, WithRoomTheCopyGrowsInPlace) {
  TableArray<MeshRecord> table(64);
  table[3].I = 5;
  table[63].J = 7;
  for (const std::size_t writes : {std::size_t(0), std::size_t(64), std::size_t(200)}) {
    SCOPED_TRACE(writes);
    TableArray<MeshRecord> copy = StagedCopy(table, 200, writes);
    ASSERT_EQ(copy.size(), table.size());
    EXPECT_GE(copy.capacity(), 200u);
    EXPECT_EQ(std::memcmp(copy.data(), table.data(), table.size() * sizeof(MeshRecord)), 0);
    const MeshRecord* storage = copy.data();
    copy.resize(200);
    EXPECT_EQ(copy.data(), storage);
    const MeshRecord zero{};
    for (std::size_t k = 64; k < 200; ++k) ASSERT_EQ(std::memcmp(&copy[k], &zero, sizeof zero), 0) << k;
  }
}

// Block tables staged with the room of the blocks an import may add grow by
// their puts to the capacity they always reached, all four in their own
// storage: the room holds every step of the table's growth.
TEST(StagedCopy, BlockTablesGrowInPlaceWithinTheirRoom) {
  struct Case {
    const char* name;
    int32_t capacity, held, adds;
  };
  const Case cases[] = {
      {"WithinTheCapacity", 1024, 0, 1000},       {"ToTheCapacity", 1024, 24, 1000},
      {"OneStepBeyond", 1024, 24, 1001},          {"ManySteps", 1024, 300, 5000},
      {"FromAnOddCapacity", 100, 37, 64 * 3 + 1}, {"FromNoSlots", 0, 0, 130},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableArray<BlockRecord> table(std::size_t(c.capacity));
    for (int32_t k = 0; k < c.held; ++k) table[std::size_t(k)].BlockNumber = k + 1;
    const std::size_t room = BlockTableRoom(c.capacity, c.held, std::size_t(c.adds));
    Project s{Project::WithoutTables{}};
    s.BlockGroundTable = StagedCopy(table, room, room);
    s.BlockCapacity = c.capacity;
    s.BlockCount = c.held;
    for (TableArray<BlockRecord>* stage : {&s.BlockConvertedTable, &s.BlockAfterHaulTable, &s.BlockRemainingTable})
      *stage = ZeroTable<BlockRecord>(std::size_t(c.capacity), room, room);
    const TableArray<BlockRecord>* tables[] = {&s.BlockGroundTable, &s.BlockConvertedTable, &s.BlockAfterHaulTable,
                                               &s.BlockRemainingTable};
    const BlockRecord* storage[4];
    for (int t = 0; t < 4; ++t) storage[t] = tables[t]->data();

    BlockRecord b;
    for (int32_t k = 0; k < c.adds; ++k) {
      b.BlockNumber = c.held + k + 1;
      ASSERT_EQ(PutBlock(s, -1, b), 0);
    }
    int32_t grown = c.capacity;
    while (grown < c.held + c.adds) grown += kTableGrowth;
    EXPECT_EQ(s.BlockCapacity, grown);
    EXPECT_EQ(room, std::size_t(grown));
    for (int t = 0; t < 4; ++t) {
      EXPECT_EQ(tables[t]->size(), std::size_t(grown)) << t;
      EXPECT_EQ(tables[t]->data(), storage[t]) << t;
    }
    EXPECT_EQ(s.BlockGroundTable[std::size_t(c.held + c.adds - 1)].BlockNumber, c.held + c.adds);
  }
}

}  // namespace
}  // namespace brasko
