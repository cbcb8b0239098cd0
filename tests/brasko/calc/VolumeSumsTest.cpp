// Section and region sums computed on the fly: equal to the stored meshes,
// on three bases, without touching the tables.
#include "brasko/calc/VolumeSums.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MeshFixture.h"
#include "brasko/calc/MeshVolume.h"
#include "brasko/model/Rounding.h"
#include "brasko/model/GridMeshTables.h"
#include "support/PlatformDoubles.h"

using namespace brasko;

namespace {

// Builds a 9 by 9 grid at 10 m, split into two sections by a slanted shared boundary. Volumes keep
// one decimal, so per-cell rounding shows in the sums. The doubles record any message the code
// shows.
struct VolumeSumsTest : mesh_test::MeshFixture {
  platform_test::PlatformDoubles doubles;

  VolumeSumsTest() {
    Use({kSoftRock1, kTopsoil});
    p.Calc.TopsoilMode = 2;  // topsoil goes with the sand
    p.SoilLayers.ChangeRateAfterHaul[kSand] = 0.9;
    p.SoilLayers.ChangeRateAfterHaul[kSoftRock1] = 1.15;
    p.SoilLayers.ChangeRateAfterHaul[kFill] = 1.0;
    p.SoilLayers.ChangeRateInHaul[kSand] = 1.2;
    p.SoilLayers.ChangeRateInHaul[kSoftRock1] = 1.3;
    p.SoilLayers.ChangeRateInHaul[kFill] = 1.0;
    p.Calc.Decimals[kVolume] = 1;
    for (int i = 0; i <= 8; ++i) {
      for (int j = 0; j <= 8; ++j) {
        const double x = 10.0 * j, y = 10.0 * i;
        // Ground heights rounded to three decimals.
        const double ground = std::round((10.0 + 2.0 * std::sin(x / 13.0) * std::cos(y / 17.0)) * 1000) / 1000;
        Point(i, j, 10.0 + 0.01 * x, ground, {{2, ground - 1.5}, {kTopsoil, 0.2}});
      }
    }
    // Two sections sharing a slanted line.
    Boundary({{-5, -5}, {30, -5}, {50, 85}, {-5, 85}});
    Boundary({{30, -5}, {85, -5}, {85, 85}, {50, 85}});
    Section(1, 0, 0);
    Section(2, 80, 0);
  }

  // The stored meshes of a section, on the ground and converted stages.
  VolumeSums Stored(int section) const {
    VolumeSums s;
    for (int k = 0; k < p.MeshCount; ++k) {
      const MeshRecord& g = p.MeshGroundTable[k];
      if (g.Section != section || (!(g.CutTotal > 0) && !(g.FillTotal > 0))) continue;
      s.GroundCut += g.CutTotal;
      s.GroundFill += g.FillTotal;
      s.ConvertedCut += p.MeshConvertedTable[k].CutTotal;
      s.ConvertedFill += p.MeshConvertedTable[k].FillTotal;
      s.Area += g.Area;
    }
    return s;
  }
};

TEST_F(VolumeSumsTest, SectionSumsEqualTheStoredMeshesOnEveryFormula) {
  // Each formula is recomputed and compared, and requiring positive cut and fill keeps empty sums
  // from passing.
  for (int formula = 1; formula <= 4; ++formula) {
    p.Calc.VolumeFormula = formula;
    p.Calc.FourPointMinCorners = 1;
    ASSERT_GT(CalcMeshVolumes(p), 0);
    for (int section : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "formula " << formula << " section " << section);
      p.ViewState.DisplaySection = section;
      VolumeSums s;
      ASSERT_EQ(SumSectionVolumes(p, s), 0);
      const VolumeSums stored = Stored(section);
      EXPECT_GT(s.GroundCut, 0.0);
      EXPECT_GT(s.GroundFill, 0.0);
      EXPECT_NEAR(s.GroundCut, stored.GroundCut, 1e-6);
      EXPECT_NEAR(s.GroundFill, stored.GroundFill, 1e-6);
      EXPECT_NEAR(s.ConvertedCut, stored.ConvertedCut, 1e-6);
      EXPECT_NEAR(s.ConvertedFill, stored.ConvertedFill, 1e-6);
      EXPECT_NEAR(s.Area, stored.Area, 1e-6);
    }
  }
}

