// The four mesh formulas, the point preparation and the column rule, on
// small grids whose volumes are known in closed form.
#include "brasko/calc/MeshFormulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "MeshFixture.h"
#include "brasko/calc/CellClip.h"
#include "brasko/calc/MeshVolume.h"

using namespace brasko;

namespace {

struct MeshFormulas : mesh_test::MeshFixture {
  // One cell by the chosen formula, unclipped unless a clipper is given.
  int Cell(int formula, int I, int J, MeshRecord& out, CellClipper* clip = nullptr, int section = -1) {
    PreparedGrid grid(p);
    CellClipper none;
    MeshCellCalculator calc(p, grid, clip ? *clip : none);
    return calc.CalcCell(formula, I, J, clip ? section : -1, out);
  }

  // The totals over every record a whole-grid run would store.
  struct Totals {
    int count = 0;
    double cut = 0, fill = 0, area = 0;
  };
  Totals Run() {
    TableArray<MeshRecord> out;
    Totals t;
    t.count = ComputeMeshRecords(p, out);
    for (const MeshRecord& r : out) {
      t.cut += r.CutTotal;
      t.fill += r.FillTotal;
      t.area += r.Area;
    }
    return t;
  }
};

// ---- Point preparation -----------------------------------------------------

TEST_F(MeshFormulas, PreparationMakesTheLayersConsistent) {
  Use({kSoftRock1, kSoftRock2, kHardRock, kTopsoil, kStructure, kTreadSettlement});
  GridPointRecord r;
  r.Value[0] = 5.0;
  r.Value[1] = 10.00004;  // rounds to 10.0 as a height
  r.Value[2] = 11.0;      // above the ground: lowered to it
  r.Value[3] = 7.0;
  r.Value[4] = 6.5;       // 中硬岩 unused: takes 硬岩's surface
  r.Value[5] = 8.0;       // above 軟岩Ⅱ: lowered to 7.0
  r.Value[11] = 3.0;      // 予備６ unused: drops to -9999
  r.Value[kTopsoil] = 0.4;
  r.Value[kStructure] = -1.0;       // negative: 0
  r.Value[kConsolidation] = 2.0;    // unused: 0
  r.Value[kTreadSettlement] = 0.25;
  PrepareGridPoint(p, r);
  EXPECT_DOUBLE_EQ(r.Value[1], 10.0);
  EXPECT_DOUBLE_EQ(r.Value[2], 10.0);
  EXPECT_DOUBLE_EQ(r.Value[3], 7.0);
  EXPECT_DOUBLE_EQ(r.Value[4], 7.0);
  EXPECT_DOUBLE_EQ(r.Value[5], 7.0);
  EXPECT_DOUBLE_EQ(r.Value[11], -9999.0);
  EXPECT_DOUBLE_EQ(r.Value[6], -9999.0);
  EXPECT_DOUBLE_EQ(r.Value[kStructure], 0.0);
  EXPECT_DOUBLE_EQ(r.Value[kConsolidation], 0.0);
  // The first surface is the ground itself: no room for topsoil.
  EXPECT_DOUBLE_EQ(r.Value[kTopsoil], 0.0);
  EXPECT_DOUBLE_EQ(r.Value[kTreadSettlement], 0.25);

  p.Calc.TreadSettlementMode = 2;
  GridPointRecord t;
  t.Value[1] = 10.0;
  t.Value[2] = 9.9;
  t.Value[kTreadSettlement] = 0.25;
  t.Value[kTopsoil] = 0.5;
  PrepareGridPoint(p, t);
  EXPECT_DOUBLE_EQ(t.Value[1], 9.75);  // lowered by the settlement, which is then 0
  EXPECT_DOUBLE_EQ(t.Value[kTreadSettlement], 0.0);
  EXPECT_DOUBLE_EQ(t.Value[2], 9.75);
  EXPECT_DOUBLE_EQ(t.Value[kTopsoil], 0.0);
}

// The preparation of a whole grid, its steps chosen once from the
// conditions, gives every value PrepareGridPoint gives, to the last bit:
// random layer and thickness use (1, 0 and other values), both tread modes,
// both rounding rules, surfaces above the ones over them and below -9999,
// negative thicknesses, values on and near rounding halves, a value that is
// not a number.
TEST_F(MeshFormulas, GridPreparationGivesTheBitsOfPrepareGridPoint) {
  std::mt19937 rng(31);
  const auto pick = [&rng](int n) { return int(rng() % uint32_t(n)); };
  const auto value = [&](double centre, int spread) {
    return centre + (pick(2 * spread + 1) - spread) / (pick(2) == 0 ? 1000.0 : 10000.0);
  };
  for (int trial = 0; trial < 60; ++trial) {
    p = Project{};
    Conditions(p);
    for (int k = 2; k <= 17; ++k) p.SoilLayers.ItemUsed[k] = pick(4) == 0 ? 2 : pick(2);
    p.Calc.TreadSettlementMode = 1 + pick(2);
    p.RoundingRule = pick(2) == 0 ? kRoundingRuleA : kRoundingRuleB;
    p.Calc.Decimals[kHeight] = 1 + pick(3);
    for (int i = 0; i < 6; ++i) {
      for (int j = 0; j < 6; ++j) {
        GridPointRecord r;
        r.I = i;
        r.J = j;
        r.Value[kPlanHeight] = value(20.0, 5000);
        r.Value[1] = value(20.0, 5000);
        for (int k = 2; k <= 11; ++k) r.Value[k] = pick(8) == 0 ? -12000.0 : value(r.Value[k - 1] - 0.5, 900);
        for (int k : {kTopsoil, kStructure, kTreadSettlement, kConsolidation}) r.Value[k] = value(0.2, 600);
        if (pick(50) == 0) r.Value[2 + pick(16)] = std::nan("");
        ASSERT_GT(PutGridPoint(p, r), 0);
      }
    }
    const PreparedGrid grid(p);
    for (int32_t s = 0; s < p.GridPointCount; ++s) {
      GridPointRecord expected = p.GridPointTable[std::size_t(s)];
      PrepareGridPoint(p, expected);
      const double* got = grid.Find(expected.I, expected.J);
      ASSERT_NE(got, nullptr);
      for (int k = 0; k < kPreparedSlots; ++k) {
        if (k == 14 || k == 15) continue;
        const double want = expected.Value[k];
        if (std::isnan(want)) {
          EXPECT_TRUE(std::isnan(got[k])) << trial << " " << s << " " << k;
        } else {
          EXPECT_EQ(std::memcmp(&got[k], &want, sizeof want), 0) << trial << " " << s << " " << k << ": " << got[k] << " " << want;
        }
      }
    }
  }
}

// A table out of key order, or holding a key twice (only a damaged file
// does), is prepared as one in key order: a key twice is read from its first
// slot.
TEST_F(MeshFormulas, GridPreparationOfATableOutOfOrderOrWithAKeyTwice) {
  Use({2, 3, kTopsoil});
  struct Case {
    const char* name;
    bool reversed;     // the points put in descending key order
    int copyFrom, to;  // the key of slot copyFrom written over slot to (-1: none)
  };
  const Case cases[] = {
      {"in order", false, -1, -1},
      {"reversed", true, -1, -1},
      {"in order, a key twice in a row", false, 4, 5},
      {"in order, a key twice apart", false, 2, 9},
      {"reversed, a key twice", true, 9, 2},
  };
  for (const Case& c : cases) {
    p = Project{};
    Conditions(p);
    Use({2, 3, kTopsoil});
    for (int n = 0; n < 16; ++n) {
      const int k = c.reversed ? 15 - n : n;
      Point(k / 4, k % 4, 20.0 + k * 0.01234, 21.0 - k * 0.0271, {{2, 20.5 - k * 0.013}, {3, 19.0}, {kTopsoil, 0.3}});
    }
    if (c.copyFrom >= 0) {
      p.GridPointTable[std::size_t(c.to)].I = p.GridPointTable[std::size_t(c.copyFrom)].I;
      p.GridPointTable[std::size_t(c.to)].J = p.GridPointTable[std::size_t(c.copyFrom)].J;
    }
    const PreparedGrid grid(p);
    EXPECT_EQ(grid.Count(), c.copyFrom >= 0 ? 15 : 16) << c.name;
    for (int k = 1; k < grid.Count(); ++k) {
      EXPECT_LT(std::make_pair(grid.KeyI(k - 1), grid.KeyJ(k - 1)), std::make_pair(grid.KeyI(k), grid.KeyJ(k)))
          << c.name;
    }
    // Each key from the first slot that holds it.
    std::vector<bool> seen(256, false);
    for (int32_t s = 0; s < p.GridPointCount; ++s) {
      GridPointRecord expected = p.GridPointTable[std::size_t(s)];
      const int key = expected.I * 16 + expected.J;
      if (seen[std::size_t(key)]) continue;
      seen[std::size_t(key)] = true;
      PrepareGridPoint(p, expected);
      const double* got = grid.Find(expected.I, expected.J);
      ASSERT_NE(got, nullptr) << c.name;
      for (int k = 0; k < kPreparedSlots; ++k) {
        if (k == 14 || k == 15) continue;
        EXPECT_EQ(std::memcmp(&got[k], &expected.Value[k], sizeof(double)), 0) << c.name << " slot " << s << " " << k;
      }
    }
  }
}

// ---- Flat and planar ground: every formula against the exact prism ----------

struct FormulaCase {
  int formula;
  int minCorners;
  int count;
  double cut;
};

TEST_F(MeshFormulas, FlatCutOfKnownDepthOnEveryFormula) {
  Grid(0, 2, 0, 2, [](double, double) { return 7.0; }, [](double, double) { return 10.0; });
  const FormulaCase cases[] = {
      {1, 1, 9, 9 * 100 * 3.0},    // cells centred on the 9 points
      {2, 2, 4, 4 * 100 * 3.0},    // the 4 cells between them
      {2, 1, 16, 9 * 100 * 3.0},   // border cells count the quarters of present corners
      {3, 1, 4, 4 * 100 * 3.0},    // border cells need all four corners
      {4, 2, 4, 4 * 100 * 3.0},
      {4, 1, 16, 9 * 100 * 3.0},   // n/4 of each border cell
  };
  for (const FormulaCase& c : cases) {
    p.Calc.VolumeFormula = c.formula;
    p.Calc.FourPointMinCorners = c.minCorners;
    const Totals t = Run();
    EXPECT_EQ(t.count, c.count) << c.formula << "/" << c.minCorners;
    EXPECT_NEAR(t.cut, c.cut, 1e-9) << c.formula << "/" << c.minCorners;
    EXPECT_EQ(t.fill, 0.0);
  }
}

TEST_F(MeshFormulas, SlopedPlaneGivesTheExactPrismOnEveryFormula) {
  // Ground 20 + 0.05 x + 0.03 y over x, y in 0..40, plan 0: the mean height
  // of any rectangle is the height at its centre.
  Grid(0, 4, 0, 4, [](double, double) { return 0.0; },
       [](double x, double y) { return 20.0 + 0.05 * x + 0.03 * y; });
  p.Calc.FourPointMinCorners = 2;
  for (int formula = 1; formula <= 4; ++formula) {
    p.Calc.VolumeFormula = formula;
    const Totals t = Run();
    // Formula 1 covers the cells centred on the points: -5..45.
    const double exact = formula == 1 ? 2500.0 * 21.6 : 1600.0 * 21.6;
    EXPECT_NEAR(t.cut, exact, t.count * 1e-4) << formula;
  }
}

TEST_F(MeshFormulas, FourPointAverageIsExactPerCellOnABilinearSurface) {
  auto ground = [](double x, double y) { return 10.0 + 0.001 * x * y; };
  Grid(0, 3, 0, 3, [](double, double) { return 0.0; }, ground);
  for (int formula : {3, 4}) {
    for (int I = 0; I < 3; ++I) {
      for (int J = 0; J < 3; ++J) {
        MeshRecord r;
        ASSERT_EQ(Cell(formula, I, J, r), 1);
        const double x0 = 10.0 * J, x1 = x0 + 10, y0 = 10.0 * I, y1 = y0 + 10;
        const double exact = 1000.0 + 0.001 * (x1 * x1 - x0 * x0) / 2 * (y1 * y1 - y0 * y0) / 2;
        EXPECT_NEAR(r.Volume[kCutTotal], exact, 1e-4) << formula << " " << I << "," << J;
        EXPECT_DOUBLE_EQ(r.Area, 100.0);
      }
    }
  }
}

// ---- The four-point split -----------------------------------------------------

TEST_F(MeshFormulas, CellChangingFromCutToFillSplitsAsTheSquareOfTheDifferences) {
  // Corner differences +3, +1, -1, +1 over a 10 x 10 cell:
  // cut = A/4 (Σh+)² / Σ|h| = 25 x 25 / 6, fill = 25 x 1 / 6.
  Point(0, 0, 0.0, 3.0);
  Point(0, 1, 0.0, 1.0);
  Point(1, 0, 0.0, -1.0);
  Point(1, 1, 0.0, 1.0);
  MeshRecord r;
  ASSERT_EQ(Cell(3, 0, 0, r), 1);
  EXPECT_DOUBLE_EQ(r.Volume[kSand], 104.1667);
  EXPECT_DOUBLE_EQ(r.Volume[kFill], 4.1667);
  EXPECT_NEAR(r.Volume[kCutTotal] - r.Volume[kFillTotal], 100.0 * 4 / 4, 1e-9);  // A x mean h
  // Centroids: the h-weighted quarter centres of each side, heights the
  // ground (GradientHeightBasis 1).
  EXPECT_DOUBLE_EQ(r.Xc, (3 * 2.5 + 7.5 + 7.5) / 5);
  EXPECT_DOUBLE_EQ(r.Yc, (3 * 2.5 + 2.5 + 7.5) / 5);
  EXPECT_DOUBLE_EQ(r.Zc, (3 * 3.0 + 1.0 + 1.0) / 5);
  EXPECT_DOUBLE_EQ(r.Xb, 2.5);
  EXPECT_DOUBLE_EQ(r.Yb, 7.5);
  EXPECT_DOUBLE_EQ(r.Zb, -1.0);
}

TEST_F(MeshFormulas, SplitNeedsADifferenceAndAWeighingQuarter) {
  const double qx[4] = {1, 2, 3, 4}, qy[4] = {5, 6, 7, 8}, z[4] = {0, 0, 0, 0};
  const double zero[4] = {0, 0, 0, 0};
  const double full[4] = {25, 25, 25, 25};
  double cv = 9, cx = 9, cy = 9, cz = 9, fv = 9, fx = 9, fy = 9, fz = 9;
  EXPECT_EQ(SplitCellCutFill(p, qx, qy, z, zero, 100, cv, cx, cy, cz, fv, fx, fy, fz, full), -1);
  EXPECT_EQ(cv, 0.0);
  EXPECT_EQ(fx, 0.0);
  // The only corner in cut has its quarter clipped to 0.01: no cut at all.
  const double h[4] = {2, -1, -1, -1};
  const double qa[4] = {0.01, 25, 25, 25};
  EXPECT_EQ(SplitCellCutFill(p, qx, qy, z, h, 100, cv, cx, cy, cz, fv, fx, fy, fz, qa), 1);
  EXPECT_EQ(cv, 0.0);
  EXPECT_DOUBLE_EQ(fv, 25.0 * 9 / 5);
  EXPECT_DOUBLE_EQ(fx, 3.0);
  EXPECT_DOUBLE_EQ(fy, 7.0);
}

// ---- Layers, topsoil and settlement ----------------------------------------------

// Every formula over one column (all corners alike) of 100 m²:
// ground 10, 軟岩Ⅰ from 8, 軟岩Ⅱ from 6, plan 5, topsoil 0.5.
TEST_F(MeshFormulas, LayeredColumnSplitsIntoBandsOnEveryFormula) {
  Use({kSoftRock1, kSoftRock2, kTopsoil});
  for (int i = 0; i <= 1; ++i)
    for (int j = 0; j <= 1; ++j) Point(i, j, 5.0, 10.0, {{2, 8.0}, {3, 6.0}, {kTopsoil, 0.5}});
  for (int formula = 1; formula <= 4; ++formula) {
    MeshRecord r;
    ASSERT_EQ(Cell(formula, 0, 0, r), 1) << formula;
    EXPECT_DOUBLE_EQ(r.Volume[kTopsoil], 50.0) << formula;
    EXPECT_DOUBLE_EQ(r.Volume[kSand], 150.0) << formula;      // 9.5 down to 8
    EXPECT_DOUBLE_EQ(r.Volume[kSoftRock1], 200.0) << formula;  // 8 down to 6
    EXPECT_DOUBLE_EQ(r.Volume[kSoftRock2], 100.0) << formula;  // 6 down to the plan
    EXPECT_DOUBLE_EQ(r.Volume[kCutTotal], 500.0) << formula;
    EXPECT_DOUBLE_EQ(r.Volume[kFillTotal], 0.0) << formula;
  }
  // 軟岩Ⅰ unused: no volume; 土砂 takes its band down to 軟岩Ⅱ.
  p.SoilLayers.ItemUsed[kSoftRock1] = 0;
  for (int formula = 1; formula <= 4; ++formula) {
    MeshRecord r;
    ASSERT_EQ(Cell(formula, 0, 0, r), 1);
    EXPECT_DOUBLE_EQ(r.Volume[kSoftRock1], 0.0) << formula;
    EXPECT_DOUBLE_EQ(r.Volume[kSand], 350.0) << formula;
    EXPECT_DOUBLE_EQ(r.Volume[kSoftRock2], 100.0) << formula;
  }
}

TEST_F(MeshFormulas, RockSurfaceCrossingThePlanInsideACellUnderTheAverageFormula) {
  Use({kSoftRock1});
  // Rock 2 above the plan at two corners and 1 below it at the others.
  Point(0, 0, 5.0, 10.0, {{2, 7.0}});
  Point(0, 1, 5.0, 10.0, {{2, 7.0}});
  Point(1, 0, 5.0, 10.0, {{2, 4.0}});
  Point(1, 1, 5.0, 10.0, {{2, 4.0}});
  MeshRecord r;
  ASSERT_EQ(Cell(3, 0, 0, r), 1);
  EXPECT_DOUBLE_EQ(r.Volume[kSoftRock1], 66.6667);  // 25 x 4² / 6
  EXPECT_DOUBLE_EQ(r.Volume[kSand], 500.0 - 66.6667);
  EXPECT_DOUBLE_EQ(r.Volume[kCutTotal], 500.0);
}

TEST_F(MeshFormulas, TopsoilOfAFillCellStillCountsAsCut) {
  Use({kTopsoil});
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) Point(i, j, 7.0, 5.0, {{kTopsoil, 0.3}});
  for (int formula = 1; formula <= 4; ++formula) {
    MeshRecord r;
    ASSERT_EQ(Cell(formula, 1, 1, r), 1);
    EXPECT_DOUBLE_EQ(r.Volume[kTopsoil], 30.0) << formula;
    EXPECT_DOUBLE_EQ(r.Volume[kFill], 230.0) << formula;  // from the ground less the topsoil
    EXPECT_DOUBLE_EQ(r.Volume[kCutTotal], 30.0) << formula;
    EXPECT_DOUBLE_EQ(r.Xc, formula == 1 ? 10.0 : 15.0) << formula;  // the cut has a centroid
    // Formula 2 puts its centroid heights on the ground less the topsoil.
    EXPECT_DOUBLE_EQ(r.Zc, formula == 2 ? 4.7 : 5.0) << formula;
  }
}

