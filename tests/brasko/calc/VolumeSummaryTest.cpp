// Volume summaries and the conversion sheet on a small project whose tables
// are written by hand, and on a computed grid: totals by section and basis
// agree with the tables they summarise.
#include "brasko/calc/VolumeSummary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "BlockHaulFixture.h"
#include "MeshFixture.h"
#include "brasko/calc/BlockVolume.h"
#include "brasko/calc/InnerHaul.h"
#include "brasko/calc/MeshVolume.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/Tables.h"

using namespace brasko;
using block_test::BlockHaulFixture;

namespace {

// Tolerance for values that pass through several floating-point additions; values that come out of
// a single rounding are compared exactly instead.
constexpr double kTol = 1e-9;

// Builds a haul record of any of the four kinds. Each listed item gets its volume and a work of
// volume times distance. Slots 1 to 13 are then added into the kCutTotal slot, and Volume copies
// that total. No fill total is set, so an item outside slots 1 to 13 stays out of Volume. For
// example {kSand 2, kFill 2} at 10 m gives works of 20 for each item.
template <class H>
H Haul(int section, double distance, double slope, std::map<int, double> items) {
  H h;
  h.Section = section;
  h.Distance = distance;
  h.Slope = slope;
  for (const auto& [k, v] : items) {
    h.ItemVolume[k] = v;
    h.ItemWork[k] = v * distance;
  }
  for (int k = 1; k <= 13; ++k) h.ItemVolume[kCutTotal] += h.ItemVolume[k];
  h.Volume = h.ItemVolume[kCutTotal];
  return h;
}

// Sections 1, 2 and 1 again; meshes, blocks, every kind of haul and carry
// block, with rates that make the bases differ.
struct Summary : BlockHaulFixture {
  // The mesh items below are ground volumes: the converted basis multiplies them by the after-haul
  // rate and the in-transit basis by the in-haul rate. The haul and carry records are already
  // converted and are turned back by dividing. Section 1 is registered twice, and the summaries
  // must count it only once.
  void SetUp() override {
    double* after = p.SoilLayers.ChangeRateAfterHaul;
    double* in = p.SoilLayers.ChangeRateInHaul;
    after[kSand] = 0.8, in[kSand] = 1.1;
    after[kSoftRock1] = 1.25, in[kSoftRock1] = 1.3;
    after[kSoftRock2] = 0.0, in[kSoftRock2] = 1.2;  // no after-haul rate
    after[kFill] = 1.0, in[kFill] = 1.05;
    Section(1);
    Section(2);
    Section(1);
    // With these rates the section-1 meshes give, converted, sand 10 × 0.8 = 8, kSoftRock1 4 ×
    // 1.25 = 5, kSoftRock2 0 and fill 2 + 8 = 10. That is a cut total of 13, against 16 on the
    // ground.
    Add(Mesh(0, 0, 1, {{kSand, 10}, {kSoftRock1, 4}, {kSoftRock2, 2}, {kFill, 2}}));
    Add(Mesh(0, 1, 1, {{kFill, 8}}));
    Add(Mesh(5, 5, 2, {{kSand, 6}, {kFill, 1}}));
    // Its sand of 100 shows up only once no section is registered, as 80 converted.
    Add(Mesh(9, 9, 0, {{kSand, 100}}));  // section 0 is not registered
    Finish();
    // Blocks are built before any haul record is put, so their volumes equal the meshes' and the
    // block after-haul table starts equal to the converted one.
    ASSERT_EQ(CalcBlockVolumes(p), 0);
    ASSERT_EQ(p.BlockCount, 2);

    // All hauls but the last automatic one lie in section 1, at 10, 50, 120, 500 and 75 m with
    // slopes 5, -3, 8, 1 and 2, so each distance and gradient class below catches a known set. The
    // volumes are converted ones.
    ASSERT_EQ(PutMeshInnerHaul(p, -1, Haul<MeshInnerHaulRecord>(1, 10, 5, {{kSand, 2}, {kFill, 2}})), 0);
    ASSERT_EQ(PutBlockInnerHaul(p, -1,
                                Haul<BlockInnerHaulRecord>(1, 50, -3, {{kSand, 1}, {kSoftRock2, 0.5}, {kFill, 1.6}})),
              0);
    // Manual hauls and carry blocks are checked only for a non-negative result, while the other
    // Put calls must return exactly 0.
    ASSERT_GE(PutManualHaul(p, -1, Haul<ManualHaulRecord>(1, 120, 8, {{kSand, 2}, {kFill, 2}})), 0);
    ASSERT_GE(PutManualHaul(p, -1, Haul<ManualHaulRecord>(1, 500, 1, {{kSand, 0.4}, {kFill, 0.4}})), 0);
    ASSERT_EQ(PutAutoHaul(p, -1, Haul<AutoHaulRecord>(1, 75, 2, {{kSoftRock1, 1.25}, {kFill, 1.25}})), 0);
    // The two automatic hauls with a virtual end carry 100 each, so any leak into the
    // automatic-haul row or a class column would show.
    AutoHaulRecord virtualSource = Haul<AutoHaulRecord>(1, 30, 0, {{kSand, 100}});
    virtualSource.SourceKind = kVirtualNode;
    ASSERT_EQ(PutAutoHaul(p, -1, virtualSource), 0);
    AutoHaulRecord virtualSink = Haul<AutoHaulRecord>(1, 30, 0, {{kFill, 100}});
    virtualSink.SinkKind = kVirtualNode;
    ASSERT_EQ(PutAutoHaul(p, -1, virtualSink), 0);
    // Section 2's automatic haul counts only in whole-site sums, where the fill becomes 1.25 + 0.8
    // = 2.05.
    ASSERT_EQ(PutAutoHaul(p, -1, Haul<AutoHaulRecord>(2, 40, 1, {{kSand, 0.8}, {kFill, 0.8}})), 0);

    // A carry-in volume lands in the sand column and a carry-out volume in the fill column. The
    // 3.333 appears as 3.33 after rounding.
    CarryBlockRecord in1;
    in1.Section = 1;
    in1.Volume = 3.333;
    ASSERT_GE(PutCarryInBlock(p, -1, in1), 0);
    CarryBlockRecord in2;
    in2.Section = 2;
    in2.Volume = 7;
    ASSERT_GE(PutCarryInBlock(p, -1, in2), 0);
    CarryBlockRecord out1;
    out1.Section = 1;
    out1.Volume = 2;
    ASSERT_GE(PutCarryOutBlock(p, -1, out1), 0);
    // The accumulation block adds its own item volumes to the carry row, rounded: sand 1.004
    // becomes 1.0 and the total 3.004 becomes 3.0.
    AccumulationBlockRecord store;
    store.Section = 2;
    store.ItemVolume[kSand] = 1.004;
    store.ItemVolume[kSoftRock1] = 2;
    store.ItemVolume[kCutTotal] = store.InitialTotal = 3.004;
    ASSERT_GE(PutAccumulationBlock(p, -1, store), 0);
  }