TEST_F(VolumeSumsTest, InTransitSumsAreRoundedPerCellAndItem) {
  p.ViewState.DisplaySection = 1;
  ASSERT_GT(CalcMeshVolumes(p), 0);
  double transitCut = 0;
  for (int k = 0; k < p.MeshCount; ++k) {
    const MeshRecord& g = p.MeshGroundTable[k];
    if (g.Section != 1 || (!(g.CutTotal > 0) && !(g.FillTotal > 0))) continue;
    // Each item is multiplied by its in-haul rate and rounded to one decimal before summing,
    // matching rounding per cell and item.
    transitCut += RoundValue(p, g.Volume[kSand] * 1.2, kVolume) + RoundValue(p, g.Volume[kSoftRock1] * 1.3, kVolume);
  }
  VolumeSums s;
  SumSectionVolumes(p, s);
  EXPECT_NEAR(s.TransitCut, transitCut, 1e-6);
  // In-haul rates above 1 make the transit cut exceed the ground cut.
  EXPECT_GT(s.TransitCut, s.GroundCut);
}

TEST_F(VolumeSumsTest, WholeSiteShownWhileSectionsExistSumsNothing) {
  p.ViewState.DisplaySection = 0;
  VolumeSums s;
  // The preset area shows the outputs are cleared, not added to.
  s.Area = 99;
  ASSERT_EQ(SumSectionVolumes(p, s), 0);
  EXPECT_EQ(s.GroundCut, 0.0);
  EXPECT_EQ(s.Area, 0.0);

  // Without sections the whole grid is summed, whatever is shown.
  p.SectionCount = 0;
  p.ViewState.DisplaySection = 2;
  ASSERT_GT(CalcMeshVolumes(p), 0);
  ASSERT_EQ(SumSectionVolumes(p, s), 0);
  // Stored(0) takes the meshes with section number 0.
  EXPECT_NEAR(s.GroundCut, Stored(0).GroundCut, 1e-6);
  EXPECT_NEAR(s.GroundFill, Stored(0).GroundFill, 1e-6);
}

TEST_F(VolumeSumsTest, RegionSumsFollowThePlanHeightsAndLeaveTheTables) {
  // A plan region over the same polygon as section 1.
  Boundary({{-5, -5}, {30, -5}, {50, 85}, {-5, 85}}, true);
  ASSERT_GT(CalcMeshVolumes(p), 0);
  const int32_t meshes = p.MeshCount;
  const double storedCut = p.MeshGroundTable[0].CutTotal;

  VolumeSums region, section;
  // The region is the one around the point (0, 0).
  ASSERT_EQ(SumPlanRegionVolumes(p, 0, 0, region), 0);
  p.ViewState.DisplaySection = 1;
  ASSERT_EQ(SumSectionVolumes(p, section), 0);
  EXPECT_NEAR(region.GroundCut, section.GroundCut, 1e-9);
  EXPECT_NEAR(region.ConvertedFill, section.ConvertedFill, 1e-9);
  EXPECT_NEAR(region.Area, section.Area, 1e-9);

  // Raising every plan height by 1 m: fill grows by about the area, cut shrinks.
  for (int k = 0; k < p.GridPointCount; ++k) p.GridPointTable[k].Value[kPlanHeight] += 1.0;
  VolumeSums raised;
  ASSERT_EQ(SumPlanRegionVolumes(p, 0, 0, raised), 0);
  EXPECT_LT(raised.GroundCut, region.GroundCut);
  EXPECT_GT(raised.GroundFill, region.GroundFill);
  // Net fill grows by about the area times 1 m, within 5.
  EXPECT_NEAR((raised.GroundFill - raised.GroundCut) - (region.GroundFill - region.GroundCut), region.Area, 5.0);
  // The on-the-fly sums leave the mesh count and the stored tables unchanged.
  EXPECT_EQ(p.MeshCount, meshes);
  EXPECT_EQ(p.MeshGroundTable[0].CutTotal, storedCut);

  // No plan boundary within reach of the point: nothing.
  ASSERT_EQ(SumPlanRegionVolumes(p, 20000, 20000, raised), 0);
  EXPECT_EQ(raised.GroundCut, 0.0);
}

TEST_F(VolumeSumsTest, NothingToComputeOnTheFly) {
  VolumeSums s;
  p.ViewState.DisplaySection = 1;
  p.Calc.VolumeFormula = 5;  // meshes from cross-sections
  // Both sums return -1 and write nothing.
  EXPECT_EQ(SumSectionVolumes(p, s), -1);
  EXPECT_EQ(SumPlanRegionVolumes(p, 0, 0, s), -1);
  EXPECT_EQ(s.GroundCut, 0.0);
  p.Calc.VolumeFormula = 3;
  // A zero mesh width also makes the sums fail.
  p.Design.MeshWidthI = 0;
  EXPECT_EQ(SumSectionVolumes(p, s), -1);
  EXPECT_EQ(s.Area, 0.0);
  // Failures return -1 without showing any message.
  EXPECT_TRUE(doubles.messages.shown().empty());
}

}  // namespace