TEST_F(MeshFormulas, TreadSettlementIsFillOrLowersTheGround) {
  Use({kTreadSettlement});
  for (int i = 0; i <= 1; ++i)
    for (int j = 0; j <= 1; ++j) Point(i, j, 7.0, 5.0, {{kTreadSettlement, 0.2}});
  for (int formula = 1; formula <= 4; ++formula) {
    p.Calc.TreadSettlementMode = 1;
    MeshRecord r;
    ASSERT_EQ(Cell(formula, 0, 0, r), 1);
    EXPECT_DOUBLE_EQ(r.Volume[kTreadSettlement], 20.0) << formula;
    EXPECT_DOUBLE_EQ(r.Volume[kFill], 200.0) << formula;
    EXPECT_DOUBLE_EQ(r.Volume[kFillTotal], 220.0) << formula;
    p.Calc.TreadSettlementMode = 2;
    ASSERT_EQ(Cell(formula, 0, 0, r), 1);
    EXPECT_DOUBLE_EQ(r.Volume[kTreadSettlement], 0.0) << formula;
    EXPECT_DOUBLE_EQ(r.Volume[kFill], 220.0) << formula;
  }
}

// ---- Missing corners ---------------------------------------------------------------

TEST_F(MeshFormulas, CellWithAMissingCornerByFormulaAndMinimumCorners) {
  Point(0, 0, 0.0, 10.0);
  Point(0, 1, 0.0, 12.0);
  Point(1, 0, 0.0, 14.0);  // (1, 1) missing
  MeshRecord r;
  EXPECT_EQ(Cell(3, 0, 0, r), -1);  // the average needs all four

  p.Calc.FourPointMinCorners = 1;
  ASSERT_EQ(Cell(2, 0, 0, r), 1);
  EXPECT_DOUBLE_EQ(r.Area, 75.0);  // three quarters
  EXPECT_DOUBLE_EQ(r.Volume[kSand], 25.0 * (10 + 12 + 14));
  ASSERT_EQ(Cell(4, 0, 0, r), 1);
  EXPECT_DOUBLE_EQ(r.Area, 100.0);                 // the clipped cell
  EXPECT_DOUBLE_EQ(r.Volume[kSand], 75.0 * 12.0);  // mean of the present corners on 3/4 of it
  EXPECT_DOUBLE_EQ(r.Zc, 12.0);

  p.Calc.FourPointMinCorners = 2;
  EXPECT_EQ(Cell(2, 0, 0, r), -1);
  EXPECT_EQ(Cell(4, 0, 0, r), -1);

  // A cell with no corner at all gives nothing by any formula.
  for (int formula = 1; formula <= 4; ++formula) EXPECT_EQ(Cell(formula, 5, 5, r), -1);
}

