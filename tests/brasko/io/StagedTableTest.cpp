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

}  // namespace
}  // namespace brasko
