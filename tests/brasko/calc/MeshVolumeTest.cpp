// The mesh-volume calculation: whole-grid and section passes, storing and
// sorting, what it clears, its refusals (which change nothing), the 64,200
// limit, sections sharing an edge, repeated section numbers, and that the
// clipping shortcut changes no result.
#include "brasko/calc/MeshVolume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "MeshFixture.h"
#include "brasko/io/ConditionCodec.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Tables.h"
#include "brasko/model/ValueLimits.h"
#include "support/PlatformDoubles.h"

using namespace brasko;

namespace {

struct MeshVolume : mesh_test::MeshFixture {
  platform_test::PlatformDoubles doubles;

  struct Sum {
    int count = 0;
    double cut = 0, fill = 0, area = 0;
  };
  // The stored ground meshes of one section (all when section < 0).
  Sum Stored(int section = -1) const {
    Sum s;
    for (int k = 0; k < p.MeshCount; ++k) {
      const MeshRecord& r = p.MeshGroundTable[k];
      if (section >= 0 && r.Section != section) continue;
      ++s.count;
      s.cut += r.CutTotal;
      s.fill += r.FillTotal;
      s.area += r.Area;
    }
    return s;
  }

  // A wavy ground over a 9 x 9 grid (0..80 m) with a plan through it, so
  // that cells are in cut, in fill and across.
  void WavyGrid() {
    Grid(0, 8, 0, 8, [](double x, double y) { return 10.0 + 0.01 * x; },
         [](double x, double y) { return std::round((10.0 + 2.0 * std::sin(x / 13.0) * std::cos(y / 17.0)) * 1000) / 1000; });
  }