TEST_F(MeshFormulas, CentroidHeightsWhereASideIsEmpty) {
  Grid(0, 1, 0, 1, [](double, double) { return 7.0; }, [](double, double) { return 10.0; });
  MeshRecord r;
  // Formula 1 keeps the basis height of the empty fill side and clears X, Y.
  ASSERT_EQ(Cell(1, 0, 0, r), 1);
  EXPECT_DOUBLE_EQ(r.Zb, 10.0);
  EXPECT_EQ(r.Xb, 0.0);
  EXPECT_DOUBLE_EQ(r.Xc, 0.0);  // the cell centred on (0, 0)
  // The others clear all three.
  for (int formula = 2; formula <= 4; ++formula) {
    ASSERT_EQ(Cell(formula, 0, 0, r), 1);
    EXPECT_EQ(r.Zb, 0.0) << formula;
    EXPECT_DOUBLE_EQ(r.Xc, 5.0) << formula;
    EXPECT_DOUBLE_EQ(r.Yc, 5.0) << formula;
  }
}

// ---- Clipped cells ------------------------------------------------------------------

TEST_F(MeshFormulas, StraightBoundaryThroughTheCellHalvesAreaAndVolume) {
  Grid(0, 1, 0, 1, [](double, double) { return 7.0; }, [](double, double) { return 10.0; });
  // The section reaches from x = -50 to x = 5: the left half of cell (0, 0).
  const double X[] = {-50, 5, 5, -50}, Y[] = {-50, -50, 50, 50};
  CellClipper clip;
  clip.SetPolygon(X, Y, 4);
  for (int formula = 2; formula <= 4; ++formula) {
    MeshRecord r;
    ASSERT_EQ(Cell(formula, 0, 0, r, &clip, 1), 1) << formula;
    EXPECT_DOUBLE_EQ(r.Area, 50.0) << formula;
    EXPECT_DOUBLE_EQ(r.Volume[kCutTotal], 150.0) << formula;
    EXPECT_DOUBLE_EQ(r.Xc, 2.5) << formula;
  }
  MeshRecord r;
  ASSERT_EQ(Cell(1, 0, 1, r, &clip, 1), -1);  // the cell centred on x = 10 lies outside
  ASSERT_EQ(Cell(1, 0, 0, r, &clip, 1), 1);   // x -5..5: whole
  EXPECT_DOUBLE_EQ(r.Volume[kCutTotal], 300.0);
}

