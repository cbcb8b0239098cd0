// Mesh-internal and block-internal haul: the split of the balanced volume
// over the items, distance, slope and work, the after-haul and remaining
// tables, and what the drivers clear and reset.
#include "brasko/calc/InnerHaul.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "BlockHaulFixture.h"
#include "brasko/calc/BlockResultsGuard.h"
#include "brasko/calc/BlockVolume.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/Tables.h"
#include "brasko/model/ValueLimits.h"
#include "support/PlatformDoubles.h"

using namespace brasko;
using block_test::BlockHaulFixture;

namespace {

struct InnerHaul : BlockHaulFixture {};

// ---- The split ------------------------------------------------------------

struct SplitCase {
  const char* name;
  std::map<int, double> items;  // cut and fill items of the mesh
  std::map<int, double> parts;  // expected hauled part per item
};

struct InnerHaulSplit : BlockHaulFixture, ::testing::WithParamInterface<SplitCase> {};

TEST_P(InnerHaulSplit, PartsAddUpToSmallerTotalMeshKeepsRest) {
  const SplitCase& c = GetParam();
  MeshRecord m = Mesh(0, 0, 0, {});
  for (const auto& [k, v] : c.items) m.Volume[k] = v;
  RecomputeMeshTotals(m);
  const MeshRecord before = m;
  const double hauled = std::min(before.CutTotal, before.FillTotal);

  MeshInnerHaulRecord h;
  ASSERT_EQ(HaulWithinMesh(p, m, h), 0);
  for (int k = 0; k < kSoilItemSlots; ++k) {
    if (k == kCutTotal || k == kFillTotal) continue;
    const auto it = c.parts.find(k);
    EXPECT_DOUBLE_EQ(h.ItemVolume[k], it == c.parts.end() ? 0.0 : it->second) << "item " << k;
    EXPECT_NEAR(m.Volume[k] + h.ItemVolume[k], before.Volume[k], 1e-12) << "item " << k;
  }
  EXPECT_NEAR(h.ItemVolume[kCutTotal], hauled, 1e-9);
  EXPECT_NEAR(h.ItemVolume[kFillTotal], hauled, 1e-9);
  EXPECT_DOUBLE_EQ(h.Volume, h.ItemVolume[kCutTotal]);
  EXPECT_NEAR(m.CutTotal, before.CutTotal - hauled, 1e-9);
  EXPECT_NEAR(m.FillTotal, before.FillTotal - hauled, 1e-9);
  EXPECT_DOUBLE_EQ(m.Volume[kCutTotal], m.CutTotal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InnerHaulSplit,
    ::testing::Values(
        // 5.00 of 12.34: 3.38 from 土砂 (5 x 8.34 / 12.34), the rest 1.62 from 軟岩Ⅰ.
        SplitCase{"TwoCutItems", {{1, 8.34}, {2, 4.00}, {18, 5.00}}, {{1, 3.38}, {2, 1.62}, {18, 5.00}}},
        // Only 土砂 has cut: all of it comes from there; the fill items share.
        SplitCase{"OneCutItem", {{1, 6.00}, {16, 1.00}, {18, 9.00}}, {{1, 6.00}, {16, 0.60}, {18, 5.40}}},
        // Thirds: 0.67, then half of 1.33 (0.665, a half: up under rule B),
        // and the last takes the rest 0.66.
        SplitCase{"RunningRemainder", {{1, 1.00}, {2, 1.00}, {3, 1.00}, {18, 2.00}},
                  {{1, 0.67}, {2, 0.67}, {3, 0.66}, {18, 2.00}}},
        // Equal totals: everything is hauled.
        SplitCase{"Balanced", {{1, 2.50}, {12, 0.50}, {17, 1.00}, {18, 2.00}},
                  {{1, 2.50}, {12, 0.50}, {17, 1.00}, {18, 2.00}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InnerHaul, ARecordWithoutCutOrFillMakesNoHaulAndStaysAsItWas) {
  for (const auto& items : std::vector<std::map<int, double>>{
           {{1, 3.0}}, {{18, 3.0}}, {}, {{1, -2.0}, {18, 3.0}}, {{1, 2.0}, {18, -3.0}}}) {
    MeshRecord m = Mesh(0, 0, 0, {});
    for (const auto& [k, v] : items) m.Volume[k] = v;
    RecomputeMeshTotals(m);
    const MeshRecord before = m;
    MeshInnerHaulRecord h;
    h.Volume = 77.0;
    EXPECT_EQ(HaulWithinMesh(p, m, h), -1);
    EXPECT_EQ(h.Volume, 77.0);
    for (int k = 0; k < kSoilItemSlots; ++k) EXPECT_EQ(m.Volume[k], before.Volume[k]);
  }
}

TEST_F(InnerHaul, TotalsAreTakenFromTheItemsNotFromStaleHeads) {
  // A converted record read with totals that disagree with its items.
  MeshRecord m = Mesh(0, 0, 0, {{kSand, 4.0}, {kFill, 10.0}});
  m.Volume[kCutTotal] = m.CutTotal = 9.0;
  MeshInnerHaulRecord h;
  ASSERT_EQ(HaulWithinMesh(p, m, h), 0);
  EXPECT_DOUBLE_EQ(h.Volume, 4.0);
  EXPECT_DOUBLE_EQ(h.ItemVolume[kFill], 4.0);
  EXPECT_DOUBLE_EQ(m.Volume[kSand], 0.0);
  EXPECT_DOUBLE_EQ(m.FillTotal, 6.0);
}

// ---- Distance, slope and work, worked by hand --------------------------------

struct SlopeCase {
  const char* name;
  int unit;
  double xb, yb, zc, zb;
  double distance, slope, work;  // work of 4.00 hauled
};

struct InnerHaulSlope : BlockHaulFixture, ::testing::WithParamInterface<SlopeCase> {};

TEST_P(InnerHaulSlope, DistanceSlopeAndWorkAreRoundedByTheirKinds) {
  const SlopeCase& c = GetParam();
  p.Calc.MeshHaulOn = 1;
  p.Calc.GradientUnit = c.unit;
  MeshRecord m = Mesh(2, 3, 0, {{kSand, 1.5}, {kSoftRock2, 2.5}, {kFill, 7.0}}, c.zc, c.zb);
  m.Xc = 100.0;
  m.Yc = 200.0;
  m.Xb = c.xb;
  m.Yb = c.yb;
  Add(m);
  Finish();
  ASSERT_EQ(CalcMeshInnerHaul(p), 0);
  ASSERT_EQ(p.MeshInnerHaulCount, 1);
  const MeshInnerHaulRecord& h = p.MeshInnerHaulTable[0];
  EXPECT_EQ(h.I, 2);
  EXPECT_EQ(h.J, 3);
  EXPECT_DOUBLE_EQ(h.Distance, c.distance);
  EXPECT_DOUBLE_EQ(h.Slope, c.slope);
  EXPECT_DOUBLE_EQ(h.Work, c.work);
  EXPECT_DOUBLE_EQ(h.ItemWork[kSand], RoundValue(p, 1.5 * std::hypot(c.xb - 100.0, c.yb - 200.0), kWork));
  EXPECT_DOUBLE_EQ(h.ItemWork[kFill], c.work);
  EXPECT_DOUBLE_EQ(h.ItemWork[kFillTotal], c.work);
  EXPECT_DOUBLE_EQ(h.Volume, 4.0);
  EXPECT_DOUBLE_EQ(h.Zc, c.zc);
  EXPECT_DOUBLE_EQ(h.Zb, c.zb);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InnerHaulSlope,
    ::testing::Values(
        // 30-40-50 in plan, 5 m up: 10 %, or atan2(5, 50) = 5.7106 degrees.
        SlopeCase{"UpPercent", 2, 130.0, 240.0, 10.0, 15.0, 50.0, 10.0, 200.0},
        SlopeCase{"UpDegrees", 1, 130.0, 240.0, 10.0, 15.0, 50.0, 5.71, 200.0},
        // The fill lies lower than the cut: a negative slope.
        SlopeCase{"DownPercent", 2, 130.0, 240.0, 15.0, 10.0, 50.0, -10.0, 200.0},
        SlopeCase{"DownDegrees", 1, 70.0, 160.0, 15.0, 10.0, 50.0, -5.71, 200.0},
        // Rounded distance, unrounded in the work: sqrt(2) x 4 = 5.657.
        SlopeCase{"Diagonal", 2, 101.0, 201.0, 0.0, 1.0, 1.41, 70.71, 5.66},
        // Centroids at the same plan position: no distance, no slope, no work.
        SlopeCase{"SamePlace", 1, 100.0, 200.0, 10.0, 12.0, 0.0, 0.0, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The mesh driver -----------------------------------------------------

TEST_F(InnerHaul, MeshDriverHaulsMixedMeshesAndTheAfterHaulStageHoldsWhatIsLeft) {
  platform_test::PlatformDoubles doubles;
  p.Calc.MeshHaulOn = 1;
  p.SoilLayers.ChangeRateAfterHaul[kSand] = 0.9;
  p.SoilLayers.ChangeRateAfterHaul[kFill] = 1.2;
  Add(Mesh(0, 0, 0, {{kSand, 10.0}, {kFill, 5.0}}, 3.0, 1.0));
  Add(Mesh(0, 1, 0, {{kSand, 8.0}}));              // cut only
  Add(Mesh(1, 0, 0, {{kSand, 2.0}, {kFill, 20.0}}));
  Finish();
  p.BlockCount = 4;
  p.BlockInnerHaulCount = 2;
  p.AutoHaulCount = 1;
  ASSERT_EQ(CalcMeshInnerHaul(p), 0);
  EXPECT_EQ(p.BlockCount, 0);
  EXPECT_EQ(p.BlockInnerHaulCount, 0);
  EXPECT_EQ(p.AutoHaulCount, 0);
  EXPECT_EQ(doubles.progress.Line1History(), std::vector<std::string>{kMeshInnerHaulProgressText});
  EXPECT_FALSE(doubles.progress.IsShown());

  ASSERT_EQ(p.MeshInnerHaulCount, 2);
  // Converted: 9 cut and 6 fill, then 1.8 cut and 24 fill.
  EXPECT_EQ(std::make_pair(p.MeshInnerHaulTable[0].I, p.MeshInnerHaulTable[0].J), std::make_pair(0, 0));
  EXPECT_DOUBLE_EQ(p.MeshInnerHaulTable[0].Volume, 6.0);
  EXPECT_EQ(p.MeshInnerHaulTable[1].I, 1);
  EXPECT_DOUBLE_EQ(p.MeshInnerHaulTable[1].Volume, 1.8);
  for (int32_t s = 0; s < p.MeshCount; ++s) {
    double hauled[kSoilItemSlots] = {};
    for (int32_t h = 0; h < p.MeshInnerHaulCount; ++h) {
      const MeshInnerHaulRecord& r = p.MeshInnerHaulTable[h];
      if (r.I != p.MeshConvertedTable[s].I || r.J != p.MeshConvertedTable[s].J) continue;
      for (int k = 0; k < kSoilItemSlots; ++k) hauled[k] += r.ItemVolume[k];
    }
    for (int k : {1, 2, 16, 17, 18})
      EXPECT_NEAR(p.MeshAfterHaulTable[s].Volume[k] + hauled[k], p.MeshConvertedTable[s].Volume[k], 1e-9);
  }
  EXPECT_DOUBLE_EQ(p.MeshAfterHaulTable[0].CutTotal, 3.0);
  EXPECT_DOUBLE_EQ(p.MeshAfterHaulTable[0].FillTotal, 0.0);
  EXPECT_DOUBLE_EQ(p.MeshAfterHaulTable[1].CutTotal, 7.2);
  EXPECT_DOUBLE_EQ(p.MeshAfterHaulTable[2].FillTotal, 22.2);

  // A second run starts again from the converted meshes.
  const MeshInnerHaulRecord first = p.MeshInnerHaulTable[0];
  ASSERT_EQ(CalcMeshInnerHaul(p), 0);
  ASSERT_EQ(p.MeshInnerHaulCount, 2);
  EXPECT_EQ(p.MeshInnerHaulTable[0].Volume, first.Volume);
  EXPECT_EQ(p.MeshInnerHaulTable[0].Work, first.Work);
  EXPECT_DOUBLE_EQ(p.MeshAfterHaulTable[0].CutTotal, 3.0);
}

TEST_F(InnerHaul, MeshDriverRefusalsAndSwitchingTheHaulOff) {
  p.Calc.MeshHaulOn = 1;
  Add(Mesh(0, 0, 3, {{kSand, 10.0}, {kFill, 5.0}}));
  Finish();
  ASSERT_EQ(CalcMeshInnerHaul(p), 0);
  ASSERT_EQ(p.MeshInnerHaulCount, 1);
  EXPECT_EQ(p.MeshInnerHaulTable[0].Section, 3);

  // Protected: nothing changes, blocks kept.
  p.Calc.MeshCalcAllowed = 0;
  p.BlockCount = 2;
  EXPECT_EQ(CalcMeshInnerHaul(p), -1);
  EXPECT_EQ(p.MeshInnerHaulCount, 1);
  EXPECT_EQ(p.BlockCount, 2);

  // Blocks protected: they stay while the haul runs.
  p.Calc.MeshCalcAllowed = 1;
  p.Calc.BlockCalcAllowed = 0;
  ASSERT_EQ(CalcMeshInnerHaul(p), 0);
  EXPECT_EQ(p.BlockCount, 2);

  // Switched off: the records go and the meshes are as converted again.
  p.Calc.MeshHaulOn = 0;
  EXPECT_EQ(CalcMeshInnerHaul(p), -1);
  EXPECT_EQ(p.MeshInnerHaulCount, 0);
  EXPECT_DOUBLE_EQ(p.MeshAfterHaulTable[0].CutTotal, 10.0);
  EXPECT_DOUBLE_EQ(p.MeshAfterHaulTable[0].FillTotal, 5.0);

  // No live mesh.
  p.Calc.MeshHaulOn = 1;
  p.MeshGroundTable[0].Section = -999;
  EXPECT_EQ(CalcMeshInnerHaul(p), -1);
}

// ---- The block driver ----------------------------------------------------

struct BlockInnerHaulTest : BlockHaulFixture {
  // Two blocks of section 0: J 0..1 with cut and fill, J 2..3 with fill only.
  void SetUpBlocks() {
    Add(Mesh(0, 0, 0, {{kSand, 12.0}}, 20.0));
    Add(Mesh(0, 1, 0, {{kFill, 5.0}}, 0.0, 17.0));
    Add(Mesh(0, 2, 0, {{kFill, 6.0}}));
    Finish();
    ASSERT_EQ(CalcBlockVolumes(p), 0);
    ASSERT_EQ(p.BlockCount, 2);
  }
};

TEST_F(BlockInnerHaulTest, HaulsInsideBlocksAndKeepsManualHaulsTakenOut) {
  platform_test::PlatformDoubles doubles;
  SetUpBlocks();
  // Soil moved by hand from block 1 to block 2.
  ManualHaulRecord hand;
  hand.SourceIndex = 0;
  hand.SinkIndex = 1;
  hand.ItemVolume[kSand] = hand.ItemVolume[kFill] = hand.Volume = 2.0;
  ASSERT_GE(PutManualHaul(p, -1, hand), 0);
  p.AutoHaulCount = 3;

  ASSERT_EQ(CalcBlockInnerHaul(p), 0);
  EXPECT_EQ(p.AutoHaulCount, 0);
  EXPECT_EQ(doubles.progress.Line1History().back(), kBlockInnerHaulProgressText);
  EXPECT_FALSE(doubles.progress.IsShown());
  ASSERT_EQ(p.BlockInnerHaulCount, 1);
  const BlockInnerHaulRecord& h = p.BlockInnerHaulTable[0];
  EXPECT_EQ(h.BlockNumber, 1);
  EXPECT_EQ(std::make_tuple(h.Imin, h.Jmin, h.Imax, h.Jmax), std::make_tuple(0, 0, 1, 1));
  EXPECT_DOUBLE_EQ(h.Volume, 5.0);
  EXPECT_DOUBLE_EQ(h.Distance, 10.0);  // mesh centres 5 and 15
  EXPECT_DOUBLE_EQ(h.Slope, -30.0);    // 3 m down over 10 m
  EXPECT_DOUBLE_EQ(h.Work, 50.0);

  // After-haul: what the haul left; remaining: that minus the manual haul.
  EXPECT_DOUBLE_EQ(p.BlockAfterHaulTable[0].CutTotal, 7.0);
  EXPECT_DOUBLE_EQ(p.BlockAfterHaulTable[0].FillTotal, 0.0);
  EXPECT_DOUBLE_EQ(p.BlockAfterHaulTable[1].FillTotal, 6.0);
  EXPECT_DOUBLE_EQ(p.BlockRemainingTable[0].CutTotal, 5.0);
  EXPECT_DOUBLE_EQ(p.BlockRemainingTable[1].FillTotal, 4.0);
  EXPECT_DOUBLE_EQ(p.BlockConvertedTable[0].CutTotal, 12.0);

  // Without manual hauls switched on, remaining equals after-haul.
  p.Calc.ManualHaulOn = 0;
  ASSERT_EQ(CalcBlockInnerHaul(p), 0);
  EXPECT_DOUBLE_EQ(p.BlockRemainingTable[0].CutTotal, 7.0);
  EXPECT_DOUBLE_EQ(p.BlockRemainingTable[1].FillTotal, 6.0);
}

TEST_F(BlockInnerHaulTest, SwitchingTheHaulOffResetsAfterHaulAndRemaining) {
  SetUpBlocks();
  ManualHaulRecord hand;
  hand.SourceIndex = 0;
  hand.SinkIndex = 1;
  hand.ItemVolume[kSand] = hand.ItemVolume[kFill] = hand.Volume = 2.0;
  ASSERT_GE(PutManualHaul(p, -1, hand), 0);
  ASSERT_EQ(CalcBlockInnerHaul(p), 0);
  ASSERT_DOUBLE_EQ(p.BlockAfterHaulTable[0].CutTotal, 7.0);

  p.Calc.BlockInnerHaulOn = 0;
  EXPECT_EQ(CalcBlockInnerHaul(p), -1);
  EXPECT_EQ(p.BlockInnerHaulCount, 0);
  EXPECT_DOUBLE_EQ(p.BlockAfterHaulTable[0].CutTotal, 12.0);
  EXPECT_DOUBLE_EQ(p.BlockAfterHaulTable[0].FillTotal, 5.0);
  EXPECT_DOUBLE_EQ(p.BlockRemainingTable[0].CutTotal, 10.0);
  EXPECT_DOUBLE_EQ(p.BlockRemainingTable[0].FillTotal, 5.0);
  EXPECT_DOUBLE_EQ(p.BlockRemainingTable[1].FillTotal, 4.0);

  // Protected: nothing changes.
  p.Calc.BlockInnerHaulOn = 1;
  p.Calc.BlockCalcAllowed = 0;
  p.BlockInnerHaulCount = 1;
  EXPECT_EQ(CalcBlockInnerHaul(p), -1);
  EXPECT_EQ(p.BlockInnerHaulCount, 1);

  // No block.
  p.Calc.BlockCalcAllowed = 1;
  p.BlockCount = 0;
  EXPECT_EQ(CalcBlockInnerHaul(p), -1);
  EXPECT_EQ(p.BlockInnerHaulCount, 0);
}

// ---- What the project file can hold --------------------------------------

// A run is stored only when the project file can hold all of it. Values up to
// kInnerHaulBound are settled by one sum of squares; beyond it every value is
// looked at. Each case gives the first converted mesh (or block) cut and fill
// of v each, its centroids, its area and its last volume slot (which carries
// no item and is kept as it is); the run is stored, or refused with one box
// naming the record and leaving the project as it was.
struct FitCase {
  const char* name;
  int unit;  // GradientUnit: 1 degrees, 2 percent
  double xc, yc, zc, xb, yb, zb;
  double v;
  double area, last;
  bool fits;
};

// The largest values the bound lets through in one sum: the squares of the
// record's four plan coordinates and of the haul's three non-zero item
// volumes (sand, cut total, fill) add up to just below the bound's square,
// for the longest haul; the two heights, for the steepest.
const double kLongest = kInnerHaulBound / std::sqrt(7.0) * (1 - 1e-9);
const double kSteepest = kInnerHaulBound / std::sqrt(2.0) * (1 - 1e-9);
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

template <class Record>
void Plant(const FitCase& c, Record& r) {
  r.Xc = c.xc;
  r.Yc = c.yc;
  r.Zc = c.zc;
  r.Xb = c.xb;
  r.Yb = c.yb;
  r.Zb = c.zb;
  r.Area = c.area;
  for (double& v : r.Volume) v = 0;
  r.Volume[kSand] = r.Volume[kFill] = c.v;
  r.Volume[kSoilItemSlots - 1] = c.last;
  RecomputeMeshTotals(r);
}

template <class T>
std::string Bytes(const T& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

struct InnerHaulFit : BlockHaulFixture, ::testing::WithParamInterface<FitCase> {
  platform_test::PlatformDoubles doubles;

  // After the run: stored, and the file holds the whole project; or refused
  // with the box naming `record`.
  void ExpectStoredOrRefused(int32_t result, const char* calculation, const std::string& record) {
    const FitCase& c = GetParam();
    if (c.fits) {
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(doubles.messages.shown().empty());
      EXPECT_EQ(FindUnusableProjectValue(p), "");
      return;
    }
    EXPECT_EQ(result, kRunUndone);
    ASSERT_EQ(doubles.messages.shown().size(), 1u);
    const std::string box = std::string(calculation) + "の結果に大きすぎる値が出るため、計算前のままにしました。\n";
    EXPECT_EQ(doubles.messages.shown()[0].text, box + record + kUnusableValueTail);
    EXPECT_EQ(doubles.messages.shown()[0].caption, "ｴﾗｰ");
  }
};

TEST_P(InnerHaulFit, MeshDriverStoresWhatTheFileCanHoldAndRefusesTheRest) {
  const FitCase& c = GetParam();
  p.Calc.MeshHaulOn = 1;
  p.Calc.GradientUnit = c.unit;
  Add(Mesh(2, 3, 0, {{kSand, 4.0}, {kFill, 3.0}}));
  Finish();
  ASSERT_EQ(CalcMeshInnerHaul(p), 0);
  ASSERT_EQ(p.MeshInnerHaulCount, 1);
  const std::string haul = Bytes(p.MeshInnerHaulTable[0]), after = Bytes(p.MeshAfterHaulTable[0]);
  doubles.messages.AnswerUnexpectedWith(platform::MsgResult::Ok);

  Plant(c, p.MeshConvertedTable[0]);
  ExpectStoredOrRefused(CalcMeshInnerHaul(p), "ﾒｯｼｭ内運土", "ﾒｯｼｭ(I=2, J=3)");
  EXPECT_EQ(p.MeshInnerHaulCount, 1);
  if (!c.fits) {
    EXPECT_EQ(Bytes(p.MeshInnerHaulTable[0]), haul);
    EXPECT_EQ(Bytes(p.MeshAfterHaulTable[0]), after);
  }
}

TEST_P(InnerHaulFit, BlockDriverStoresWhatTheFileCanHoldAndRefusesTheRest) {
  const FitCase& c = GetParam();
  p.Calc.GradientUnit = c.unit;
  Add(Mesh(0, 0, 0, {{kSand, 4.0}, {kFill, 3.0}}));
  Finish();
  ASSERT_EQ(CalcBlockVolumes(p), 0);
  ASSERT_EQ(p.BlockCount, 1);
  ASSERT_EQ(CalcBlockInnerHaul(p), 0);
  ASSERT_EQ(p.BlockInnerHaulCount, 1);
  const std::string haul = Bytes(p.BlockInnerHaulTable[0]), after = Bytes(p.BlockAfterHaulTable[0]),
                    remaining = Bytes(p.BlockRemainingTable[0]);
  doubles.messages.AnswerUnexpectedWith(platform::MsgResult::Ok);

  Plant(c, p.BlockConvertedTable[0]);
  ExpectStoredOrRefused(CalcBlockInnerHaul(p), "ﾌﾞﾛｯｸ内運土", "ﾌﾞﾛｯｸ1(工区0)");
  EXPECT_EQ(p.BlockInnerHaulCount, 1);
  if (!c.fits) {
    EXPECT_EQ(Bytes(p.BlockInnerHaulTable[0]), haul);
    EXPECT_EQ(Bytes(p.BlockAfterHaulTable[0]), after);
    EXPECT_EQ(Bytes(p.BlockRemainingTable[0]), remaining);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InnerHaulFit,
    ::testing::Values(
        FitCase{"Ordinary", 2, 10, 20, 5, 40, 60, 3, 8.0, 100, 0, true},
        // At the bound: a distance of 1.07e48 and a work of 4e95.
        FitCase{"LongestWithinTheBound", 2, kLongest, kLongest, 0, -kLongest, -kLongest, 0, kLongest, 100, 0, true},
        // At the bound: 1.41e48 up over 1e-7 m, a slope of 1.41e57 %.
        FitCase{"SteepestWithinTheBound", 2, 1e-7, 0, -kSteepest, 0, 0, kSteepest, 1.0, 100, 0, true},
        FitCase{"SteepestWithinTheBoundInDegrees", 1, 1e-7, 0, -kSteepest, 0, 0, kSteepest, 1.0, 100, 0, true},
        // Beyond the bound, each value looked at: a work of 2.8e98 fits.
        FitCase{"BeyondTheBoundWithinTheLimit", 2, 1e49, 1e49, 0, -1e49, -1e49, 0, 1e49, 1e60, -1e99, true},
        // 1e50 hauled over 2.8e50 m.
        FitCase{"WorkBeyondTheLimit", 2, 1e50, 1e50, 0, -1e50, -1e50, 0, 1e50, 100, 0, false},
        // 1e60 hauled over 2.8e41 m: the record keeps none of it, the haul's
        // parts hold it.
        FitCase{"PartBeyondTheBound", 2, 1e41, 1e41, 0, -1e41, -1e41, 0, 1e60, 100, 0, false},
        // 2e93 up over 1e-7 m: 2e102 %.
        FitCase{"SlopeBeyondTheLimit", 2, 1e-7, 0, -1e93, 0, 0, 1e93, 1.0, 100, 0, false},
        // Values the run keeps as they are.
        FitCase{"AreaBeyondTheLimit", 2, 10, 20, 5, 40, 60, 3, 8.0, 2e100, 0, false},
        FitCase{"NotANumberInASlotWithoutItem", 2, 10, 20, 5, 40, 60, 3, 8.0, 100, kNaN, false},
        FitCase{"InfiniteCentroid", 2, kInf, 20, 5, 40, 60, 3, 8.0, 100, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Runs after the first ---------------------------------------------------

// A run that grows a haul table past its start capacity leaves it with the
// storage of that capacity, and every run after it fills that storage in
// place, giving the same records: no fresh table (of twice the size, as the
// doubling of a vector gave it) for every run. Every mesh and block hauls
// here, so the room taken for the hauls is the capacity itself.
TEST_F(InnerHaul, LaterRunsFillTheGrownTableInPlace) {
  p.Calc.MeshHaulOn = 1;
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 30; ++j) Add(Mesh(i, j, 0, {{kSand, 10.0 + j}, {kFill, 4.0 + i}}, 1.0 + i, 2.0));
  Finish();
  auto check = [&](const char* name, int32_t (*run)(Project&), const auto& table, const int32_t& count,
                   const int32_t& capacity) {
    SCOPED_TRACE(name);
    auto records = [&] {
      const auto* b = reinterpret_cast<const char*>(table.data());
      return std::vector<char>(b, b + std::size_t(count) * sizeof(table[0]));
    };
    const int32_t start = capacity;
    ASSERT_EQ(run(p), 0);
    ASSERT_GT(capacity, start);
    EXPECT_EQ(table.capacity(), std::size_t(capacity));
    const void* storage = table.data();
    const std::vector<char> first = records();
    for (int later = 0; later < 2; ++later) {
      ASSERT_EQ(run(p), 0);
      EXPECT_EQ(table.data(), storage);
      EXPECT_EQ(table.capacity(), std::size_t(capacity));
      EXPECT_EQ(records(), first);
    }
  };
  check("Meshes", CalcMeshInnerHaul, p.MeshInnerHaulTable, p.MeshInnerHaulCount, p.MeshInnerHaulCapacity);
  // The blocks of the meshes as converted, each with cut and fill.
  p.Calc.MeshHaulOn = 0;
  ASSERT_EQ(CalcBlockVolumes(p), 0);
  ASSERT_EQ(p.BlockCount, 300);
  check("Blocks", CalcBlockInnerHaul, p.BlockInnerHaulTable, p.BlockInnerHaulCount, p.BlockInnerHaulCapacity);
}

}  // namespace