  // A snapshot of everything a refused run must leave alone.
  struct Snapshot {
    int32_t meshCount, indexCount, inner, blocks, blockInner, auto_;
    std::vector<std::tuple<int, int, int, double>> meshes;
  };
  Snapshot Take() const {
    Snapshot s{p.MeshCount, p.MeshIndex.Count, p.MeshInnerHaulCount, p.BlockCount, p.BlockInnerHaulCount,
               p.AutoHaulCount, {}};
    for (int k = 0; k < p.MeshCount; ++k)
      s.meshes.emplace_back(p.MeshGroundTable[k].I, p.MeshGroundTable[k].J, p.MeshGroundTable[k].Section,
                            p.MeshConvertedTable[k].CutTotal);
    return s;
  }
  void ExpectUnchanged(const Snapshot& a) const {
    const Snapshot b = Take();
    EXPECT_EQ(a.meshCount, b.meshCount);
    EXPECT_EQ(a.indexCount, b.indexCount);
    EXPECT_EQ(a.inner, b.inner);
    EXPECT_EQ(a.blocks, b.blocks);
    EXPECT_EQ(a.blockInner, b.blockInner);
    EXPECT_EQ(a.auto_, b.auto_);
    EXPECT_EQ(a.meshes, b.meshes);
  }
  void FakeDependentResults() {
    p.MeshInnerHaulCount = 3;
    p.BlockCount = 4;
    p.BlockInnerHaulCount = 2;
    p.AutoHaulCount = 5;
    p.ManualHaulCount = 1;
  }
};

TEST_F(MeshVolume, WholeGridRunStoresSection0InCalculationOrderSortedAndConverted) {
  // Cells of I = 0 are level (plan = ground): no cut, no fill, not stored.
  Grid(0, 2, 0, 3, [](double, double y) { return y <= 10 ? 5.0 : 4.0; }, [](double, double) { return 5.0; });
  p.SoilLayers.ChangeRateAfterHaul[kSand] = 0.9;
  const int n = CalcMeshVolumes(p);
  ASSERT_EQ(n, 3);
  ASSERT_EQ(p.MeshCount, 3);
  for (int k = 0; k < 3; ++k) {
    const MeshRecord& r = p.MeshGroundTable[k];
    EXPECT_EQ(r.I, 1);
    EXPECT_EQ(r.J, k);
    EXPECT_EQ(r.Section, 0);
    EXPECT_DOUBLE_EQ(r.CutTotal, 100.0 * (0 + 0 + 1 + 1) / 4);  // the two corners at I = 2 are 1 m above
    EXPECT_DOUBLE_EQ(r.CutTotal, r.Volume[kCutTotal]);
    EXPECT_DOUBLE_EQ(p.MeshConvertedTable[k].Volume[kSand], 45.0);
    EXPECT_DOUBLE_EQ(p.MeshAfterHaulTable[k].CutTotal, 45.0);
  }
  EXPECT_EQ(p.MeshIndex.Count, 3);
  EXPECT_GE(FindMesh(p, 1, 2, 0), 0);
  // Shown while it ran, hidden at the end.
  EXPECT_EQ(doubles.progress.Line1History(), std::vector<std::string>{"メッシュ土量の計算中です"});
  EXPECT_FALSE(doubles.progress.IsShown());
  EXPECT_EQ(doubles.progress.showCount(), 1);
}

TEST_F(MeshVolume, RunClearsWhatDependsOnMeshesAndBlocksOnlyWhenAllowed) {
  Grid(0, 1, 0, 1, [](double, double) { return 4.0; }, [](double, double) { return 5.0; });
  FakeDependentResults();
  p.Calc.BlockCalcAllowed = 0;
  ASSERT_EQ(CalcMeshVolumes(p), 1);
  EXPECT_EQ(p.MeshInnerHaulCount, 0);
  EXPECT_EQ(p.BlockCount, 4);
  EXPECT_EQ(p.BlockInnerHaulCount, 2);
  EXPECT_EQ(p.AutoHaulCount, 5);
  EXPECT_EQ(p.ManualHaulCount, 1);

  p.Calc.BlockCalcAllowed = 1;
  ASSERT_EQ(CalcMeshVolumes(p), 1);
  EXPECT_EQ(p.BlockCount, 0);
  EXPECT_EQ(p.BlockInnerHaulCount, 0);
  EXPECT_EQ(p.AutoHaulCount, 0);
  EXPECT_EQ(p.ManualHaulCount, 1);  // manual hauls are never cleared by a calculation
}

TEST_F(MeshVolume, RefusedRunsChangeNothing) {
  WavyGrid();
  ASSERT_GT(CalcMeshVolumes(p), 0);
  FakeDependentResults();
  const Snapshot before = Take();
  const int shows = doubles.progress.showCount();

  // Silent refusals.
  p.Calc.MeshCalcAllowed = 0;
  EXPECT_EQ(CalcMeshVolumes(p), -1);
  p.Calc.MeshCalcAllowed = 1;
  p.Calc.VolumeFormula = 5;
  EXPECT_EQ(CalcMeshVolumes(p), -1);
  p.Calc.VolumeFormula = 3;
  EXPECT_TRUE(doubles.messages.shown().empty());
  EXPECT_EQ(doubles.progress.showCount(), shows);
  ExpectUnchanged(before);

  // Refusals that say why.
  for (double width : {0.0, -10.0, std::nan("")}) {
    p.Design.MeshWidthJ = width;
    doubles.messages.Expect(platform::MsgResult::Ok, "ﾒｯｼｭ幅", platform::kCaptionError);
    EXPECT_EQ(CalcMeshVolumes(p), -1);
  }
  p.Design.MeshWidthJ = 10.0;
  for (int i = 0; i <= 8; ++i)
    for (int j = 0; j <= 8; ++j) DeleteGridPoint(p, i, j);
  doubles.messages.Expect(platform::MsgResult::Ok, "格子点", platform::kCaptionError);
  EXPECT_EQ(CalcMeshVolumes(p), -1);
  EXPECT_EQ(doubles.progress.showCount(), shows);
  ExpectUnchanged(before);
}

// The first live point (table order) with a value beyond the limit or not a
// number is named; many values each within the limit are usable however
// large their sum, and a deleted point is not looked at.
TEST_F(MeshVolume, UnusableGridPointIsTheFirstLiveOneWithAValueBeyondTheLimit) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    int slot, item;  // the value set (-1: every value of the point)
    double value;
    bool unusable;
  };
  const Case cases[] = {
      {"every value at 0.9e9", 4, -1, 0.9e9, false},
      {"every value at -1e9", 4, -1, -kValueLimit, false},
      {"one value at the limit", 4, 7, kValueLimit, false},
      {"one value over the limit", 4, 7, kValueLimit * (1 + 1e-15), true},
      {"one value under minus the limit", 4, 23, -kValueLimit * 1.5, true},
      {"not a number", 4, 0, std::nan(""), true},
      {"infinite", 4, 12, inf, true},
      {"minus infinite", 4, 1, -inf, true},
  };
  for (const Case& c : cases) {
    p = Project{};
    Conditions(p);
    WavyGrid();
    GridPointRecord& r = p.GridPointTable[std::size_t(c.slot)];
    for (int k = 0; k < kSoilItemSlots; ++k) {
      if (c.item < 0 || c.item == k) r.Value[k] = c.value;
    }
    // A later point that is also unusable, and a deleted one before.
    p.GridPointTable[20].Value[3] = std::nan("");
    p.GridPointTable[2].Value[5] = inf;
    p.GridPointTable[2].Status = -1;
    int32_t I = -5, J = -5;
    ASSERT_TRUE(FindUnusableGridPoint(p, I, J)) << c.name;
    const GridPointRecord& named = p.GridPointTable[std::size_t(c.unusable ? c.slot : 20)];
    EXPECT_EQ(std::make_pair(I, J), std::make_pair(named.I, named.J)) << c.name;
  }
  // Deleted points alone: nothing to name, and a run says there is no point.
  p = Project{};
  Conditions(p);
  WavyGrid();
  for (int32_t s = 0; s < p.GridPointCount; ++s) p.GridPointTable[std::size_t(s)].Status = -1;
  p.GridPointTable[3].Value[1] = std::nan("");
  int32_t I = -5, J = -5;
  EXPECT_FALSE(FindUnusableGridPoint(p, I, J));
  doubles.messages.Expect(platform::MsgResult::Ok, "格子点", platform::kCaptionError);
  EXPECT_EQ(CalcMeshVolumes(p), -1);
}

