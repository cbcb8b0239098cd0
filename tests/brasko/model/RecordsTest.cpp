// The table arrays take a slot they make without a value to be the zero
// record their storage holds: every record type must be all zero bytes when
// value-initialised, and a project's slots past the counts must read zero
// however the tables came there.
#include "brasko/model/Records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"

using namespace brasko;

namespace {

template <class T>
bool AllBytesZero(const T& value) {
  const auto* b = reinterpret_cast<const unsigned char*>(&value);
  for (std::size_t i = 0; i < sizeof(T); ++i)
    if (b[i] != 0) return false;
  return true;
}

template <class T>
class TableRecord : public ::testing::Test {};
using TableRecordTypes =
    ::testing::Types<GridPointRecord, MeshRecord, BlockRecord, MeshInnerHaulRecord, BlockInnerHaulRecord,
                     ManualHaulRecord, AutoHaulRecord, CarryBlockRecord, AccumulationBlockRecord, SectionRecord,
                     int32_t>;
TYPED_TEST_SUITE(TableRecord, TableRecordTypes);

TYPED_TEST(TableRecord, ValueInitialisedIsAllZeroBytes) {
  // Built over zero bytes, so only the fields it sets can differ from zero.
  alignas(TypeParam) unsigned char storage[sizeof(TypeParam)] = {};
  const TypeParam* value = ::new (static_cast<void*>(storage)) TypeParam();
  EXPECT_TRUE(AllBytesZero(*value));
}

template <class Array>
bool SameBytes(const Array& a, const Array& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
}

// Calls fn(name, array, count) for every array of every growable table.
template <class Fn>
void ForEachTableArray(Project& p, Fn fn) {
  fn("GridPointTable", p.GridPointTable, p.GridPointCount);
  fn("MeshGroundTable", p.MeshGroundTable, p.MeshCount);
  fn("MeshConvertedTable", p.MeshConvertedTable, p.MeshCount);
  fn("MeshAfterHaulTable", p.MeshAfterHaulTable, p.MeshCount);
  fn("BlockGroundTable", p.BlockGroundTable, p.BlockCount);
  fn("BlockConvertedTable", p.BlockConvertedTable, p.BlockCount);
  fn("BlockAfterHaulTable", p.BlockAfterHaulTable, p.BlockCount);
  fn("BlockRemainingTable", p.BlockRemainingTable, p.BlockCount);
  fn("MeshInnerHaulTable", p.MeshInnerHaulTable, p.MeshInnerHaulCount);
  fn("BlockInnerHaulTable", p.BlockInnerHaulTable, p.BlockInnerHaulCount);
  fn("ManualHaulTable", p.ManualHaulTable, p.ManualHaulCount);
  fn("AutoHaulTable", p.AutoHaulTable, p.AutoHaulCount);
  fn("CarryInTable", p.CarryInTable, p.CarryInCount);
  fn("CarryInRemainingTable", p.CarryInRemainingTable, p.CarryInCount);
  fn("CarryOutTable", p.CarryOutTable, p.CarryOutCount);
  fn("CarryOutRemainingTable", p.CarryOutRemainingTable, p.CarryOutCount);
  fn("AccumulationTable", p.AccumulationTable, p.AccumulationCount);
  fn("AccumulationRemainingTable", p.AccumulationRemainingTable, p.AccumulationCount);
  fn("GridIndex", p.GridIndex.Position, p.GridIndex.Count);
  fn("MeshIndex", p.MeshIndex.Position, p.MeshIndex.Count);
}

// Every slot of every array from the count on is the zero record.
void ExpectZeroPastCounts(Project& p) {
  ForEachTableArray(p, [](const char* name, const auto& array, int32_t count) {
    for (std::size_t s = std::size_t(count); s < array.size(); ++s)
      if (!AllBytesZero(array[s])) {
        ADD_FAILURE() << name << " slot " << s << " of " << array.size() << " is not zero";
        return;
      }
  });
}

// Writes a distinct non-zero byte pattern into every slot of every array.
void Scribble(Project& p) {
  ForEachTableArray(p, [](const char*, auto& array, int32_t) {
    for (auto& slot : array) std::memset(static_cast<void*>(&slot), 0x5a, sizeof(slot));
  });
}

TEST(TableSlots, ZeroPastTheCountsInAFreshProjectAndAfterEveryWayTablesAreEmptiedOrShrunk) {
  Project fresh;
  ExpectZeroPastCounts(fresh);

  // Emptied by allocation: every slot written before reads zero again.
  Project p;
  Scribble(p);
  AllocateProjectTables(p);
  ExpectZeroPastCounts(p);

  // Shrunk to the count and grown back in the same storage: the slots given
  // up read zero, those in use keep their records.
  auto scribble = [](auto& array) {
    for (auto& slot : array) std::memset(static_cast<void*>(&slot), 0x5a, sizeof(slot));
  };
  for (auto* t : {&p.BlockGroundTable, &p.BlockConvertedTable, &p.BlockAfterHaulTable, &p.BlockRemainingTable})
    scribble(*t);
  for (auto* t : {&p.MeshGroundTable, &p.MeshConvertedTable, &p.MeshAfterHaulTable}) scribble(*t);
  p.BlockCount = 10;
  SetBlockCapacity(p, 10);
  SetBlockCapacity(p, 500);
  p.MeshCount = 7;
  SetMeshCapacity(p, 7);
  SetMeshCapacity(p, 3000);
  ExpectZeroPastCounts(p);
  EXPECT_FALSE(AllBytesZero(p.BlockRemainingTable[9]));
  EXPECT_FALSE(AllBytesZero(p.MeshAfterHaulTable[6]));

  // A record removed from a full table leaves its last slot zero.
  Project q;
  for (int32_t k = 0; k < 5; ++k) {
    ManualHaulRecord r;
    r.Volume = k + 1;
    PutManualHaul(q, -1, r);
  }
  DeleteManualHaul(q, 1);
  ExpectZeroPastCounts(q);
}

TEST(TableSlots, CopiesOfAProjectHoldTheSameRecordsAndStayApart) {
  Project p;
  for (int32_t k = 0; k < 5000; ++k) {  // past the start capacity
    GridPointRecord g;
    g.I = k / 100;
    g.J = k % 100;
    g.Value[1] = k;
    ASSERT_GE(PutGridPoint(p, g), 1);
  }
  Project copy = p;
  ASSERT_EQ(copy.GridPointTable.size(), p.GridPointTable.size());
  EXPECT_TRUE(SameBytes(copy.GridPointTable, p.GridPointTable));
  EXPECT_TRUE(copy.GridIndex.Position == p.GridIndex.Position);
  ExpectZeroPastCounts(copy);

  copy.GridPointTable[4999].Value[1] = -1;
  EXPECT_EQ(p.GridPointTable[4999].Value[1], 4999);

  // Assigned over a project with more records: the slots beyond read zero.
  Project larger = p;
  Project small;
  for (int32_t k = 0; k < 3; ++k) {
    GridPointRecord g;
    g.I = k;
    PutGridPoint(small, g);
  }
  larger = small;
  EXPECT_EQ(larger.GridPointCount, 3);
  ExpectZeroPastCounts(larger);
}

}  // namespace