TEST_F(MeshFormulas, SliverWhoseAreaRoundsToZero) {
  // A section edge 4e-6 m inside the cell's left side: 4e-5 m², 0 at four decimals.
  Grid(0, 1, 0, 1, [](double, double) { return 7.0; }, [](double, double) { return 10.0; });
  const double e = 4e-6;
  const double X[] = {-50, e, e, -50}, Y[] = {-50, -50, 50, 50};
  CellClipper clip;
  clip.SetPolygon(X, Y, 4);
  MeshRecord r;
  // The average keeps it (it tests the area before rounding), with area 0.
  ASSERT_EQ(Cell(3, 0, 0, r, &clip, 1), 1);
  EXPECT_EQ(r.Area, 0.0);
  EXPECT_EQ(r.Volume[kCutTotal], 0.0);  // no corner's quarter holds more than 0.01 m²
  // The column formulas test the rounded area and drop it.
  EXPECT_EQ(Cell(2, 0, 0, r, &clip, 1), -1);
  EXPECT_EQ(Cell(4, 0, 0, r, &clip, 1), -1);
  // Formula 1: the same sliver of the cell centred on (0, 1), x 5..15.
  const double X1[] = {-50, 5 + e, 5 + e, -50};
  clip.SetPolygon(X1, Y, 4);
  ASSERT_EQ(Cell(1, 0, 1, r, &clip, 1), 1);
  EXPECT_EQ(r.Area, 0.0);
}

}  // namespace