TEST_F(MeshVolume, MoreMeshesThanTheTableHoldsIsRefusedAndKeepsThePreviousResult) {
  // 253 x 253 = 64,009 points: the four-point average gives 252² = 63,504
  // meshes; the four-column formula with border cells would need 254² = 64,516.
  Grid(0, 252, 0, 252, [](double, double) { return 4.0; }, [](double, double) { return 5.0; });
  ASSERT_EQ(CalcMeshVolumes(p), 252 * 252);
  EXPECT_EQ(p.MeshCapacity, kMaxIndexedRecords);  // grown in steps of 1024, capped at the limit
  FakeDependentResults();
  const Snapshot before = Take();

  p.Calc.VolumeFormula = 2;
  p.Calc.FourPointMinCorners = 1;
  doubles.messages.Expect(platform::MsgResult::Ok, "64200", platform::kCaptionError);
  EXPECT_EQ(CalcMeshVolumes(p), -1);
  EXPECT_FALSE(doubles.progress.IsShown());
  ExpectUnchanged(before);

  TableArray<MeshRecord> partial;
  EXPECT_EQ(ComputeMeshRecords(p, partial), -2);
  EXPECT_EQ(partial.size(), std::size_t(kMaxIndexedRecords));
}

// A ground height that is not a number, or so large that a formula's
// arithmetic would leave the numbers, stops the run with a message naming
// the grid point; the previous results stay. Every formula is tried, since
// each would drop or sum such corners differently.
TEST_F(MeshVolume, AMeshThatIsNotANumberStopsTheRunAndNamesIt) {
  Grid(0, 2, 0, 2, [](double, double) { return 4.0; }, [](double, double) { return 5.0; });
  p.Calc.FourPointMinCorners = 1;
  ASSERT_GT(CalcMeshVolumes(p), 0);
  FakeDependentResults();
  const Snapshot before = Take();
  const double badHeights[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e308};
  for (double bad : badHeights) {
    brasko::GridPointRecord r;
    ASSERT_GE(brasko::GetGridPoint(p, 1, 1, r), 0);
    r.Value[1] = bad;
    ASSERT_GE(brasko::PutGridPoint(p, r), 0);
    for (int formula = 1; formula <= 4; ++formula) {
      p.Calc.VolumeFormula = formula;
      doubles.messages.Expect(platform::MsgResult::Ok, "格子点(I=1, J=1)", platform::kCaptionError);
      EXPECT_EQ(CalcMeshVolumes(p), -1) << bad << " formula " << formula;
      ExpectUnchanged(before);
    }
  }
}

// ---- Sections ----------------------------------------------------------------