  // Built afresh by each test and read through Row.
  VolumeSummary s;
  const double* Row(int r) const { return s.Row(r); }
};

TEST_F(Summary, ConvertedRowsOfOneSectionAndTheBalance) {
  s.SummarySection = 1;
  ASSERT_EQ(BuildVolumeSummary(p, s, kSummaryConverted), 0);
  EXPECT_DOUBLE_EQ(Row(kRowMeshes)[kSand], 8.0);
  EXPECT_DOUBLE_EQ(Row(kRowMeshes)[kSoftRock1], 5.0);
  EXPECT_DOUBLE_EQ(Row(kRowMeshes)[kFill], 10.0);
  EXPECT_DOUBLE_EQ(Row(kRowMeshInnerHaul)[kSand], 2.0);
  // Blocks equal the meshes here, since they were built before the mesh-internal haul was put.
  EXPECT_DOUBLE_EQ(Row(kRowBlocks)[kCutTotal], 13.0);
  EXPECT_DOUBLE_EQ(Row(kRowBlockInnerHaul)[kSoftRock2], 0.5);
  EXPECT_DOUBLE_EQ(Row(kRowCarryBlocks)[kSand], 3.33);  // carry-in of section 1 only, rounded
  EXPECT_DOUBLE_EQ(Row(kRowCarryBlocks)[kFill], 2.0);   // carry-out
  EXPECT_DOUBLE_EQ(Row(kRowManualHaul)[kSand], 2.4);
  EXPECT_DOUBLE_EQ(Row(kRowAutoHaul)[kSand], 0.0);  // the virtual ends are left out
  EXPECT_DOUBLE_EQ(Row(kRowAutoHaul)[kFill], 1.25);
  // Balance 2 - 3 + 4 - 5 - 6.
  const double* b = Row(kRowBalance);
  // Sand: 8 - 1 + 3.33 - 2.4 - 0 = 7.93. Fill: 10 - 1.6 + 2 - 2.4 - 1.25 = 6.75. The cut total
  // 7.93 + 3.75 - 0.5 = 11.18 leaves fill out.
  EXPECT_NEAR(b[kSand], 7.93, kTol);
  EXPECT_NEAR(b[kSoftRock1], 3.75, kTol);
  EXPECT_NEAR(b[kSoftRock2], -0.5, kTol);
  EXPECT_NEAR(b[kFill], 6.75, kTol);
  EXPECT_NEAR(b[kCutTotal], 11.18, kTol);
  EXPECT_NEAR(b[kFillTotal], 6.75, kTol);
  // Every volume row keeps its totals: the cut total is the sum of slots 1 to 14 and the fill
  // total the sum of slots 16 to 18.
  for (int r = 0; r < kSummaryVolumeRows; ++r) {
    double cut = 0, fill = 0;
    for (int k = 1; k <= 14; ++k) cut += Row(r)[k];
    for (int k = 16; k <= 18; ++k) fill += Row(r)[k];
    EXPECT_NEAR(Row(r)[kCutTotal], cut, kTol) << "row " << r;
    EXPECT_NEAR(Row(r)[kFillTotal], fill, kTol) << "row " << r;
  }
  EXPECT_EQ(Row(kRowUnused)[kCutTotal], 0.0);
}

TEST_F(Summary, GroundAndInTransitBasesTurnConvertedRecordsBack) {
  s.SummarySection = 1;
  // Ground basis: the stored ground meshes as they are, and converted records divided by the
  // after-haul rate and rounded one record at a time.
  BuildVolumeSummary(p, s, kSummaryGround);
  EXPECT_DOUBLE_EQ(Row(kRowMeshes)[kSand], 10.0);
  EXPECT_DOUBLE_EQ(Row(kRowMeshes)[kSoftRock2], 2.0);
  EXPECT_DOUBLE_EQ(Row(kRowBlocks)[kCutTotal], 16.0);
  EXPECT_DOUBLE_EQ(Row(kRowBlockInnerHaul)[kSand], 1.25);    // 1 / 0.8
  EXPECT_DOUBLE_EQ(Row(kRowBlockInnerHaul)[kSoftRock2], 0);  // no rate: left out
  EXPECT_DOUBLE_EQ(Row(kRowCarryBlocks)[kSand], 4.16);       // 3.33 / 0.8 = 4.1625
  EXPECT_DOUBLE_EQ(Row(kRowManualHaul)[kSand], 3.0);          // 2.5 + 0.5, record by record
  EXPECT_DOUBLE_EQ(Row(kRowAutoHaul)[kSoftRock1], 1.0);
  EXPECT_NEAR(Row(kRowBalance)[kSand], 10 - 1.25 + 4.16 - 3.0, kTol);

  // In-transit basis: the ground volume times the in-haul rate, again rounded per record, so 1.68
  // is 1.6 / 1.0 × 1.05.
  BuildVolumeSummary(p, s, kSummaryInTransit);
  EXPECT_DOUBLE_EQ(Row(kRowMeshes)[kSand], 11.0);
  EXPECT_DOUBLE_EQ(Row(kRowMeshes)[kSoftRock1], 5.2);
  EXPECT_DOUBLE_EQ(Row(kRowMeshes)[kFill], 10.5);  // 2.1 + 8.4, mesh by mesh
  EXPECT_DOUBLE_EQ(Row(kRowBlockInnerHaul)[kSand], 1.38);  // 1 / 0.8 x 1.1 = 1.375
  EXPECT_DOUBLE_EQ(Row(kRowBlockInnerHaul)[kSoftRock2], 0);
  EXPECT_DOUBLE_EQ(Row(kRowBlockInnerHaul)[kFill], 1.68);
  EXPECT_DOUBLE_EQ(Row(kRowCarryBlocks)[kSand], 4.58);  // 3.33 / 0.8 x 1.1 = 4.57875
}

TEST_F(Summary, SectionSelectionCountsEachNumberOnceAndOnlyRegisteredSections) {
  // The whole site: sections 1 and 2 once each, the section-0 mesh left out.
  s.SummarySection = 0;
  BuildVolumeSummary(p, s, kSummaryConverted);
  // 12.8 = (10 + 6) × 0.8 from the meshes of sections 1 and 2. The section-0 mesh's 100 is absent,
  // and section 1's two registrations do not double it.
  EXPECT_DOUBLE_EQ(Row(kRowMeshes)[kSand], 12.8);
  EXPECT_DOUBLE_EQ(Row(kRowBlocks)[kSand], 12.8);
  // The accumulation block adds its sand 1.004, rounded to 1.0, and its kSoftRock1 of 2.0.
  EXPECT_NEAR(Row(kRowCarryBlocks)[kSand], 3.33 + 7 + 1.0, kTol);
  EXPECT_DOUBLE_EQ(Row(kRowCarryBlocks)[kSoftRock1], 2.0);
  // 1.25 comes from section 1 and 0.8 from section 2; both virtual-end hauls are still left out.
  EXPECT_NEAR(Row(kRowAutoHaul)[kFill], 2.05, kTol);

  // A number no slot has: nothing.
  s.SummarySection = 5;
  BuildVolumeSummary(p, s, kSummaryConverted);
  // Every slot of every volume row is zero, totals included.
  for (int r = 0; r < kSummaryVolumeRows; ++r)
    for (int k = 0; k < kSoilItemSlots; ++k) EXPECT_EQ(Row(r)[k], 0.0);

  // No section registered: the records of section 0, whatever is selected.
  p.SectionCount = 0;
  s.SummarySection = 2;
  BuildVolumeSummary(p, s, kSummaryConverted);
  // Only the section-0 mesh counts, 100 × 0.8 = 80. Every haul has section 1 or 2, so the
  // automatic row is empty.
  EXPECT_DOUBLE_EQ(Row(kRowMeshes)[kSand], 80.0);
  EXPECT_DOUBLE_EQ(Row(kRowMeshes)[kFill], 0.0);
  EXPECT_DOUBLE_EQ(Row(kRowAutoHaul)[kCutTotal], 0.0);
}

TEST_F(Summary, BlockAndCarryTotalsPerSection) {
  // Starting at -1 shows that the outputs were written.
  double cut = -1, fill = -1;
  ASSERT_EQ(SumBlockAndCarryVolumes(p, 1, cut, fill), 0);
  // Cut is the block's converted cut total 13 plus the carry-in 3.33. Fill is the block fill 10
  // plus the carry-out 2.
  EXPECT_NEAR(cut, 13 + 3.33, kTol);
  EXPECT_NEAR(fill, 10 + 2, kTol);
  SumBlockAndCarryVolumes(p, 2, cut, fill);
  EXPECT_NEAR(cut, 4.8 + 7 + 3.0, kTol);  // accumulation 3.004 rounded
  EXPECT_NEAR(fill, 1, kTol);
  SumBlockAndCarryVolumes(p, 0, cut, fill);
  // Section 0 takes both sections: 13 + 3.33 and 4.8 + 7 + 3.0.
  EXPECT_NEAR(cut, 16.33 + 14.8, kTol);
  EXPECT_NEAR(fill, 13, kTol);
  // After-haul volumes are what counts.
  p.BlockAfterHaulTable[0].Volume[kCutTotal] = 1.5;
  // A negative section number, like 0, takes every section. The changed after-haul cut total of
  // 1.5 replacing 13 shows which table is read.
  SumBlockAndCarryVolumes(p, -3, cut, fill);
  EXPECT_NEAR(cut, 1.5 + 3.33 + 14.8, kTol);
}

TEST_F(Summary, HaulClassesAreHalfOpenAndTheWorksLieAfterTheVolumes) {
  s.SummarySection = 1;
  // Left over from an earlier summary: cleared.
  s.VolumeSummaryRows[kRowMeshes][kSand] = 9;
  // Distance class [0, 50): the lower bound is inside, the upper one outside.
  SumHaulByClassRange(p, s, kClassDistance, 0, 50);
  EXPECT_EQ(Row(kRowMeshes)[kSand], 0.0);
  EXPECT_DOUBLE_EQ(Row(kRowMeshInnerHaul)[kSand], 2.0);
  // The work is volume times distance, 2 × 10. VolumeSummaryWorks[0] reads the same value as the
  // mesh-internal work row.
  EXPECT_DOUBLE_EQ(Row(kRowMeshInnerHaulWork)[kSand], 20.0);
  EXPECT_DOUBLE_EQ(s.VolumeSummaryWorks[0][kSand], 20.0);
  EXPECT_DOUBLE_EQ(s.VolumeSummaryWorks[0][kCutTotal], 20.0);
  EXPECT_EQ(Row(kRowBlockInnerHaul)[kCutTotal], 0.0);  // 50 is the next class's

  SumHaulByClassRange(p, s, kClassDistance, 50, 100);
  EXPECT_DOUBLE_EQ(Row(kRowBlockInnerHaul)[kSand], 1.0);
  EXPECT_DOUBLE_EQ(Row(kRowAutoHaul)[kSoftRock1], 1.25);
  // This is 1.6 × 50 of fill on the block-internal haul. VolumeSummaryWorks[3] holds the automatic
  // haul's work, 1.25 × 75.
  EXPECT_DOUBLE_EQ(s.VolumeSummaryWorks[1][kFillTotal], 80.0);
  EXPECT_DOUBLE_EQ(s.VolumeSummaryWorks[3][kSoftRock1], 93.75);
  // Each call replaces the previous sums, so the 10 m haul is gone.
  EXPECT_EQ(Row(kRowMeshInnerHaul)[kSand], 0.0);

  // Gradient class [0, 6) takes hauls by slope. The 120 m manual haul at slope 8 stays out, and so
  // do the virtual-end hauls at slope 0.
  SumHaulByClassRange(p, s, kClassGradient, 0, 6);
  EXPECT_DOUBLE_EQ(Row(kRowMeshInnerHaul)[kSand], 2.0);  // slope 5
  EXPECT_DOUBLE_EQ(Row(kRowAutoHaul)[kSoftRock1], 1.25);  // slope 2
  EXPECT_DOUBLE_EQ(Row(kRowManualHaul)[kSand], 0.4);      // slope 1
  EXPECT_EQ(Row(kRowBlockInnerHaul)[kCutTotal], 0.0);     // slope -3

  // kClassAll ignores the bounds and takes every haul.
  SumHaulByClassRange(p, s, kClassAll, 0, 0);
  EXPECT_DOUBLE_EQ(Row(kRowManualHaul)[kSand], 2.4);
  EXPECT_DOUBLE_EQ(Row(kRowManualHaulWork)[kSand], 440.0);  // 2 x 120 + 0.4 x 500
  EXPECT_DOUBLE_EQ(Row(kRowAutoHaul)[kSand], 0.0);         // virtual ends left out

  // A mode outside the known ones selects no haul, even with bounds that would hold every distance
  // and slope.
  SumHaulByClassRange(p, s, 7, -1e9, 1e9);
  for (int r = 0; r < kSummaryRows; ++r) EXPECT_EQ(Row(r)[kCutTotal], 0.0);
}

// ---- The conversion sheet ----------------------------------------------

struct Sheet : Summary {
  // Indexed by table, item slot and column; besides the class columns it has carry, balance and
  // total columns.
  ConversionSheet t;
  void SetUp() override {
    Summary::SetUp();
    // Three distance classes [0, 50), [50, 100) and [100, 200) with weight 1. The 500 m manual
    // haul falls in none of them.
    ClassTable& c = p.Classes.DistanceClasses;
    c.Count = 3;
    const double bounds[4] = {0, 50, 100, 200};
    for (int i = 0; i < 3; ++i) {
      c.From[i] = bounds[i];
      c.To[i] = bounds[i + 1];
      c.Weight[i] = 1;
    }
  }
  // As the tests read the sheet, table 0 is the mesh-internal haul, 1 the block-internal haul, 2
  // the automatic haul and 3 the manual haul. Table 4 is their sum, 5 that sum on the ground
  // basis, 6 the correction and 7 the result.
  double T(int table, int slot, int column) const { return t.At(table, slot, column); }
};

constexpr int kCarry = ConversionSheet::kCarryColumn;
constexpr int kBalance = ConversionSheet::kBalanceColumn;
constexpr int kTotal = ConversionSheet::kTotalColumn;

TEST_F(Sheet, DistanceClassesWorkedByHand) {
  // This overload also builds the summary into s and sets its section.
  ASSERT_EQ(BuildConversionSheet(p, s, 1, kClassDistance, t), 0);
  EXPECT_EQ(s.SummarySection, 1);
  // The meshes' ground volume and the converted balance and carry.
  EXPECT_DOUBLE_EQ(T(7, kSand, kTotal), 10.0);
  EXPECT_DOUBLE_EQ(T(7, kCutTotal, kTotal), 16.0);
  EXPECT_NEAR(T(4, kSand, kBalance), 7.93, kTol);
  EXPECT_DOUBLE_EQ(T(5, kSand, kBalance), 9.91);  // 7.93 / 0.8 = 9.9125
  EXPECT_DOUBLE_EQ(T(5, kSoftRock1, kBalance), 3.0);
  // The carry is converted on table 4 and turned back to ground on tables 5 and 7 (3.33 / 0.8
  // rounded); the correction leaves it untouched.
  EXPECT_DOUBLE_EQ(T(4, kSand, kCarry), 3.33);
  EXPECT_DOUBLE_EQ(T(5, kSand, kCarry), 4.16);
  EXPECT_DOUBLE_EQ(T(7, kSand, kCarry), 4.16);
  EXPECT_DOUBLE_EQ(T(6, kSand, kCarry), 0.0);
  // Classes: mesh-internal at 10 m, block-internal at 50 and automatic at 75,
  // manual at 120; the manual haul at 500 m is in none.
  EXPECT_DOUBLE_EQ(T(0, kSand, 0), 2.0);
  // 2 / 0.8 on the ground basis.
  EXPECT_DOUBLE_EQ(T(5, kSand, 0), 2.5);
  EXPECT_DOUBLE_EQ(T(1, kSand, 1), 1.0);
  EXPECT_DOUBLE_EQ(T(2, kSoftRock1, 1), 1.25);  // table 2 is the automatic haul
  EXPECT_DOUBLE_EQ(T(3, kSand, 2), 2.0);        // table 3 the manual one
  EXPECT_DOUBLE_EQ(T(3, kSand, 1), 0.0);
  // 1 + 0.5 + 1.25 from the 50 m block haul and the 75 m automatic one; fill stays out of the cut
  // total.
  EXPECT_DOUBLE_EQ(T(4, kCutTotal, 1), 2.75);
  EXPECT_DOUBLE_EQ(T(5, kSoftRock1, 1), 1.0);
  // Mean haul distance: work over volume of the column.
  EXPECT_DOUBLE_EQ(T(0, ConversionSheet::kMeanDistanceSlot, 0), 10.0);
  EXPECT_DOUBLE_EQ(T(1, ConversionSheet::kMeanDistanceSlot, 1), 50.0);
  EXPECT_DOUBLE_EQ(T(2, ConversionSheet::kMeanDistanceSlot, 1), 75.0);
  // Cut works 1 × 50, 0.5 × 50 and 1.25 × 75 over the column's cut volume of 2.75.
  EXPECT_DOUBLE_EQ(T(4, ConversionSheet::kMeanDistanceSlot, 1), (50.0 + 25.0 + 93.75) / 2.75);
  // A column with no volume gives 0 instead of dividing by zero.
  EXPECT_DOUBLE_EQ(T(3, ConversionSheet::kMeanDistanceSlot, 0), 0.0);  // no volume
  // Total: balance - carry + classes = 9.91 - 4.16 + 2.5 + 1.25 + 2.5 = 12.
  EXPECT_NEAR(T(5, kSand, kTotal), 12.0, kTol);
  // The correction is the meshes' ground sand 10 minus 12.
  EXPECT_NEAR(T(6, kSand, kTotal), -2.0, kTol);
  // -2 spread over 16.16 with a running rest: -0.31, -0.15, -0.31, and -1.23 to the balance.
  EXPECT_DOUBLE_EQ(T(6, kSand, 0), -0.31);
  EXPECT_DOUBLE_EQ(T(6, kSand, 1), -0.15);
  EXPECT_DOUBLE_EQ(T(6, kSand, 2), -0.31);
  EXPECT_NEAR(T(6, kSand, kBalance), -1.23, kTol);
  // 2.5 - 0.31 = 2.19 and 9.91 - 1.23 = 8.68. Then 8.68 - 4.16 + 2.19 + 1.10 + 2.19 gives back the
  // ground 10.
  EXPECT_NEAR(T(7, kSand, 0), 2.19, kTol);
  EXPECT_NEAR(T(7, kSand, kBalance), 8.68, kTol);
  // 軟岩Ⅱ has no after-haul rate: nothing turned back, the correction carries it all.
  EXPECT_EQ(T(5, kSoftRock2, 1), 0.0);
  EXPECT_EQ(T(5, kSoftRock2, kBalance), 0.0);
  // Table 5 is all zero for this item, so the whole ground volume of 2 becomes the correction.
  // Having no column to share it, it goes to the balance.
  EXPECT_DOUBLE_EQ(T(6, kSoftRock2, kTotal), 2.0);
  EXPECT_DOUBLE_EQ(T(6, kSoftRock2, kBalance), 2.0);
  EXPECT_DOUBLE_EQ(T(7, kSoftRock2, kBalance), 2.0);
  // Nothing outside the columns in use.
  for (int table = 0; table < ConversionSheet::kTables; ++table)
    for (int slot = 0; slot < ConversionSheet::kSlots; ++slot)
      for (int c : {3, 100, 128, 132, 135}) EXPECT_EQ(T(table, slot, c), 0.0);
}

// What every sheet must satisfy, for the classes in use.
void ExpectSheetAddsUp(const Project& p, const ConversionSheet& t, int section, int classes) {
  VolumeSummary ground;
  ground.SummarySection = section;
  // The ground summary of the same section is the reference for table 7's total.
  BuildVolumeSummary(p, ground, kSummaryGround);
  for (int r = 1; r <= 14; ++r) {
    // Table 7 gives the meshes' ground volume, column by column.
    EXPECT_NEAR(t.At(7, r, kTotal), ground.VolumeSummaryRows[kRowMeshes][r], kTol) << "item " << r;
    // Balance minus carry plus every class column of table 7 must give the meshes' ground volume
    // back, so the correction leaves nothing over.
    double decided = t.At(7, r, kBalance) - t.At(7, r, kCarry);
    for (int i = 0; i < classes; ++i) {
      decided += t.At(7, r, i);
      EXPECT_NEAR(t.At(4, r, i), t.At(0, r, i) + t.At(1, r, i) + t.At(2, r, i) + t.At(3, r, i), kTol);
      const double rate = p.SoilLayers.ChangeRateAfterHaul[r];
      // Table 5 is table 4 divided by the after-haul rate and rounded, or 0 when the rate is 1e-7
      // or less.
      EXPECT_DOUBLE_EQ(t.At(5, r, i), rate > 1e-7 ? RoundValue(p, t.At(4, r, i) / rate, kVolume) : 0.0);
    }
    EXPECT_NEAR(decided, t.At(7, r, kTotal), 1e-8) << "item " << r;
  }
  // In every table and column, the cut-total slot equals the sum of slots 1 to 14.
  for (int table = 0; table < ConversionSheet::kTables; ++table)
    for (int c = 0; c < ConversionSheet::kColumns; ++c) {
      double sum = 0;
      for (int r = 1; r <= 14; ++r) sum += t.At(table, r, c);
      EXPECT_NEAR(t.At(table, ConversionSheet::kCutTotalSlot, c), sum, 1e-8) << table << "/" << c;
    }
}

TEST_F(Sheet, EveryClassModeAndSectionAddsUpToTheMeshes) {
  for (int section : {0, 1, 2})
    for (int mode : {kClassAll, kClassDistance, kClassGradient}) {
      SCOPED_TRACE(testing::Message() << "section " << section << " mode " << mode);
      // This overload takes no summary.
      ASSERT_EQ(BuildConversionSheet(p, section, mode, t), 0);
      // Distance mode has the fixture's three classes, gradient mode whatever count the gradient
      // table holds, and kClassAll one column.
      const int classes = mode == kClassDistance ? 3 : mode == kClassGradient ? p.Classes.GradientClasses.Count : 1;
      ExpectSheetAddsUp(p, t, section, classes);
    }
  // One column for all hauls: the 500 m haul is in it.
  BuildConversionSheet(p, 1, kClassAll, t);
  // Mesh-internal 2, block-internal 1, and manual 2 and 0.4. The only automatic sand lies on a
  // virtual-end haul.
  EXPECT_NEAR(T(4, kSand, 0), 2 + 1 + 2 + 0.4, kTol);
  EXPECT_NEAR(T(3, kSand, 0), 2.4, kTol);
}

TEST_F(Sheet, ClassColumnsAreWhatSummingClassByClassGives) {
  ClassTable& g = p.Classes.GradientClasses;
  // Gradient classes [-10, -2), [-2, 0), [0, 5) and [5, 10).
  g.Count = 4;
  const double bounds[5] = {-10, -2, 0, 5, 10};
  for (int i = 0; i < 4; ++i) g.From[i] = bounds[i], g.To[i] = bounds[i + 1], g.Weight[i] = 1;
  for (int mode : {kClassDistance, kClassGradient}) {
    BuildConversionSheet(p, 0, mode, t);
    const ClassTable& c = mode == kClassDistance ? p.Classes.DistanceClasses : g;
    for (int i = 0; i < c.Count; ++i) {
      VolumeSummary one;
      one.SummarySection = 0;
      SumHaulByClassRange(p, one, mode, c.From[i], c.To[i]);
      for (int r = 1; r <= 14; ++r) {
        // Exact equality: each column must hold the same sums SumHaulByClassRange gives for that
        // class alone.
        EXPECT_EQ(T(0, r, i), one.Row(kRowMeshInnerHaul)[r]);
        EXPECT_EQ(T(1, r, i), one.Row(kRowBlockInnerHaul)[r]);
        EXPECT_EQ(T(2, r, i), one.Row(kRowAutoHaul)[r]);
        EXPECT_EQ(T(3, r, i), one.Row(kRowManualHaul)[r]);
      }
    }
  }
}

// Class tables of every shape a user can enter: overlapping, nested, equal
// and reversed classes, empty ones, bounds that are infinite, -0 or not a
// number; hauls exactly on bounds, at an infinite distance or slope and at
// one that is not a number. Every column holds exactly what summing its
// class alone gives.
TEST_F(Sheet, ClassColumnsOfAnyClassTableAreWhatSummingClassByClassGives) {
  const double inf = HUGE_VAL, nan = std::nan("");
  // Extra hauls at a NaN distance and slope, at an infinite distance and slope, and at 0 and -0
  // exercise the bound comparisons.
  ASSERT_EQ(PutMeshInnerHaul(p, -1, Haul<MeshInnerHaulRecord>(1, nan, nan, {{kSand, 0.7}})), 0);
  ASSERT_EQ(PutMeshInnerHaul(p, -1, Haul<MeshInnerHaulRecord>(1, inf, -inf, {{kSand, 0.3}})), 0);
  ASSERT_EQ(PutBlockInnerHaul(p, -1, Haul<BlockInnerHaulRecord>(1, 0.0, -0.0, {{kSoftRock1, 0.9}})), 0);
  struct Range {
    double from, to;
  };
  const std::vector<std::vector<Range>> tables = {
      {{0, 100}, {50, 150}, {10, 75}, {75, 80}, {0, 1000}},      // overlapping and nested
      {{50, 50}, {120, 40}, {-0.0, 10}, {0.0, 0.0}, {10, 11}},    // empty, reversed, -0 and 0
      {{-inf, 50}, {40, inf}, {-inf, inf}, {inf, inf}, {-inf, -inf}},
      {{nan, 100}, {0, nan}, {nan, nan}, {0, 600}, {40, 120.5}},  // bounds that are not a number
      {{10, 75}, {10, 75}, {-3, 2}, {-3, 2}, {2, 8}},             // equal classes
      {{5, 6}},
  };
  for (std::size_t n = 0; n < tables.size(); ++n)
    for (int mode : {kClassDistance, kClassGradient}) {
      SCOPED_TRACE(testing::Message() << "table " << n << " mode " << mode);
      // The same ranges serve as distance classes in one mode and as gradient classes in the
      // other.
      ClassTable& c = mode == kClassDistance ? p.Classes.DistanceClasses : p.Classes.GradientClasses;
      c.Count = int32_t(tables[n].size());
      for (int i = 0; i < c.Count; ++i) c.From[i] = tables[n][i].from, c.To[i] = tables[n][i].to, c.Weight[i] = 1;
      for (int section : {0, 1}) {
        BuildConversionSheet(p, section, mode, t);
        for (int i = 0; i < c.Count; ++i) {
          VolumeSummary one;
          one.SummarySection = section;
          SumHaulByClassRange(p, one, mode, c.From[i], c.To[i]);
          for (int r = 1; r <= 14; ++r) {
            EXPECT_EQ(T(0, r, i), one.Row(kRowMeshInnerHaul)[r]) << "class " << i << " item " << r;
            EXPECT_EQ(T(1, r, i), one.Row(kRowBlockInnerHaul)[r]) << "class " << i << " item " << r;
            EXPECT_EQ(T(2, r, i), one.Row(kRowAutoHaul)[r]) << "class " << i << " item " << r;
            EXPECT_EQ(T(3, r, i), one.Row(kRowManualHaul)[r]) << "class " << i << " item " << r;
          }
        }
      }
    }
  // Two columns by hand: [0, 1000) takes every haul of section 1 at a finite
  // distance, [0, 100) neither manual haul (120 m and 500 m).
  p.Classes.DistanceClasses.Count = 5;
  for (int i = 0; i < 5; ++i)
    p.Classes.DistanceClasses.From[i] = tables[0][std::size_t(i)].from,
    p.Classes.DistanceClasses.To[i] = tables[0][std::size_t(i)].to;
  BuildConversionSheet(p, 1, kClassDistance, t);
  EXPECT_NEAR(T(0, kSand, 4), 2.0, kTol);  // the 10 m haul, not the NaN or the infinite one
  EXPECT_NEAR(T(3, kSand, 4), 2.4, kTol);
  EXPECT_NEAR(T(0, kSand, 0), 2.0, kTol);
  // [0, 100) holds neither manual haul.
  EXPECT_NEAR(T(3, kSand, 0), 0.0, kTol);
}

TEST_F(Sheet, AnEmptyClassTableLeavesEverythingToTheBalance) {
  // With no class, every haul volume stays in the balance, so balance minus carry equals the
  // meshes' ground sand.
  p.Classes.DistanceClasses.Count = 0;
  BuildConversionSheet(p, 1, kClassDistance, t);
  EXPECT_EQ(T(4, kCutTotal, 0), 0.0);
  ExpectSheetAddsUp(p, t, 1, 0);
  EXPECT_NEAR(T(7, kSand, kBalance) - T(7, kSand, kCarry), 10.0, kTol);
}

TEST_F(Sheet, AClassModeOutsideTheChoicesPutsNoHaulInItsColumn) {
  // Neither -1 nor 3 is kClassAll, kClassDistance or kClassGradient; column 0 must still add up
  // and stay empty.
  for (int mode : {-1, 3}) {
    SCOPED_TRACE(mode);
    BuildConversionSheet(p, 1, mode, t);
    for (int table = 0; table <= 5; ++table) EXPECT_EQ(T(table, ConversionSheet::kCutTotalSlot, 0), 0.0);
    ExpectSheetAddsUp(p, t, 1, 1);
    EXPECT_NEAR(T(7, kSand, kBalance) - T(7, kSand, kCarry), 10.0, kTol);
  }
}

// ---- On a computed grid --------------------------------------------------

struct SummaryOnGrid : mesh_test::MeshFixture {};

TEST_F(SummaryOnGrid, RowsAgreeWithTheTablesAfterEveryCalculation) {
  Use({2, 12, 16});
  // Volumes kept to three decimals.
  p.Calc.Decimals[kVolume] = 3;
  // Allows the mesh and block calculations and switches on both internal hauls computed below.
  p.Calc.MeshCalcAllowed = p.Calc.BlockCalcAllowed = 1;
  p.Calc.MeshHaulOn = p.Calc.BlockInnerHaulOn = 1;
  p.SoilLayers.ChangeRateAfterHaul[kSand] = 0.9;
  p.SoilLayers.ChangeRateAfterHaul[kSoftRock1] = 1.2;
  p.SoilLayers.ChangeRateAfterHaul[kFill] = 1.0;
  p.Design.BlockPitchI = p.Design.BlockPitchJ = 3;
  // An 11 by 11 grid at 10 m with a wavy ground and a gently tilted plan, so that both cut and
  // fill and internal hauls occur.
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 10; ++j) {
      const double x = 10.0 * j, y = 10.0 * i;
      const double ground = 50 + 2.5 * std::sin(x / 17.0) * std::cos(y / 23.0);
      Point(i, j, 50 + 0.01 * y, ground, {{2, ground - 0.8}, {12, 0.15}, {16, 0.04}});
    }
  // The order matters: meshes first, then their internal haul, then blocks built from the meshes
  // after it, then the blocks' own haul.
  ASSERT_GT(CalcMeshVolumes(p), 0);
  ASSERT_EQ(CalcMeshInnerHaul(p), 0);
  ASSERT_EQ(CalcBlockVolumes(p), 0);
  ASSERT_EQ(CalcBlockInnerHaul(p), 0);
  // Without hauls the comparisons below would hold trivially.
  ASSERT_GT(p.MeshInnerHaulCount, 0);
  ASSERT_GT(p.BlockInnerHaulCount, 0);

