// Converted and after-haul mesh stages built from the ground stage, and the
// ground stage derived back from converted volumes.
#include "brasko/calc/ConvertedTables.h"

#include <gtest/gtest.h>

#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"

using namespace brasko;

namespace {

MeshRecord GroundMesh(int32_t I, int32_t J, int32_t section, double sand, double rock, double fill) {
  MeshRecord r;
  r.I = I;
  r.J = J;
  r.Section = section;
  r.Area = 100.0;
  r.Xc = 1.5;
  r.Zc = 7.25;
  r.Volume[kSand] = sand;
  r.Volume[kSoftRock1] = rock;
  r.Volume[kFill] = fill;
  RecomputeMeshTotals(r);
  return r;
}

struct ConvertedTables : ::testing::Test {
  Project p;
  void SetUp() override {
    DefaultConditions(p);
    p.Calc.Decimals[kVolume] = 1;
    for (int k = 0; k < kSoilItemSlots; ++k) p.SoilLayers.ChangeRateAfterHaul[k] = 1.0;
    p.SoilLayers.ChangeRateAfterHaul[kSand] = 0.9;
    p.SoilLayers.ChangeRateAfterHaul[kSoftRock1] = 1.15;
    p.SoilLayers.ChangeRateAfterHaul[kFill] = 0.0;  // an item without a rate converts to nothing
  }
};

// The record with I = 3 is appended first and is still read from slot 0 after SortMeshIndex, so
// the build works slot by slot rather than in key order.
TEST_F(ConvertedTables, ConvertedIsGroundTimesRatePerItemRoundedWithItsOwnTotals) {
  // Appended out of key order: the stages keep the ground table's slots.
  ASSERT_EQ(AppendMesh(p, GroundMesh(3, 1, 0, 123.4, 10.0, 7.0)), 1);
  ASSERT_EQ(AppendMesh(p, GroundMesh(1, 1, 0, 55.55, 0.0, 30.0)), 1);
  SortMeshIndex(p);
  ASSERT_EQ(BuildConvertedMeshTables(p), 0);

  const MeshRecord& c0 = p.MeshConvertedTable[0];
  EXPECT_EQ(c0.I, 3);
  EXPECT_DOUBLE_EQ(c0.Area, 100.0);
  EXPECT_DOUBLE_EQ(c0.Zc, 7.25);
  EXPECT_DOUBLE_EQ(c0.Volume[kSand], 111.1);      // 123.4 x 0.9 = 111.06
  EXPECT_DOUBLE_EQ(c0.Volume[kSoftRock1], 11.5);  // 10 x 1.15
  EXPECT_DOUBLE_EQ(c0.Volume[kFill], 0.0);
  EXPECT_DOUBLE_EQ(c0.Volume[kCutTotal], 111.1 + 11.5);
  EXPECT_DOUBLE_EQ(c0.CutTotal, c0.Volume[kCutTotal]);
  EXPECT_DOUBLE_EQ(c0.FillTotal, 0.0);
  // The second record gives 55.55 x 0.9 = 49.995, which one-decimal rounding lifts to 50.0.
  EXPECT_DOUBLE_EQ(p.MeshConvertedTable[1].Volume[kSand], 50.0);  // 49.995 -> 50.0

  // With these settings the after-haul stage equals the converted stage in every item slot of both
  // records.
  for (int s = 0; s < 2; ++s) {
    for (int k = 0; k < kSoilItemSlots; ++k)
      EXPECT_EQ(p.MeshAfterHaulTable[s].Volume[k], p.MeshConvertedTable[s].Volume[k]);
  }
  // The ground stage is not touched.
  EXPECT_DOUBLE_EQ(p.MeshGroundTable[0].Volume[kSand], 123.4);
  // The converted table spans the whole mesh capacity, not just the two records.
  EXPECT_EQ(p.MeshConvertedTable.size(), std::size_t(p.MeshCapacity));
}

TEST_F(ConvertedTables, StaleConvertedRecordsBeyondTheCountAreCleared) {
  ASSERT_EQ(AppendMesh(p, GroundMesh(1, 1, 0, 10, 0, 0)), 1);
  // Slot 5 lies past the single appended record, so only a build that clears unused slots in both
  // stages turns it back to zero.
  p.MeshConvertedTable[5].Volume[kSand] = 99;  // left from an earlier run
  BuildConvertedMeshTables(p);
  EXPECT_EQ(p.MeshConvertedTable[5].Volume[kSand], 0.0);
  EXPECT_EQ(p.MeshAfterHaulTable[5].Volume[kSand], 0.0);
}

TEST_F(ConvertedTables, NoMeshGivesEmptyStagesOfTheTableCapacity) {
  // With no record appended, both stages are still sized to the set capacity of 5120.
  SetMeshCapacity(p, 5120);
  BuildConvertedMeshTables(p);
  EXPECT_EQ(p.MeshConvertedTable.size(), 5120u);
  EXPECT_EQ(p.MeshAfterHaulTable.size(), 5120u);
}

// Each ground volume here is the converted volume divided by its rate: 90 / 0.9 = 100 and 11.5 /
// 1.15 = 10, so the cut total is 110. The converted and after-haul stages keep the values as read,
// including the file's own total of 101.5.
TEST_F(ConvertedTables, DeriveTurnsConvertedVolumesBackIntoGroundVolumes) {
  ASSERT_EQ(AppendMesh(p, GroundMesh(1, 1, 0, 90.0, 11.5, 7.0)), 1);
  // As a converted-volume file reads: totals as the file had them.
  p.MeshGroundTable[0].Volume[kCutTotal] = 101.5;
  SortMeshIndex(p);
  ASSERT_EQ(DeriveGroundMeshVolumes(p), 0);

  const MeshRecord& g = p.MeshGroundTable[0];
  EXPECT_DOUBLE_EQ(g.Volume[kSand], 100.0);
  EXPECT_DOUBLE_EQ(g.Volume[kSoftRock1], 10.0);
  EXPECT_DOUBLE_EQ(g.Volume[kFill], 0.0);  // rate 0: nothing to derive from
  EXPECT_DOUBLE_EQ(g.CutTotal, 110.0);
  EXPECT_DOUBLE_EQ(g.Volume[kFillTotal], 0.0);
  EXPECT_DOUBLE_EQ(p.MeshConvertedTable[0].Volume[kSand], 90.0);
  EXPECT_DOUBLE_EQ(p.MeshConvertedTable[0].Volume[kCutTotal], 101.5);  // as read
  EXPECT_DOUBLE_EQ(p.MeshAfterHaulTable[0].Volume[kSoftRock1], 11.5);
}

TEST_F(ConvertedTables, RateOneEverywhereLeavesTheVolumesAsTheyAre) {
  // This overrides the fixture's rates; the ground volumes already sit at one decimal, so
  // multiplying by 1 and rounding must reproduce them exactly.
  for (int k = 0; k < kSoilItemSlots; ++k) p.SoilLayers.ChangeRateAfterHaul[k] = 1.0;
  ASSERT_EQ(AppendMesh(p, GroundMesh(2, 4, 1, 12.3, 4.5, 6.7)), 1);
  SortMeshIndex(p);
  BuildConvertedMeshTables(p);
  for (int k = 0; k < kSoilItemSlots; ++k)
    EXPECT_EQ(p.MeshConvertedTable[0].Volume[k], p.MeshGroundTable[0].Volume[k]) << k;
}

TEST_F(ConvertedTables, IndexEntriesThatNameNoRecordArePassedOver) {
  ASSERT_EQ(AppendMesh(p, GroundMesh(1, 1, 0, 10, 0, 0)), 1);
  // Position 70000 names no record: the build still returns 0 and leaves slot 0 of the converted
  // stage at zero.
  p.MeshIndex.Position[0] = 70000;  // damaged
  EXPECT_EQ(BuildConvertedMeshTables(p), 0);
  EXPECT_EQ(p.MeshConvertedTable[0].Volume[kSand], 0.0);
}

}  // namespace