// Two sections over the whole grid (and beyond), split by a broken line
// through the middle of cells: the parts of every cell add up to the cell.
// Columns (formulas 1 and 2) add up on any ground; the averaging formulas
// add up where the ground is planar and in cut throughout (formula 4 takes
// one column at the centroid of each part, formula 3 gives a part no cut
// when every corner in cut lies outside it).
TEST_F(MeshVolume, SectionsSharingAnEdgeAddUpToTheUnclippedWhole) {
  const std::vector<std::pair<double, double>> cutLine = {{33, -20}, {33, 41}, {47, 41}, {47, 100}};
  std::vector<std::pair<double, double>> left = {{-20, -20}};
  left.insert(left.end(), cutLine.begin(), cutLine.end());
  left.push_back({-20, 100});
  std::vector<std::pair<double, double>> right(cutLine.rbegin(), cutLine.rend());
  right.push_back({100, -20});
  right.push_back({100, 100});

  for (const bool wavy : {true, false}) {
    p.GridPointCount = 0;
    p.GridIndex.Count = 0;
    if (wavy) {
      WavyGrid();
    } else {
      Grid(0, 8, 0, 8, [](double, double) { return 1.0; }, [](double x, double y) { return 20.0 + 0.02 * x - 0.03 * y; });
    }
    for (int formula = 1; formula <= 4; ++formula) {
      if (wavy && formula > 2) continue;
      SCOPED_TRACE(testing::Message() << (wavy ? "wavy" : "planar") << " formula " << formula);
      p.Calc.VolumeFormula = formula;
      p.Calc.FourPointMinCorners = 2;
      p.SectionCount = 0;
      p.SectionBoundaryPoints = {};
      p.SectionBoundaryLines = {};
      ASSERT_GT(CalcMeshVolumes(p), 0);
      const Sum whole = Stored();

      Boundary(left);
      Boundary(right);
      Section(1, 0, 0);
      Section(2, 80, 0);
      const int n = CalcMeshVolumes(p);
      ASSERT_GT(n, whole.count);  // cells on the line are stored in both sections
      const Sum a = Stored(1), b = Stored(2);
      EXPECT_NEAR(a.cut + b.cut, whole.cut, n * 2e-4);
      EXPECT_NEAR(a.fill + b.fill, whole.fill, n * 2e-4);
      // A whole-grid run drops cells without cut and fill; a section keeps them.
      if (!wavy) {
        EXPECT_NEAR(a.area + b.area, formula == 1 ? 8100.0 : 6400.0, n * 1e-4);
      }
    }
  }
}

TEST_F(MeshVolume, ConcaveSectionGivesThePolygonAreaAndCellsAcrossItsBoundary) {
  Grid(0, 8, 0, 8, [](double, double) { return 7.0; }, [](double, double) { return 10.0; });
  // An L: 0..55 x 0..25 and 0..25 x 25..62, concave corner at (25, 25).
  Boundary({{0, 0}, {55, 0}, {55, 25}, {25, 25}, {25, 62}, {0, 62}});
  Section(3, 5, 5);
  p.Calc.VolumeFormula = 3;
  ASSERT_GT(CalcMeshVolumes(p), 0);
  const Sum s = Stored(3);
  const double area = 55 * 25 + 25 * 37;
  EXPECT_NEAR(s.area, area, 1e-6);
  EXPECT_NEAR(s.cut, 3.0 * area, 1e-6);
  // Cell (2, 5) (x 50..60, y 20..30) holds 5 x 5 of the L.
  const int k = FindMesh(p, 2, 5, 3);
  ASSERT_GE(k, 0);
  const MeshRecord& r = p.MeshGroundTable[p.MeshIndex.Position[k]];
  EXPECT_DOUBLE_EQ(r.Area, 25.0);
  EXPECT_DOUBLE_EQ(r.Xc, 52.5);
  EXPECT_DOUBLE_EQ(r.Yc, 22.5);
  EXPECT_LT(FindMesh(p, 3, 3, 3), 0);  // x 30..40, y 30..40 lies in the notch
}

