// Plan-height models of a plan region: the inclined plane, the water-column
// relaxation, the cut/fill balance and the least-cut search.
#include "brasko/calc/PlanHeightModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "MeshFixture.h"
#include "brasko/calc/VolumeSums.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Rounding.h"
#include "support/PlatformDoubles.h"

using namespace brasko;

namespace {

struct PlanHeightModelsTest : mesh_test::MeshFixture {
  platform_test::PlatformDoubles doubles;

  // Grid points 0..8 x 0..8 (10 m) under one plan region around all of them.
  PlanHeightModelsTest() {
    p.SoilLayers.ChangeRateAfterHaul[kSand] = 1.0;
    p.SoilLayers.ChangeRateAfterHaul[kFill] = 1.0;
    for (int i = 0; i <= 8; ++i)
      for (int j = 0; j <= 8; ++j) Point(i, j, 10.0, 10.0 + 0.1 * i + 0.2 * j + 0.05 * std::sin(i * j));
    Boundary({{-5, -5}, {85, -5}, {85, 85}, {-5, 85}}, true);
    SelectAll();
  }

  // Every grid point becomes a region point, in the order of I, then J.
  void SelectAll() {
    p.PlanRegionPoints.Count = 0;
    for (int k = 0; k < p.GridIndex.Count; ++k) p.PlanRegionPoints.Position[p.PlanRegionPoints.Count++] = p.GridIndex.Position[k];
  }

  double Plan(int I, int J) {
    GridPointRecord r;
    EXPECT_GE(GetGridPoint(p, I, J, r), 0);
    return r.Value[0];
  }

  double RegionCut() {
    VolumeSums s;
    EXPECT_EQ(SumPlanRegionVolumes(p, 40, 40, s), 0);
    return s.ConvertedCut;
  }