  VolumeSummary s;
  BuildVolumeSummary(p, s, kSummaryConverted);
  // Reference sums taken straight from the stored tables.
  double meshes[kSoilItemSlots] = {}, after[kSoilItemSlots] = {}, blocks[kSoilItemSlots] = {},
         blocksAfter[kSoilItemSlots] = {};
  for (int32_t m = 0; m < p.MeshCount; ++m)
    for (int k = 0; k < kSoilItemSlots; ++k) {
      meshes[k] += p.MeshConvertedTable[m].Volume[k];
      after[k] += p.MeshAfterHaulTable[m].Volume[k];
    }
  for (int32_t b = 0; b < p.BlockCount; ++b)
    for (int k = 0; k < kSoilItemSlots; ++k) {
      blocks[k] += p.BlockConvertedTable[b].Volume[k];
      blocksAfter[k] += p.BlockAfterHaulTable[b].Volume[k];
    }
  // A spread of item slots and total slots, checked one by one.
  for (int k : {1, 2, 12, 15, 16, 18, 19}) {
    SCOPED_TRACE(testing::Message() << "item " << k);
    EXPECT_NEAR(s.Row(kRowMeshes)[k], meshes[k], 1e-8);
    // The blocks summed the meshes after their internal haul.
    EXPECT_NEAR(s.Row(kRowMeshes)[k] - s.Row(kRowMeshInnerHaul)[k], s.Row(kRowBlocks)[k], 1e-8);
    EXPECT_NEAR(s.Row(kRowBlocks)[k], blocks[k], 1e-8);
    // The balance is what the blocks keep after their own haul.
    EXPECT_NEAR(s.Row(kRowBalance)[k], blocksAfter[k], 1e-8);
  }
  EXPECT_GT(s.Row(kRowMeshInnerHaul)[kCutTotal], 0);
  EXPECT_GT(s.Row(kRowBlockInnerHaul)[kCutTotal], 0);

  ConversionSheet t;
  // One kClassAll column must add up too, and its inner-haul cut totals must equal the summary's.
  BuildConversionSheet(p, 0, kClassAll, t);
  ExpectSheetAddsUp(p, t, 0, 1);
  EXPECT_NEAR(t.At(0, kCutTotal, 0), s.Row(kRowMeshInnerHaul)[kCutTotal], 1e-8);
  EXPECT_NEAR(t.At(1, kCutTotal, 0), s.Row(kRowBlockInnerHaul)[kCutTotal], 1e-8);
}

}  // namespace
