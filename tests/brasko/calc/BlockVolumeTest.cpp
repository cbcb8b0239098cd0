// Block volumes: tiles of meshes per section, their sums and centroids, the
// numbering, the ranges, the refusals, and the manual hauls that survive a
// recalculation.
#include "brasko/calc/BlockVolume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "BlockHaulFixture.h"
#include "MeshFixture.h"
#include "brasko/calc/InnerHaul.h"
#include "brasko/calc/MeshVolume.h"
#include "brasko/model/Rounding.h"
#include "support/PlatformDoubles.h"

using namespace brasko;
using block_test::BlockHaulFixture;

namespace {

struct BlockVolume : BlockHaulFixture {};

// ---- Conservation on a computed grid -------------------------------------

struct BlockConservation : mesh_test::MeshFixture, ::testing::WithParamInterface<int> {};

TEST_P(BlockConservation, BlocksHoldTheirMeshesPerItem) {
  const int meshHaul = GetParam();
  Use({2, 12, 16, 17});
  p.Calc.MeshCalcAllowed = 1;
  p.Calc.BlockCalcAllowed = 1;
  p.Calc.MeshHaulOn = meshHaul;
  p.Calc.GradientUnit = 2;
  p.SoilLayers.ChangeRateAfterHaul[kSand] = 0.9;
  p.SoilLayers.ChangeRateAfterHaul[kFill] = 1.1;
  p.Design.BlockPitchI = 3;
  p.Design.BlockPitchJ = 4;
  p.Design.AutoExtendRange = 1;
  p.Design.BlockRange[0] = p.Design.BlockRange[1] = 1;
  p.Design.BlockRange[2] = p.Design.BlockRange[3] = 1;
  // Rolling ground over a sloping plan: cut and fill in many meshes, several
  // layers and topsoil.
  for (int i = 0; i <= 12; ++i)
    for (int j = 0; j <= 12; ++j) {
      const double x = 10.0 * j, y = 10.0 * i;
      const double ground = 100 + 3 * std::sin(x / 23.0) * std::cos(y / 31.0);
      Point(i, j, 100 + 0.01 * x, ground, {{2, ground - 0.7}, {12, 0.2}, {16, 0.05}, {17, 0.02}});
    }
  Boundary({{0, 0}, {0, 120}, {55, 120}, {55, 0}});
  Boundary({{55, 0}, {55, 120}, {120, 120}, {120, 0}});
  Section(1, 20, 60);
  Section(2, 90, 60);
  ASSERT_GT(CalcMeshVolumes(p), 0);
  if (meshHaul == 1) {
    ASSERT_EQ(CalcMeshInnerHaul(p), 0);
  }
  ASSERT_EQ(CalcBlockVolumes(p), 0);
  ASSERT_GT(p.BlockCount, 4);

  // Blocks summed the ground meshes, or the converted meshes after their
  // internal haul (then the block ground volumes are derived back).
  const TableArray<MeshRecord>& meshes = meshHaul == 1 ? p.MeshAfterHaulTable : p.MeshGroundTable;
  const TableArray<BlockRecord>& blocks = meshHaul == 1 ? p.BlockConvertedTable : p.BlockGroundTable;
  for (int s : {1, 2}) {
    double meshSum[20] = {}, blockSum[20] = {};
    int meshCount = 0;
    for (int32_t m = 0; m < p.MeshCount; ++m) {
      if (p.MeshGroundTable[m].Section != s) continue;
      ++meshCount;
      for (int k = 0; k < 20; ++k) meshSum[k] += meshes[m].Volume[k];
    }
    int covered = 0;
    for (int32_t b = 0; b < p.BlockCount; ++b) {
      const BlockRecord& rec = blocks[b];
      if (p.BlockGroundTable[b].Section != s) continue;
      for (int k = 0; k < 20; ++k) blockSum[k] += rec.Volume[k];
      // The block's own meshes give its centroids and area.
      double cut = 0, cx = 0, cy = 0, cz = 0, fill = 0, fx = 0, fy = 0, fz = 0, area = 0;
      for (int32_t m = 0; m < p.MeshCount; ++m) {
        const MeshRecord& r = meshes[m];
        if (r.Section != s || r.I < rec.Imin || r.I > rec.Imax || r.J < rec.Jmin || r.J > rec.Jmax) continue;
        ++covered;
        cut += r.CutTotal, cx += r.Xc * r.CutTotal, cy += r.Yc * r.CutTotal, cz += r.Zc * r.CutTotal;
        fill += r.FillTotal, fx += r.Xb * r.FillTotal, fy += r.Yb * r.FillTotal, fz += r.Zb * r.FillTotal;
        area += r.Area;
      }
      EXPECT_EQ(rec.Imax - rec.Imin + 1, 3);
      EXPECT_EQ(rec.Jmax - rec.Jmin + 1, 4);
      EXPECT_NEAR(rec.Area, area, 1e-6);
      EXPECT_NEAR(rec.CutTotal, cut, 1e-9);
      EXPECT_NEAR(rec.FillTotal, fill, 1e-9);
      if (cut > 0) {
        EXPECT_NEAR(rec.Xc, RoundValue(p, cx / cut, kCoordinate), 1e-9);
        EXPECT_NEAR(rec.Yc, RoundValue(p, cy / cut, kCoordinate), 1e-9);
        EXPECT_NEAR(rec.Zc, RoundValue(p, cz / cut, kHeight), 1e-9);
      }
      if (fill > 0) {
        EXPECT_NEAR(rec.Xb, RoundValue(p, fx / fill, kCoordinate), 1e-9);
        EXPECT_NEAR(rec.Yb, RoundValue(p, fy / fill, kCoordinate), 1e-9);
        EXPECT_NEAR(rec.Zb, RoundValue(p, fz / fill, kHeight), 1e-9);
      }
    }
    ASSERT_GT(meshCount, 0);
    EXPECT_EQ(covered, meshCount) << "every mesh of section " << s << " in exactly one block";
    for (int k = 0; k < 20; ++k) EXPECT_NEAR(blockSum[k], meshSum[k], 1e-8) << "section " << s << " item " << k;
    EXPECT_GT(meshSum[kCutTotal], 1.0);
    EXPECT_GT(meshSum[kFillTotal], 1.0);
  }
}

INSTANTIATE_TEST_SUITE_P(GroundAndAfterMeshHaul, BlockConservation, ::testing::Values(0, 1));

// ---- Hand-computed sums and centroids ------------------------------------

TEST_F(BlockVolume, OneTileSumsItsMeshesAndWeighsCentroidsByCutAndFill) {
  p.Calc.Decimals[kCoordinate] = 4;
  MeshRecord a = Mesh(0, 0, 0, {{kSand, 10.0}}, 100.0);
  MeshRecord b = Mesh(0, 1, 0, {{kSand, 20.0}, {kSoftRock1, 10.0}, {kFill, 4.0}}, 102.0, 99.0);
  b.Xb = 14.0;
  b.Yb = 6.0;
  MeshRecord c = Mesh(1, 0, 0, {{kFill, 6.0}}, 0.0, 98.0);
  MeshRecord d = Mesh(1, 1, 0, {});
  d.Area = 37.5;  // area only
  for (const MeshRecord& m : {d, c, b, a}) Add(m);  // stored out of key order
  Finish();

  ASSERT_EQ(CalcBlockVolumes(p), 0);
  ASSERT_EQ(p.BlockCount, 1);
  const BlockRecord& g = p.BlockGroundTable[0];
  EXPECT_EQ(g.BlockNumber, 1);
  EXPECT_EQ(std::tie(g.Imin, g.Jmin, g.Imax, g.Jmax), std::make_tuple(0, 0, 1, 1));
  EXPECT_DOUBLE_EQ(g.Volume[kSand], 30.0);
  EXPECT_DOUBLE_EQ(g.Volume[kSoftRock1], 10.0);
  EXPECT_DOUBLE_EQ(g.Volume[kFill], 10.0);
  EXPECT_DOUBLE_EQ(g.CutTotal, 40.0);
  EXPECT_DOUBLE_EQ(g.FillTotal, 10.0);
  EXPECT_DOUBLE_EQ(g.Area, 337.5);
  // Cut: (5 x 10 + 15 x 30) / 40 = 12.5, Y 5, Z (100 x 10 + 102 x 30) / 40 = 101.5.
  EXPECT_DOUBLE_EQ(g.Xc, 12.5);
  EXPECT_DOUBLE_EQ(g.Yc, 5.0);
  EXPECT_DOUBLE_EQ(g.Zc, 101.5);
  // Fill: (14 x 4 + 5 x 6) / 10 = 8.6, (6 x 4 + 15 x 6) / 10 = 11.4, (99 x 4 + 98 x 6) / 10 = 98.4.
  EXPECT_DOUBLE_EQ(g.Xb, 8.6);
  EXPECT_DOUBLE_EQ(g.Yb, 11.4);
  EXPECT_DOUBLE_EQ(g.Zb, 98.4);
  // Derived stages at rate 1: the same volumes everywhere.
  for (const auto* t : {&p.BlockConvertedTable, &p.BlockAfterHaulTable, &p.BlockRemainingTable})
    EXPECT_DOUBLE_EQ((*t)[0].Volume[kCutTotal], 40.0);
}

TEST_F(BlockVolume, CentroidsOfATileWithoutCutOrFillAreZero) {
  Add(Mesh(0, 0, 0, {{kSand, 3.0}}, 50.0));
  Add(Mesh(0, 5, 0, {{kFill, 2.0}}, 0.0, 40.0));
  Finish();
  ASSERT_EQ(CalcBlockVolumes(p), 0);
  ASSERT_EQ(p.BlockCount, 2);
  const BlockRecord& cutOnly = p.BlockGroundTable[0];
  EXPECT_DOUBLE_EQ(cutOnly.Zc, 50.0);
  EXPECT_EQ(std::make_tuple(cutOnly.Xb, cutOnly.Yb, cutOnly.Zb), std::make_tuple(0.0, 0.0, 0.0));
  const BlockRecord& fillOnly = p.BlockGroundTable[1];
  EXPECT_EQ(std::make_tuple(fillOnly.Xc, fillOnly.Yc, fillOnly.Zc), std::make_tuple(0.0, 0.0, 0.0));
  EXPECT_DOUBLE_EQ(fillOnly.Zb, 40.0);
}

// ---- Numbering and ranges ----------------------------------------------

struct TileCase {
  const char* name;
  int pitchI, pitchJ, autoExtend;
  int range[4];
  std::vector<std::pair<int, int>> meshes;
  // number, Imin, Jmin, Imax, Jmax
  std::vector<std::tuple<int, int, int, int, int>> blocks;
};

struct BlockTiles : BlockHaulFixture, ::testing::WithParamInterface<TileCase> {};

TEST_P(BlockTiles, NumberedInTileOrderGapsIncluded) {
  const TileCase& c = GetParam();
  p.Design.BlockPitchI = c.pitchI;
  p.Design.BlockPitchJ = c.pitchJ;
  p.Design.AutoExtendRange = c.autoExtend;
  for (int k = 0; k < 4; ++k) p.Design.BlockRange[k] = c.range[k];
  for (const auto& [i, j] : c.meshes) Add(Mesh(i, j, 0, {{kSand, 1.0 + i + 0.1 * j}}));
  Finish();
  ASSERT_EQ(CalcBlockVolumes(p), 0);
  std::vector<std::tuple<int, int, int, int, int>> got;
  for (int32_t b = 0; b < p.BlockCount; ++b) {
    const BlockRecord& r = p.BlockGroundTable[b];
    got.emplace_back(r.BlockNumber, r.Imin, r.Jmin, r.Imax, r.Jmax);
    EXPECT_EQ(r.Section, 0);
  }
  EXPECT_EQ(got, c.blocks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockTiles,
    ::testing::Values(
        // One block per mesh, J first.
        TileCase{"Pitch1", 1, 1, 1, {0, 0, 0, 0}, {{1, 1}, {0, 0}, {1, 0}, {0, 1}},
                 {{1, 0, 0, 0, 0}, {2, 0, 1, 0, 1}, {3, 1, 0, 1, 0}, {4, 1, 1, 1, 1}}},
        // Tile 2 (J 2..3 of the first row) is empty: its number is skipped.
        TileCase{"EmptyTileInTheMiddle", 2, 2, 1, {0, 0, 0, 0}, {{0, 0}, {0, 5}, {3, 1}},
                 {{1, 0, 0, 1, 1}, {3, 0, 4, 1, 5}, {4, 2, 0, 3, 1}}},
        // Range 0..2 fixed: tiles start at 0 and 2; the last reaches past the
        // end (mesh 3,3 counts), meshes in no tile are left out.
        TileCase{"FixedRangeClips", 2, 2, 0, {0, 0, 2, 2}, {{0, 0}, {3, 3}, {4, 0}, {1, 5}, {-1, 0}},
                 {{1, 0, 0, 1, 1}, {4, 2, 2, 3, 3}}},
        // A fixed range away from the meshes makes no block.
        TileCase{"FixedRangeAway", 2, 2, 0, {10, 10, 20, 20}, {{0, 0}, {3, 3}}, {}},
        // Auto-extend from a single cell: the tile grid stays anchored at it,
        // extended downward (floor, not truncation).
        TileCase{"AnchoredBelow", 3, 3, 1, {1, 1, 1, 1}, {{-1, 0}, {4, 2}},
                 {{1, -2, -2, 0, 0}, {6, 4, 1, 6, 3}}},
        // Auto-extend with a larger range: widened to take in the range.
        TileCase{"WidenedToTheRange", 2, 2, 1, {0, 0, 5, 5}, {{2, 2}}, {{5, 2, 2, 3, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockVolume, SectionsArePassedOnceEachAndNumberedFromOne) {
  Section(2);
  Section(1);
  Section(2);  // registered twice: its blocks are made once
  Section(0);  // not a section number
  Add(Mesh(0, 0, 1, {{kSand, 1.0}}));
  Add(Mesh(0, 0, 2, {{kSand, 2.0}}));
  Add(Mesh(0, 3, 2, {{kSand, 3.0}}));
  Add(Mesh(5, 5, 0, {{kSand, 9.0}}));  // section 0 has no pass while sections exist
  Finish();
  ASSERT_EQ(CalcBlockVolumes(p), 0);
  std::vector<std::tuple<int, int, double>> got;
  for (int32_t b = 0; b < p.BlockCount; ++b)
    got.emplace_back(p.BlockGroundTable[b].Section, p.BlockGroundTable[b].BlockNumber,
                     p.BlockGroundTable[b].Volume[kSand]);
  EXPECT_EQ(got, (std::vector<std::tuple<int, int, double>>{{2, 1, 2.0}, {2, 2, 3.0}, {1, 1, 1.0}}));
}

TEST_F(BlockVolume, AfterHaulMeshesGiveConvertedBlocksAndGroundIsDerivedBack) {
  p.Calc.MeshHaulOn = 1;
  p.SoilLayers.ChangeRateAfterHaul[kSand] = 0.8;
  Add(Mesh(0, 0, 0, {{kSand, 10.0}, {kFill, 4.0}}));
  Finish();
  // The after-haul stage is what a block sums.
  p.MeshAfterHaulTable[0].Volume[kSand] = 4.0;
  p.MeshAfterHaulTable[0].Volume[kFill] = 0.0;
  RecomputeMeshTotals(p.MeshAfterHaulTable[0]);
  ASSERT_EQ(CalcBlockVolumes(p), 0);
  EXPECT_DOUBLE_EQ(p.BlockConvertedTable[0].Volume[kSand], 4.0);
  EXPECT_DOUBLE_EQ(p.BlockGroundTable[0].Volume[kSand], 5.0);  // 4 / 0.8
  EXPECT_DOUBLE_EQ(p.BlockAfterHaulTable[0].Volume[kSand], 4.0);
  EXPECT_DOUBLE_EQ(p.BlockConvertedTable[0].FillTotal, 0.0);
}

// ---- Refusals and what a run clears ---------------------------------------

TEST_F(BlockVolume, RefusalsLeaveTheBlocksAsTheyWere) {
  platform_test::PlatformDoubles doubles;
  Add(Mesh(0, 0, 0, {{kSand, 1.0}}));
  Add(Mesh(0, 3, 0, {{kSand, 2.0}}));
  Finish();
  ASSERT_EQ(CalcBlockVolumes(p), 0);
  ASSERT_EQ(p.BlockCount, 2);
  p.BlockInnerHaulCount = 1;
  p.AutoHaulCount = 1;

  // Protected: no message.
  p.Calc.BlockCalcAllowed = 0;
  p.Design.BlockPitchI = 1;
  EXPECT_EQ(CalcBlockVolumes(p), -1);
  EXPECT_TRUE(doubles.messages.shown().empty());

  // A pitch below 1 would never advance: refused with a message.
  p.Calc.BlockCalcAllowed = 1;
  for (auto [pi, pj] : {std::pair{0, 2}, std::pair{2, -1}}) {
    p.Design.BlockPitchI = pi;
    p.Design.BlockPitchJ = pj;
    doubles.messages.Expect(platform::MsgResult::Ok, "ﾌﾞﾛｯｸ集計間隔", platform::kCaptionError);
    EXPECT_EQ(CalcBlockVolumes(p), -1);
  }
  // A range whose tile numbers cannot be stored.
  p.Design.BlockPitchI = p.Design.BlockPitchJ = 1;
  p.Design.AutoExtendRange = 0;
  p.Design.BlockRange[0] = p.Design.BlockRange[1] = -2000000000;
  p.Design.BlockRange[2] = p.Design.BlockRange[3] = 2000000000;
  doubles.messages.Expect(platform::MsgResult::Ok, "ﾌﾞﾛｯｸ集計範囲", platform::kCaptionError);
  EXPECT_EQ(CalcBlockVolumes(p), -1);

  EXPECT_EQ(p.BlockCount, 2);
  EXPECT_EQ(p.BlockGroundTable[1].BlockNumber, 2);
  EXPECT_EQ(p.BlockInnerHaulCount, 1);
  EXPECT_EQ(p.AutoHaulCount, 1);
  EXPECT_EQ(doubles.progress.showCount(), 2);  // the first run and the range refusal
  EXPECT_FALSE(doubles.progress.IsShown());
}

TEST_F(BlockVolume, ARunClearsTheInnerAndAutomaticHaulAndShowsProgress) {
  platform_test::PlatformDoubles doubles;
  Add(Mesh(0, 0, 0, {{kSand, 1.0}}));
  Finish();
  p.BlockInnerHaulCount = 3;
  p.AutoHaulCount = 2;
  ASSERT_EQ(CalcBlockVolumes(p), 0);
  EXPECT_EQ(p.BlockInnerHaulCount, 0);
  EXPECT_EQ(p.AutoHaulCount, 0);
  EXPECT_EQ(doubles.progress.Line1History(), std::vector<std::string>{kBlockProgressText});
  EXPECT_FALSE(doubles.progress.IsShown());
}

TEST_F(BlockVolume, ManyBlocksGrowTheTablesTogether) {
  p.Design.BlockPitchI = p.Design.BlockPitchJ = 1;
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 40; ++j) Add(Mesh(i, j, 0, {{kSand, 1.0}}));
  Finish();
  ASSERT_EQ(CalcBlockVolumes(p), 0);
  ASSERT_EQ(p.BlockCount, 1600);
  EXPECT_GE(p.BlockCapacity, 1600);
  for (const auto* t : {&p.BlockGroundTable, &p.BlockConvertedTable, &p.BlockAfterHaulTable, &p.BlockRemainingTable})
    EXPECT_EQ(t->size(), std::size_t(p.BlockCapacity));
  EXPECT_EQ(p.BlockRemainingTable[1599].BlockNumber, 1600);
}

// A run after the first empties the converted, after-haul and remaining
// stages in their own storage, not in fresh storage taken every run, and
// they hold the same blocks; a stale record past the count (a mesh run
// empties the block table by its count alone) is cleared as before.
TEST_F(BlockVolume, LaterRunsEmptyTheStagesInTheirOwnStorage) {
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j) Add(Mesh(i, j, 0, {{kSand, 1.0 + i}, {kFill, 1.0 + j}}));
  Finish();
  ASSERT_EQ(CalcBlockVolumes(p), 0);
  ASSERT_EQ(p.BlockCount, 100);
  TableArray<BlockRecord>* const stages[] = {&p.BlockConvertedTable, &p.BlockAfterHaulTable, &p.BlockRemainingTable};
  std::vector<const BlockRecord*> storage;
  std::vector<TableArray<BlockRecord>> first;
  for (const auto* t : stages) {
    storage.push_back(t->data());
    first.push_back(*t);
  }
  for (auto* t : stages) (*t)[900].CutTotal = 7.0;
  ASSERT_EQ(CalcBlockVolumes(p), 0);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(stages[k]->data(), storage[k]) << k;
    ASSERT_EQ(stages[k]->size(), first[k].size()) << k;
    EXPECT_EQ(std::memcmp(stages[k]->data(), first[k].data(), first[k].size() * sizeof(BlockRecord)), 0) << k;
  }
}

// ---- Manual hauls across a recalculation -----------------------------------

ManualHaulRecord HandHaul(int from, int to, double v) {
  ManualHaulRecord h;
  h.SourceKind = kBlockNode;
  h.SourceIndex = from;
  h.SinkKind = kBlockNode;
  h.SinkIndex = to;
  h.Section = 0;
  h.Group = 1;
  h.ItemVolume[kSand] = v;
  h.ItemVolume[kCutTotal] = v;
  h.ItemVolume[kFill] = v;
  h.ItemVolume[kFillTotal] = v;
  h.Volume = v;
  return h;
}

TEST_F(BlockVolume, ManualHaulsFollowTheirTilesAndStayTakenOutOfTheRemainingTables) {
  platform_test::PlatformDoubles doubles;
  Add(Mesh(0, 0, 0, {{kSand, 10.0}}));
  Add(Mesh(0, 2, 0, {{kFill, 4.0}}));
  Add(Mesh(0, 4, 0, {{kFill, 5.0}}));
  Finish();
  ASSERT_EQ(CalcBlockVolumes(p), 0);
  ASSERT_EQ(p.BlockCount, 3);
  ASSERT_GE(PutManualHaul(p, -1, HandHaul(0, 2, 3.0)), 0);  // to the tile of J 4..5
  ASSERT_GE(PutManualHaul(p, -1, HandHaul(0, 1, 1.0)), 0);  // to the tile of J 2..3
  ManualHaulRecord dangling = HandHaul(0, 7, 1.0);         // named no block before the run
  ASSERT_GE(PutManualHaul(p, -1, dangling), 0);

  // New meshes: a tile appears before the others and the J 2..3 tile is empty.
  p.MeshCount = 0;
  p.MeshIndex.Count = 0;
  Add(Mesh(-2, 0, 0, {{kFill, 1.0}}));
  Add(Mesh(0, 0, 0, {{kSand, 10.0}}));
  Add(Mesh(0, 4, 0, {{kFill, 5.0}}));
  Finish();
  doubles.messages.Expect(platform::MsgResult::Ok, "1 件削除", platform::kCaptionNotice);
  ASSERT_EQ(CalcBlockVolumes(p), 0);

  ASSERT_EQ(p.BlockCount, 3);  // slots: block 1 (I -2..-1), block 4 (J 0..1), block 6 (J 4..5)
  EXPECT_EQ(p.BlockGroundTable[1].BlockNumber, 4);
  ASSERT_EQ(p.ManualHaulCount, 2);
  EXPECT_EQ(p.ManualHaulTable[0].SourceIndex, 1);
  EXPECT_EQ(p.ManualHaulTable[0].SinkIndex, 2);
  EXPECT_EQ(p.ManualHaulTable[1].SinkIndex, 7);  // left as it was

  // The remaining tables have the kept haul taken out again.
  EXPECT_DOUBLE_EQ(p.BlockAfterHaulTable[1].CutTotal, 10.0);
  EXPECT_DOUBLE_EQ(p.BlockRemainingTable[1].CutTotal, 7.0);
  EXPECT_DOUBLE_EQ(p.BlockRemainingTable[2].FillTotal, 2.0);
  EXPECT_DOUBLE_EQ(p.BlockRemainingTable[0].FillTotal, 1.0);
}

TEST_F(BlockVolume, ManualHaulsFollowTheirTilesThroughAMeshRecalculation) {
  platform_test::PlatformDoubles doubles;
  Add(Mesh(0, 0, 0, {{kSand, 10.0}}));
  Add(Mesh(0, 4, 0, {{kFill, 5.0}}));
  Finish();
  ASSERT_EQ(CalcBlockVolumes(p), 0);
  ASSERT_EQ(p.BlockCount, 2);  // slots: J 0..1, J 4..5
  ASSERT_GE(PutManualHaul(p, -1, HandHaul(0, 1, 3.0)), 0);

  // A mesh calculation empties the blocks by their count; the new meshes
  // add a tile before the others, so every block moves down one slot.
  p.BlockCount = 0;
  p.MeshCount = 0;
  p.MeshIndex.Count = 0;
  Add(Mesh(-2, 0, 0, {{kFill, 1.0}}));
  Add(Mesh(0, 0, 0, {{kSand, 10.0}}));
  Add(Mesh(0, 4, 0, {{kFill, 5.0}}));
  Finish();
  ASSERT_EQ(CalcBlockVolumes(p), 0);

  ASSERT_EQ(p.BlockCount, 3);
  ASSERT_EQ(p.ManualHaulCount, 1);
  EXPECT_EQ(p.ManualHaulTable[0].SourceIndex, 1);  // still the J 0..1 tile
  EXPECT_EQ(p.ManualHaulTable[0].SinkIndex, 2);    // still the J 4..5 tile
  EXPECT_DOUBLE_EQ(p.BlockRemainingTable[1].CutTotal, 7.0);
  EXPECT_DOUBLE_EQ(p.BlockRemainingTable[2].FillTotal, 2.0);
}

}  // namespace
