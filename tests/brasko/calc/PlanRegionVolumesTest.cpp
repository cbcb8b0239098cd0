// The repeated region sums (PlanRegionVolumes), which prepare the region
// once and read only the plan heights again, against the one-off sum
// (SumPlanRegionVolumes) that prepares everything for each call: equal to
// the last bit over a run of trials, under every formula and condition that
// changes how a cell is formed.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "MeshFixture.h"
#include "brasko/calc/PlanHeightModels.h"
#include "brasko/calc/VolumeSums.h"
#include "brasko/model/Coordinates.h"
#include "brasko/model/GridMeshTables.h"
#include "support/PlatformDoubles.h"

using namespace brasko;

namespace {

constexpr int kLayersAndThicknesses[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17};

// A concave region in grid numbers whose slanted edges cut through cells;
// its edge at I = 11.5001 leaves the quarters beyond the middle of the cells
// I = 11 a sliver of 0.005 m², too small to weigh in a centroid.
constexpr double kRing[][2] = {{0.7, 1.2}, {11.5001, 0.4}, {11.5001, 11.8}, {6.2, 7.1}, {1.1, 10.9}};

struct Case {
  const char* name;
  int32_t topsoilMode = 1;
  int32_t basis = 3;          // GradientHeightBasis
  int32_t minCorners = 1;     // FourPointMinCorners
  int32_t treadMode = 1;      // TreadSettlementMode
  int32_t axes = kAxesMath;   // GridAxes
  bool hole = false;          // grid points missing inside the region
  bool infiniteRate = false;  // a rate that is not finite, on an item with no volume
  bool nanPlan = false;       // one trial leaves a plan height that is not a number
  double meshWidth = 10;
  int32_t volumeDecimals = 2;
};

struct PlanRegionVolumesTest : mesh_test::MeshFixture {
  platform_test::PlatformDoubles doubles;
  double labelX = 0, labelY = 0;

