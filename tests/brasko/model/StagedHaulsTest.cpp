// The staged haul tables an import or a block run edits beside its own
// tables: nothing reaches the project before the commit, and the commit
// writes into the project's own tables.
#include "brasko/model/SectionPasses.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"

using namespace brasko;

namespace {

// Manual hauls 0..3 from block k to carry-out k (Group 10 + k), and one
// automatic haul from block 1; a record past each count that no edit may
// touch.
Project HaulProject() {
  Project p;
  for (int32_t k = 0; k < 4; ++k) {
    ManualHaulRecord m;
    m.SourceKind = kBlockNode;
    m.SourceIndex = k;
    m.SinkKind = kCarryOutNode;
    m.SinkIndex = k;
    m.Group = 10 + k;
    EXPECT_EQ(PutManualHaul(p, -1, m), k);
  }
  AutoHaulRecord a;
  a.SourceKind = kBlockNode;
  a.SourceIndex = 1;
  a.SinkKind = kVirtualNode;
  EXPECT_EQ(PutAutoHaul(p, -1, a), 0);
  p.ManualHaulTable[4].Group = 99;
  p.AutoHaulTable[1].Volume = 99;
  return p;
}

// Block 2 is gone; the blocks after it move down one slot.
int32_t WithoutBlock2(int32_t old) { return old == 2 ? -1 : old > 2 ? old - 1 : old; }

TEST(StagedHauls, EditsReachTheProjectOnlyThroughTheCommitAndInItsOwnStorage) {
  Project p = HaulProject();
  const ManualHaulRecord* manualStorage = p.ManualHaulTable.data();
  const AutoHaulRecord* autoStorage = p.AutoHaulTable.data();
  const std::size_t manualSlots = p.ManualHaulTable.size();

  StagedHauls hauls(p);
  EXPECT_EQ(hauls.Follow(kBlockNode, WithoutBlock2), 1);
  // Staged only: the project still holds every haul where it was.
  ASSERT_EQ(p.ManualHaulCount, 4);
  for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(p.ManualHaulTable[std::size_t(k)].SourceIndex, k);

  hauls.CommitTo(p);
  EXPECT_EQ(p.ManualHaulTable.data(), manualStorage);
  EXPECT_EQ(p.AutoHaulTable.data(), autoStorage);
  EXPECT_EQ(p.ManualHaulTable.size(), manualSlots);
  EXPECT_EQ(p.ManualHaulCapacity, int32_t(manualSlots));
  ASSERT_EQ(p.ManualHaulCount, 3);
  const int32_t groups[] = {10, 11, 13};
  const int32_t sources[] = {0, 1, 2};
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(p.ManualHaulTable[std::size_t(k)].Group, groups[k]) << k;
    EXPECT_EQ(p.ManualHaulTable[std::size_t(k)].SourceIndex, sources[k]) << k;
    EXPECT_EQ(p.ManualHaulTable[std::size_t(k)].SinkIndex, groups[k] - 10) << k;  // a carry-out end stays
  }
  EXPECT_EQ(p.ManualHaulTable[3].Group, 0);   // the slot freed at the end is cleared
  EXPECT_EQ(p.ManualHaulTable[4].Group, 99);  // past the old count: untouched
  ASSERT_EQ(p.AutoHaulCount, 1);
  EXPECT_EQ(p.AutoHaulTable[0].SourceIndex, 1);
  EXPECT_EQ(p.AutoHaulTable[1].Volume, 99);
}

TEST(StagedHauls, ACountBeyondTheTableStagesOnlyWhatTheTableHolds) {
  Project p = HaulProject();
  const std::size_t slots = p.ManualHaulTable.size();
  p.ManualHaulCount = int32_t(slots) + 500;  // as a damaged project might say
  p.AutoHaulCount = -3;
  StagedHauls hauls(p);
  EXPECT_EQ(hauls.Manual.size(), slots);
  EXPECT_TRUE(hauls.Auto.empty());
  // Every slot holds a record whose block end names block 0..3 or an empty
  // slot (block 0): removing block 2 takes exactly the one haul from it.
  EXPECT_EQ(hauls.Follow(kBlockNode, WithoutBlock2), 1);
  hauls.CommitTo(p);
  EXPECT_EQ(p.ManualHaulCount, int32_t(slots) - 1);
  EXPECT_EQ(p.ManualHaulTable.size(), slots);
  EXPECT_EQ(p.AutoHaulCount, 0);
}

}  // namespace
