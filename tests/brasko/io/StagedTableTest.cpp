// The staged copy of a table: every slot as the table holds it, whatever
// stands past the count.
#include "brasko/io/StagedTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "brasko/model/Records.h"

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

}  // namespace
}  // namespace brasko