  void Build(const Case& c) {
    p.Design.GridAxes = c.axes;
    p.Calc.TopsoilMode = c.topsoilMode;
    p.Calc.GradientHeightBasis = c.basis;
    p.Calc.FourPointMinCorners = c.minCorners;
    p.Calc.TreadSettlementMode = c.treadMode;
    p.Design.MeshWidthI = p.Design.MeshWidthJ = c.meshWidth;
    p.Calc.Decimals[kVolume] = c.volumeDecimals;
    p.Calc.Decimals[kHeight] = 3;
    for (int k : kLayersAndThicknesses)
      p.SoilLayers.ItemUsed[k] = 1;
    p.SoilLayers.ItemUsed[7] = 0;  // one unused layer between used ones
    for (int k = 1; k <= 18; ++k) {
      p.SoilLayers.ChangeRateAfterHaul[k] = 0.85 + 0.035 * k;
      p.SoilLayers.ChangeRateInHaul[k] = 1.1 + 0.02 * k;
    }
    if (c.infiniteRate) p.SoilLayers.ChangeRateInHaul[11] = std::numeric_limits<double>::infinity();
    for (int i = 0; i <= 12; ++i) {
      for (int j = 0; j <= 12; ++j) {
        if (c.hole && i >= 5 && i <= 6 && j == 7) continue;
        GridPointRecord r;
        r.I = i;
        r.J = j;
        const double ground = 30.0 + 3.0 * std::sin(i / 2.7) * std::cos(j / 3.1) + 0.15 * j;
        r.Value[kPlanHeight] = 30.0;
        r.Value[1] = ground;
        for (int k = 2; k <= 11; ++k) r.Value[k] = ground - 0.45 * (k - 1) - 0.2 * std::sin(i + j + k);
        r.Value[kTopsoil] = 0.1 + 0.02 * ((i + j) % 4);
        r.Value[kStructure] = (i * j) % 3 == 0 ? 0.0 : 0.04;
        r.Value[kTreadSettlement] = 0.03 * (j % 3);
        r.Value[kConsolidation] = 0.02 + 0.01 * (i % 2);
        ASSERT_GT(PutGridPoint(p, r), 0);
      }
    }
    // Drawn in grid numbers, so that it covers the same points under every
    // orientation.
    std::vector<std::pair<double, double>> pts;
    for (const auto& v : kRing) {
      double x, y;
      GridToModel(p.Design, v[0], v[1], x, y);
      pts.emplace_back(x, y);
    }
    Boundary(pts, true);
    GridToModel(p.Design, 5.0, 3.0, labelX, labelY);
    p.PlanRegionPoints.Count = 0;
    for (int k = 0; k < p.GridIndex.Count; ++k)
      p.PlanRegionPoints.Position[p.PlanRegionPoints.Count++] = p.GridIndex.Position[k];
  }
};

// Each field to the last bit (a NaN equals the same NaN).
std::string Differences(const VolumeSums& a, const VolumeSums& b) {
  const std::pair<const char*, double VolumeSums::*> fields[] = {
      {"GroundCut", &VolumeSums::GroundCut},         {"GroundFill", &VolumeSums::GroundFill},
      {"ConvertedCut", &VolumeSums::ConvertedCut},   {"ConvertedFill", &VolumeSums::ConvertedFill},
      {"TransitCut", &VolumeSums::TransitCut},       {"TransitFill", &VolumeSums::TransitFill},
      {"Area", &VolumeSums::Area}};
  std::string out;
  for (const auto& [name, field] : fields) {
    if (std::bit_cast<uint64_t>(a.*field) != std::bit_cast<uint64_t>(b.*field)) {
      out += std::string(name) + " " + std::to_string(a.*field) + " vs " + std::to_string(b.*field) + "; ";
    }
  }
  return out;
}

TEST_F(PlanRegionVolumesTest, RepeatedSumsEqualOneOffSumsBitForBit) {
  const Case cases[] = {
      {"plain"},
      {"topsoil with the sand", 2},
      {"topsoil taken away", 3, 1},
      {"plan basis, all corners needed", 1, 2, 2},
      {"tread settlement lowers the ground", 2, 3, 1, 2},
      {"construction axes", 1, 3, 1, 1, kAxesConstruction},
      {"survey axes with a hole", 3, 3, 2, 1, kAxesSurvey, true},
      {"hole, one corner enough", 1, 3, 1, 1, kAxesMath, true},
      {"infinite rate", 1, 3, 1, 1, kAxesMath, false, true},
      {"plan not a number", 2, 3, 1, 1, kAxesMath, false, false, true},
      // Cell volumes so large at ten decimals that rounding leaves them as
      // formed: every bit of every intermediate shows in the sums.
      {"volumes beyond rounding", 2, 3, 1, 1, kAxesMath, false, false, false, 1000, 10},
  };
  // Planes balanced on the ground and shifted, steep enough to cross it and
  // the layers within the region.
  const double trials[][2] = {{0, 0}, {35, 4}, {130, 9}, {250, 1.5}, {300, 15}};
  for (const Case& c : cases) {
    for (int formula = 1; formula <= 4; ++formula) {
      SCOPED_TRACE(testing::Message() << c.name << ", formula " << formula);
      p = Project{};
      Conditions(p);
      p.Calc.GradientUnit = 2;
      Build(c);
      p.Calc.VolumeFormula = formula;
      const PlanRegionVolumes region(p, labelX, labelY);
      bool sawCut = false, sawFill = false;
      int n = 0;
      for (const auto& t : trials) {
        ApplyGradientPlane(p, t[0], t[1]);
        BalanceCutFill(p, region);
        for (double shift : {0.0, 0.6, -2.1, 1.3}) {
          for (int k = 0; k < p.GridPointCount; ++k) p.GridPointTable[k].Value[kPlanHeight] += shift;
          // The NaN comes and goes: the sums after it must be clean again.
          if (c.nanPlan && ++n == 4) p.GridPointTable[40].Value[kPlanHeight] = std::nan("");
          VolumeSums repeated, oneOff;
          ASSERT_EQ(region.Sum(repeated), 0);
          ASSERT_EQ(SumPlanRegionVolumes(p, labelX, labelY, oneOff), 0);
          EXPECT_EQ(Differences(repeated, oneOff), "") << "direction " << t[0] << " gradient " << t[1]
                                                         << " shift " << shift;
          sawCut = sawCut || oneOff.GroundCut > oneOff.Area * 0.3;
          sawFill = sawFill || oneOff.GroundFill > oneOff.Area * 0.3;
        }
      }
      // The trials reached both sides of the ground.
      EXPECT_TRUE(sawCut);
      EXPECT_TRUE(sawFill);
    }
  }
}

TEST_F(PlanRegionVolumesTest, RegionCutByTheEdgeCountsOnlyItsInsideParts) {
  Build(Case{"plain"});
  // Level plan 1 m below a level ground without layers or thicknesses: the
  // cut is the region's area inside the grid, only part of every edge cell.
  for (int k = 0; k < p.GridPointCount; ++k) {
    GridPointRecord& r = p.GridPointTable[k];
    r.Value[kPlanHeight] = 20.0;
    r.Value[1] = 21.0;
  }
  for (int k : kLayersAndThicknesses)
    p.SoilLayers.ItemUsed[k] = 0;
  // The shoelace area of the ring in grid numbers times the mesh area.
  double twice = 0;
  for (int k = 0; k < 5; ++k) {
    const auto& a = kRing[k];
    const auto& b = kRing[(k + 1) % 5];
    twice += a[0] * b[1] - b[0] * a[1];
  }
  const double area = std::fabs(twice) / 2 * 100.0;
  const PlanRegionVolumes region(p, labelX, labelY);
  VolumeSums s;
  ASSERT_EQ(region.Sum(s), 0);
  EXPECT_NEAR(s.Area, area, 0.05);
  EXPECT_NEAR(s.GroundCut, area, 0.5);
  EXPECT_EQ(s.GroundFill, 0.0);
}

}  // namespace