  std::vector<double> AllPlans() const {
    std::vector<double> out;
    for (int k = 0; k < p.GridPointCount; ++k) out.push_back(p.GridPointTable[k].Value[0]);
    return out;
  }
};

TEST_F(PlanHeightModelsTest, PlaneValueOfOnePercentAlongJ) {
  p.Calc.GradientUnit = 2;
  p.Calc.Decimals[kHeight] = 5;
  ApplyGradientPlane(p, 0, 1);
  EXPECT_DOUBLE_EQ(Plan(3, 4), RoundValue(p, 1000 - 40 / std::sqrt(10001.0), kHeight));
  EXPECT_DOUBLE_EQ(Plan(3, 4), 999.60002);
  EXPECT_DOUBLE_EQ(Plan(0, 0), 1000.0);
  // Degrees: 30 degrees is sin 30 = 0.5 m per metre.
  p.Calc.GradientUnit = 1;
  ApplyGradientPlane(p, 0, 30);
  EXPECT_DOUBLE_EQ(Plan(3, 4), 1000 - 4 * 10 * 0.5);
}

TEST_F(PlanHeightModelsTest, DirectionTurnsWithTheGridAxes) {
  p.Calc.GradientUnit = 1;
  const double t = std::sin(30 * M_PI / 180) * 10;  // per grid step
  struct Case {
    int32_t axes;
    double direction;
    double kI, kJ;
  } cases[] = {
      {kAxesMath, 0, 0, t},           {kAxesMath, 90, t, 0},           {kAxesMath, 30, t * 0.5, t * std::sqrt(3) / 2},
      {kAxesConstruction, 0, 0, t},   {kAxesConstruction, 90, -t, 0},  {kAxesConstruction, 30, -t * 0.5, t * std::sqrt(3) / 2},
      {kAxesSurvey, 0, t, 0},         {kAxesSurvey, 90, 0, t},         {kAxesSurvey, 30, t * std::sqrt(3) / 2, t * 0.5},
      // Codes other than 1 and 2 read as 測量, as the coordinate transforms do.
      {0, 90, 0, t},                  {7, 0, t, 0},
  };
  for (const Case& c : cases) {
    p.Design.GridAxes = c.axes;
    const InclinationTerms k = ComputeInclination(p, c.direction, 30);
    EXPECT_NEAR(k.kI, c.kI, 1e-12) << "axes " << c.axes << " direction " << c.direction;
    EXPECT_NEAR(k.kJ, c.kJ, 1e-12) << "axes " << c.axes << " direction " << c.direction;
  }
}

TEST_F(PlanHeightModelsTest, BalanceOfAFlatPlanEndsAtTheMeanGround) {
  p.Calc.VolumeFormula = 1;
  // A plane ground over a square region: every symmetric weighting gives its centre.
  for (int k = 0; k < p.GridPointCount; ++k) {
    GridPointRecord& r = p.GridPointTable[k];
    r.Value[1] = 10.0 + 0.1 * r.I + 0.2 * r.J;
    r.Value[0] = 5.0;
  }
  EXPECT_GE(BalanceCutFill(p, 40, 40), 1);
  for (int k = 0; k < p.GridPointCount; ++k) EXPECT_NEAR(p.GridPointTable[k].Value[0], 11.2, 1e-4);
  VolumeSums s;
  ASSERT_EQ(SumPlanRegionVolumes(p, 40, 40, s), 0);
  EXPECT_NEAR(s.ConvertedCut, s.ConvertedFill, s.Area * 1e-4);
}

TEST_F(PlanHeightModelsTest, RegionWithoutAreaIsLeftAlone) {
  // Plan equal to ground everywhere: no cell has cut or fill, so the area is 0.
  for (int k = 0; k < p.GridPointCount; ++k) p.GridPointTable[k].Value[0] = p.GridPointTable[k].Value[1];
  const std::vector<double> before = AllPlans();
  EXPECT_EQ(BalanceCutFill(p, 40, 40), 0);
  // And no plan region around the point at all.
  for (int k = 0; k < p.GridPointCount; ++k) p.GridPointTable[k].Value[0] += 3.0;
  const std::vector<double> raised = AllPlans();
  EXPECT_EQ(BalanceCutFill(p, 20000, 20000), 0);
  EXPECT_EQ(AllPlans(), raised);
  for (std::size_t k = 0; k < before.size(); ++k) EXPECT_EQ(raised[k], before[k] + 3.0);
}

TEST_F(PlanHeightModelsTest, RelaxationWithinTheSlopeTakesOneSweep) {
  p.Calc.GradientUnit = 2;
  for (int k = 0; k < p.GridPointCount; ++k) p.GridPointTable[k].Value[0] = 10.0 + 0.01 * p.GridPointTable[k].I;
  const std::vector<double> before = AllPlans();
  int32_t sweeps = -1;
  EXPECT_EQ(RelaxWaterColumn(p, MakeRegionPointFlags(p), 1.0, kMaxRelaxSweeps, &sweeps), kRelaxSettled);
  EXPECT_EQ(sweeps, 1);
  EXPECT_EQ(AllPlans(), before);
  EXPECT_EQ(doubles.progress.Line1History().back(), "疑似水柱モデル：残り点数= 0 点");
}

TEST_F(PlanHeightModelsTest, RelaxationLevelsASpikeAndComparesOnlyInsideTheRegion) {
  p.Calc.GradientUnit = 2;
  for (int k = 0; k < p.GridPointCount; ++k) p.GridPointTable[k].Value[0] = 10.0;
  // A spike at (4, 4) and a far higher point outside the region at (0, 0).
  const int32_t spike = p.GridIndex.Position[FindGridPoint(p, 4, 4)];
  const int32_t outside = p.GridIndex.Position[FindGridPoint(p, 0, 0)];
  p.GridPointTable[spike].Value[0] = 12.0;
  p.GridPointTable[outside].Value[0] = 50.0;
  std::vector<int32_t> flags = MakeRegionPointFlags(p);
  flags[outside] = 0;
  ASSERT_EQ(RelaxWaterColumn(p, flags, 5.0), kRelaxSettled);
  // Every flagged neighbour pair ends within the allowed difference (5 % of 10 m, diagonals longer).
  const double u = 5.0 / std::sqrt(25.0 + 10000.0) * 10.0;
  for (int i = 0; i <= 8; ++i)
    for (int j = 0; j < 8; ++j) {
      if ((i == 0 && j == 0) || (i == 0 && j + 1 == 0)) continue;
      EXPECT_LE(std::fabs(Plan(i, j) - Plan(i, j + 1)), u + 1e-9) << i << "," << j;
    }
  EXPECT_EQ(p.GridPointTable[outside].Value[0], 50.0);
  EXPECT_LT(p.GridPointTable[spike].Value[0], 12.0);
}

TEST_F(PlanHeightModelsTest, RelaxationThatCannotSettleStopsAtTheCapHeightsUntouched) {
  p.Calc.GradientUnit = 2;
  for (int k = 0; k < p.GridPointCount; ++k) p.GridPointTable[k].Value[0] = 10.0 + 0.37 * ((k * 7) % 5);
  const std::vector<double> before = AllPlans();
  const std::vector<int32_t> flags = MakeRegionPointFlags(p);
  int32_t sweeps = 0;
  EXPECT_EQ(RelaxWaterColumn(p, flags, 1e-9, 40, &sweeps), kRelaxNotSettled);
  EXPECT_EQ(sweeps, 40);
  EXPECT_EQ(AllPlans(), before);
  // The model puts back the heights it was called with, not the tilted ground.
  EXPECT_EQ(ApplyPseudoWaterColumn(p, flags, 30, 2, 1e-9, 40), kRelaxNotSettled);
  EXPECT_EQ(AllPlans(), before);
  for (double bad : {0.0, -1.0, std::nan("")}) {
    EXPECT_EQ(RelaxWaterColumn(p, flags, bad), kRelaxBadTolerance);
    EXPECT_EQ(ApplyPseudoWaterColumn(p, flags, 0, 1, bad), kRelaxBadTolerance);
  }
  EXPECT_EQ(AllPlans(), before);
}

TEST_F(PlanHeightModelsTest, SearchGradientsFollowTheLargestGradient) {
  p.Calc.GradientUnit = 2;
  struct Case {
    double K;
    int32_t perDirection;
  } cases[] = {{5, 51}, {5.00005, 51}, {6, 31}, {0.3, 4}, {-1, 0}};
  for (const Case& c : cases) {
    LeastCutSearch s;
    s.directionStep = 180;
    s.maxGradient = c.K;
    const LeastCutResult r = FindLeastCutInclination(p, MakeRegionPointFlags(p), 40, 40, s);
    EXPECT_EQ(r.trials, 2 * c.perDirection) << c.K;
  }
  // A step of 0 or less becomes 10: 36 directions.
  LeastCutSearch s;
  s.directionStep = 0;
  s.maxGradient = 0.05;
  EXPECT_EQ(FindLeastCutInclination(p, MakeRegionPointFlags(p), 40, 40, s).trials, 36);
}

TEST_F(PlanHeightModelsTest, SearchTrialsAreCountedAheadExactly) {
  p.Calc.GradientUnit = 2;
  constexpr int64_t kHuge = std::numeric_limits<int64_t>::max();
  struct Case {
    double H, K;
    bool gradientModel;
    int64_t trials;
  } cases[] = {
      {10, 5, true, 1836},                    // the standard search
      {0, 0.05, true, 36},                    // a step of 0 or less becomes 10
      {0.0001, 0.05, true, 36},               // so does 0.0001
      {45, 0, true, 0},                       // K = 0 searches nothing
      {45, -1, true, 0},                      // and a K below 0 tries no gradient
      {0.1, 0.05, false, 3600},               // one trial per direction for the water column
      {0.5, 100, true, 36720},                // 720 x 51
      {0.1, 5, true, 183600},                 // 3,600 x 51
      {0.001, 0.05, true, 360000},            // 360,000 directions
      {90, 1e9, true, 2000000004},            // 4 x 500,000,001 gradients
      {0.00011, 1e9, true, 3272728LL * 500000001LL},
      {std::nan(""), 5, true, 0},             // no direction is below 360
      {10, std::nan(""), true, 0},            // no gradient is below K
      {10, HUGE_VAL, true, kHuge},            // too many to count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "H " << c.H << " K " << c.K);
    LeastCutSearch s;
    s.directionStep = c.H;
    s.maxGradient = c.K;
    s.gradientModel = c.gradientModel;
    s.tolerance = 5;
    EXPECT_EQ(LeastCutTrialCount(s), c.trials);
  }
  // The count is the one the search runs.
  for (double H : {7.0, 120.0, 359.0}) {
    for (double K : {0.3, 5.00005, 12.0}) {
      LeastCutSearch s;
      s.directionStep = H;
      s.maxGradient = K;
      const LeastCutResult r = FindLeastCutInclination(p, MakeRegionPointFlags(p), 40, 40, s);
      EXPECT_EQ(r.trials, LeastCutTrialCount(s)) << H << " " << K;
    }
  }
  EXPECT_EQ(ManyTrialsQuestion(36720), "探索の試行回数は36,720回です。計算に時間がかかりますが、探索しますか？");
  EXPECT_EQ(ManyTrialsQuestion(2000000004), "探索の試行回数は2,000,000,004回です。計算に時間がかかりますが、探索しますか？");
  EXPECT_EQ(ManyTrialsQuestion(999), "探索の試行回数は999回です。計算に時間がかかりますが、探索しますか？");
}

// The search one trial after another, on the project itself: what the
// search spread over the cores must reproduce bit for bit.
LeastCutResult SearchOneTrialAfterAnother(Project& p, const std::vector<int32_t>& flags, double x, double y,
                                          const LeastCutSearch& search) {
  LeastCutResult result;
  const double H = search.directionStep <= 0.0001 ? 10.0 : search.directionStep;
  const double K = search.maxGradient;
  if (K == 0) return result;
  result.searched = true;
  result.gradient = K;
  const PlanRegionVolumes region(p, x, y);
  double best = 9999999999999.0;
  const double gs = SearchGradientStep(K);
  int32_t sums = 0;
  for (int32_t di = 0;; ++di) {
    const double d = di * H;
    if (!(d < 360)) break;
    for (int32_t gi = 0;; ++gi) {
      const double g = search.gradientModel ? gi * gs : K;
      if (search.gradientModel ? !(g < K + 0.0001) : gi > 0) break;
      ++result.trials;
      if (search.gradientModel) {
        ApplyGradientPlane(p, d, g);
      } else if (ApplyPseudoWaterColumn(p, flags, d, K, search.tolerance) != kRelaxSettled) {
        ++result.skipped;
        continue;
      }
      VolumeSums v;
      BalanceCutFill(p, region, &sums, &v);
      if (v.ConvertedCut < best) {
        best = v.ConvertedCut;
        result.found = true;
        result.direction = d;
        if (search.gradientModel) result.gradient = g;
      }
    }
  }
  result.sums = sums;
  return result;
}

TEST_F(PlanHeightModelsTest, SearchSpreadOverCoresEqualsTheSearchTrialByTrial) {
  p.Calc.GradientUnit = 2;
  struct Case {
    const char* name;
    bool gradientModel;
    double H, K, tolerance;
    bool rough;  // a rough ground, and no trial settles
  } cases[] = {
      {"standard gradient search", true, 10, 5, 0, false},
      {"fine directions, small gradient", true, 3.7, 0.9, 0, false},
      {"water column", false, 15, 2, 3, false},
      {"water column whose trials all fail", false, 20, 4, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.rough)
      for (int k = 0; k < p.GridPointCount; ++k) p.GridPointTable[k].Value[1] = 10.0 + 0.9 * ((k * 7) % 5);
    LeastCutSearch s;
    s.gradientModel = c.gradientModel;
    s.directionStep = c.H;
    s.maxGradient = c.K;
    s.tolerance = c.tolerance;
    const std::vector<double> start = AllPlans();
    const std::vector<int32_t> flags = MakeRegionPointFlags(p);
    const LeastCutResult expected = SearchOneTrialAfterAnother(p, flags, 40, 40, s);
    const std::vector<double> expectedPlans = AllPlans();
    // Outcomes taken in chunks of 7 trials (fewer than a worker's share,
    // and not a divisor of the count) as well as all at once.
    for (int64_t chunk : {0, 7})
    for (int workers : {1, 3, 0}) {
    SCOPED_TRACE(testing::Message() << workers << " workers, chunk " << chunk);
    for (int k = 0; k < p.GridPointCount; ++k) p.GridPointTable[k].Value[0] = start[std::size_t(k)];
    s.workers = workers;
    s.chunk = chunk;
    const LeastCutResult r = FindLeastCutInclination(p, flags, 40, 40, s);
    EXPECT_EQ(r.found, expected.found);
    EXPECT_EQ(std::memcmp(&r.direction, &expected.direction, sizeof(double)), 0) << r.direction;
    EXPECT_EQ(std::memcmp(&r.gradient, &expected.gradient, sizeof(double)), 0) << r.gradient;
    EXPECT_EQ(r.trials, expected.trials);
    EXPECT_EQ(r.sums, expected.sums);
    EXPECT_EQ(r.skipped, expected.skipped);
    const std::vector<double> plans = AllPlans();
    ASSERT_EQ(plans.size(), expectedPlans.size());
    EXPECT_EQ(std::memcmp(plans.data(), expectedPlans.data(), plans.size() * sizeof(double)), 0);
    }
    EXPECT_EQ(expected.skipped, c.rough ? expected.trials : 0);
  }
}

TEST_F(PlanHeightModelsTest, SearchWithoutGradientChangesNothing) {
  const std::vector<double> before = AllPlans();
  LeastCutSearch s;
  s.maxGradient = 0;
  const LeastCutResult r = FindLeastCutInclination(p, MakeRegionPointFlags(p), 40, 40, s);
  EXPECT_FALSE(r.searched);
  EXPECT_EQ(r.trials, 0);
  EXPECT_EQ(AllPlans(), before);
}

TEST_F(PlanHeightModelsTest, SearchFindsTheMinimumOfABruteForceTable) {
  p.Calc.GradientUnit = 2;
  // Brute force over the trials of K = 6 (gradient step 0.2) and H = 60,
  // strict comparison: the first least wins.
  double best = 1e300, bestD = -1, bestG = -1;
  for (double d : {0, 60, 120, 180, 240, 300})
    for (int gi = 0; gi <= 30; ++gi) {
      ApplyGradientPlane(p, d, gi * 0.2);
      BalanceCutFill(p, 40, 40);
      const double cut = RegionCut();
      if (cut < best) best = cut, bestD = d, bestG = gi * 0.2;
    }
  ASSERT_GT(bestG, 0.0);  // the ground's own slope makes a tilted plane the better one
  LeastCutSearch s;
  s.directionStep = 60;
  s.maxGradient = 6;
  const LeastCutResult r = FindLeastCutInclination(p, MakeRegionPointFlags(p), 40, 40, s);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.direction, bestD);
  EXPECT_DOUBLE_EQ(r.gradient, bestG);
  EXPECT_EQ(r.trials, 6 * 31);
  EXPECT_GE(r.sums, 2 * r.trials);
}