TEST_F(MeshVolume, ZeroVolumeCellsAreKeptInASectionAndDroppedInTheWholeGrid) {
  Grid(0, 2, 0, 2, [](double, double) { return 5.0; }, [](double, double) { return 5.0; });
  ASSERT_EQ(CalcMeshVolumes(p), 0);
  Boundary({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
  Section(1, 10, 10);
  ASSERT_EQ(CalcMeshVolumes(p), 4);
  EXPECT_DOUBLE_EQ(Stored(1).area, 400.0);
}

// One point whose plan lies at the foot of its 0.5 m of topsoil, on the
// one-point formula: the topsoil is the cell's only soil, a cut item of
// 50 m³ that the topsoil mode keeps, moves into 土砂, or takes away. The
// whole-grid pass keeps the cell by that cut before the mode applies, so
// taking the topsoil away stores a mesh without cut or fill.
TEST_F(MeshVolume, TopsoilModeKeepsMovesOrRemovesTheTopsoilOfEveryStoredMesh) {
  p.Calc.VolumeFormula = 1;
  Use({kTopsoil});
  Point(0, 0, 4.5, 5.0, {{kTopsoil, 0.5}});
  struct Case {
    int mode, used;
    double topsoil, sand, cut;
  };
  for (const Case c : {Case{1, 1, 50, 0, 50}, Case{2, 1, 0, 50, 50}, Case{3, 1, 0, 0, 0}, Case{2, 0, 0, 50, 50}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " used " << c.used);
    p.Calc.TopsoilMode = c.mode;
    p.SoilLayers.ItemUsed[kTopsoil] = c.used;
    ASSERT_EQ(CalcMeshVolumes(p), 1);
    const MeshRecord& r = p.MeshGroundTable[0];
    EXPECT_DOUBLE_EQ(r.Volume[kTopsoil], c.topsoil);
    EXPECT_DOUBLE_EQ(r.Volume[kSand], c.sand);
    EXPECT_DOUBLE_EQ(r.Volume[kCutTotal], c.cut);
    EXPECT_DOUBLE_EQ(r.CutTotal, c.cut);
    // Unused topsoil is no thickness: the cut reaches from the ground itself.
    EXPECT_DOUBLE_EQ(r.FillTotal, 0.0);
    EXPECT_DOUBLE_EQ(r.Area, 100.0);
  }
}

TEST_F(MeshVolume, SectionNumbersBelowOneAndSectionsWithoutBoundary) {
  Grid(0, 2, 0, 2, [](double, double) { return 4.0; }, [](double, double) { return 5.0; });
  ASSERT_EQ(CalcMeshVolumes(p), 4);
  Section(0, 10, 10);
  Section(-2, 10, 10);
  ASSERT_EQ(CalcMeshVolumes(p), 0);
  EXPECT_EQ(p.MeshCount, 0);
  Section(4, 10, 10);  // no boundary drawn
  EXPECT_EQ(CalcMeshVolumes(p), 0);
}

TEST_F(MeshVolume, RepeatedSectionNumberCountsEachAreaOnceAndEachCellOnce) {
  WavyGrid();
  p.Calc.VolumeFormula = 3;
  // Two faces sharing the line x = 35 (through the middle of cells).
  Boundary({{0, 0}, {35, 0}, {35, 80}, {0, 80}});
  Boundary({{35, 0}, {80, 0}, {80, 80}, {35, 80}});
  Section(1, 10, 10);
  Section(2, 60, 10);
  ASSERT_GT(CalcMeshVolumes(p), 0);
  const Sum a = Stored(1), b = Stored(2);

  // Section 1 named twice inside the same face: counted once.
  p.SectionCount = 0;
  Section(1, 10, 10);
  Section(1, 20, 70);
  Section(2, 60, 10);
  ASSERT_GT(CalcMeshVolumes(p), 0);
  EXPECT_NEAR(Stored(1).cut, a.cut, 1e-9);
  EXPECT_EQ(Stored(1).count, a.count);

  // Section 1 made of both faces: the cells on x = 35 are stored once, with
  // both parts added, and the totals are those of the two sections.
  p.SectionCount = 0;
  Section(1, 10, 10);
  Section(1, 60, 10);
  ASSERT_GT(CalcMeshVolumes(p), 0);
  const Sum both = Stored(1);
  EXPECT_NEAR(both.cut, a.cut + b.cut, 1e-6);
  EXPECT_NEAR(both.fill, a.fill + b.fill, 1e-6);
  EXPECT_NEAR(both.area, a.area + b.area, 1e-6);
  std::map<std::tuple<int, int, int>, int> keys;
  for (int k = 0; k < p.MeshCount; ++k)
    ++keys[{p.MeshGroundTable[k].I, p.MeshGroundTable[k].J, p.MeshGroundTable[k].Section}];
  for (const auto& kv : keys) EXPECT_EQ(kv.second, 1);
  const int k = FindMesh(p, 4, 3, 1);  // x 30..40: both parts
  ASSERT_GE(k, 0);
  EXPECT_DOUBLE_EQ(p.MeshGroundTable[p.MeshIndex.Position[k]].Area, 100.0);
}

TEST_F(MeshVolume, ClippingShortcutChangesNoStoredValue) {
  WavyGrid();
  // A star of 200 vertices over the grid, walked clockwise, plus a square.
  std::vector<std::pair<double, double>> star;
  for (int k = 0; k < 200; ++k) {
    const double a = -2 * M_PI * k / 200;
    const double r = 30 + 8 * std::sin(7 * a) + 3 * std::cos(13 * a);
    star.push_back({std::round((40 + r * std::cos(a)) * 1000) / 1000, std::round((40 + r * std::sin(a)) * 1000) / 1000});
  }
  Boundary(star);
  Section(1, 40, 40);
  for (int formula = 1; formula <= 4; ++formula) {
    for (int axes : {kAxesMath, kAxesSurvey}) {
      p.Calc.VolumeFormula = formula;
      p.Calc.FourPointMinCorners = 1;
      p.Design.GridAxes = axes;  // rows of constant I along Y (数学) or along X (測量)
      TableArray<MeshRecord> fast, plain;
      ASSERT_GT(ComputeMeshRecords(p, fast, true), 0);
      ASSERT_GT(ComputeMeshRecords(p, plain, false), 0);
      ASSERT_EQ(fast.size(), plain.size());
      for (std::size_t k = 0; k < fast.size(); ++k) {
        const MeshRecord &a = fast[k], &b = plain[k];
        ASSERT_EQ(std::tie(a.I, a.J, a.Section), std::tie(b.I, b.J, b.Section));
        EXPECT_EQ(a.Area, b.Area);
        EXPECT_EQ(a.Xc, b.Xc);
        EXPECT_EQ(a.Yc, b.Yc);
        EXPECT_EQ(a.Zc, b.Zc);
        EXPECT_EQ(a.Xb, b.Xb);
        EXPECT_EQ(a.Yb, b.Yb);
        EXPECT_EQ(a.Zb, b.Zb);
        for (int i = 0; i < kSoilItemSlots; ++i) EXPECT_EQ(a.Volume[i], b.Volume[i]) << formula << " " << k;
      }
    }
  }
}

TEST_F(MeshVolume, SparseGridVisitsOnlyTheCellsNearItsPoints) {
  Grid(0, 1, 0, 1, [](double, double) { return 4.0; }, [](double, double) { return 5.0; });
  Grid(2000000, 2000001, -3000000, -2999999, [](double, double) { return 6.0; }, [](double, double) { return 5.0; });
  p.Calc.FourPointMinCorners = 1;
  for (int formula = 1; formula <= 4; ++formula) {
    p.Calc.VolumeFormula = formula;
    const int expected = formula == 1 ? 8 : formula == 3 ? 2 : 18;
    ASSERT_EQ(CalcMeshVolumes(p), expected) << formula;
    // Formula 3 has one cell of four corners per cluster; the others cover
    // the four cells' worth of area around the four points.
    const double volume = formula == 3 ? 100.0 : 400.0;
    EXPECT_NEAR(Stored().cut, volume, 1e-9);
    EXPECT_NEAR(Stored().fill, volume, 1e-9);
  }
}

// Points at the ends of the grid-number range: spans of 2^32 a side must not
// wrap the lookup table's size to nothing.
TEST_F(MeshVolume, PointsAtTheEndsOfTheGridNumberRangeLeaveTheOthersCounted) {
  Grid(0, 1, 0, 1, [](double, double) { return 4.0; }, [](double, double) { return 5.0; });
  Point(INT32_MIN, INT32_MIN, 4.0, 5.0);
  Point(INT32_MAX, INT32_MAX, 4.0, 5.0);
  p.Calc.FourPointMinCorners = 1;
  for (int formula = 1; formula <= 4; ++formula) {
    p.Calc.VolumeFormula = formula;
    const int32_t stored = CalcMeshVolumes(p);
    ASSERT_GE(stored, 1) << formula;
    EXPECT_GE(Stored().cut, 100.0 - 1e-9) << formula;
    EXPECT_TRUE(std::isfinite(Stored().cut) && std::isfinite(Stored().fill)) << formula;
  }
}

}  // namespace