TEST_F(PlanHeightModelsTest, SearchTiesGoToTheFirstTrial) {
  // A level ground: every direction of one gradient gives the same cut, and
  // gradient 0 the least of all.
  for (int k = 0; k < p.GridPointCount; ++k) p.GridPointTable[k].Value[1] = 10.0;
  LeastCutSearch s;
  s.directionStep = 90;
  s.maxGradient = 0.3;
  const LeastCutResult r = FindLeastCutInclination(p, MakeRegionPointFlags(p), 40, 40, s);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.direction, 0.0);
  EXPECT_EQ(r.gradient, 0.0);
}

TEST_F(PlanHeightModelsTest, WaterColumnSearchKeepsGradientAndSkipsUnsettledTrials) {
  p.Calc.GradientUnit = 2;
  LeastCutSearch s;
  s.gradientModel = false;
  s.directionStep = 90;
  s.maxGradient = 2;
  s.tolerance = 3;
  LeastCutResult r = FindLeastCutInclination(p, MakeRegionPointFlags(p), 40, 40, s);
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.trials, 4);
  EXPECT_EQ(r.skipped, 0);
  EXPECT_EQ(r.gradient, 2.0);

  // A tolerance the relaxation cannot reach: every trial skipped, nothing found.
  for (int k = 0; k < p.GridPointCount; ++k) p.GridPointTable[k].Value[1] = 10.0 + 0.37 * ((k * 7) % 5);
  s.tolerance = -1;
  r = FindLeastCutInclination(p, MakeRegionPointFlags(p), 40, 40, s);
  EXPECT_EQ(r.skipped, 4);
  EXPECT_FALSE(r.found);
}

}  // namespace
