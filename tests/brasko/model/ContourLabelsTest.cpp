// Contour settings and label records as the file stores them, the crossings
// of one level in a cell, and the pruning of the label tables before saving.
#include <cmath>
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "brasko/model/ContourData.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "platform/core/LittleEndian.h"

namespace brasko {
namespace {

TEST(ContourRecords, SizesOffsetsAndRoundTrip) {
  std::string b;
  platform::ByteWriter w(b);
  EncodeContourSettings(w, ContourSettings{3.0, 2.0, 10.0, -1.0, 5.0});
  ASSERT_EQ(b.size(), kContourSettingsSize);
  EncodeContourLabel(w, ContourLabel{12.5, 3, -4, 1});
  ASSERT_EQ(b.size(), kContourSettingsSize + kContourLabelSize);
  EncodeCutFillLabel(w, CutFillLabel{-9999, 7});
  ASSERT_EQ(b.size(), kContourSettingsSize + kContourLabelSize + kCutFillLabelSize);

  platform::ByteReader r(b);
  ContourSettings s;
  ContourLabel l;
  CutFillLabel c;
  ASSERT_TRUE(DecodeContourSettings(r, s));
  ASSERT_TRUE(DecodeContourLabel(r, l));
  ASSERT_TRUE(DecodeCutFillLabel(r, c));
  EXPECT_EQ(s, (ContourSettings{3.0, 2.0, 10.0, -1.0, 5.0}));
  EXPECT_EQ(l, (ContourLabel{12.5, 3, -4, 1}));
  EXPECT_EQ(c, (CutFillLabel{-9999, 7}));
  // Level at 0, I at 8, J at 12, Shown at 16 of the label record.
  platform::ByteReader at(b.data() + kContourSettingsSize + 8, 12);
  EXPECT_EQ(at.I32(), 3);
  EXPECT_EQ(at.I32(), -4);
  EXPECT_EQ(at.I32(), 1);
}

// Heights of a few grid points for the crossing tests.
GridHeightLookup Heights(std::map<std::pair<int, int>, double> h) {
  return [h = std::move(h)](int32_t i, int32_t j, double& out) {
    auto it = h.find({i, j});
    if (it == h.end()) return false;
    out = it->second;
    return true;
  };
}

TEST(CellCrossings, EdgesPositionsAndMissingCorners) {
  // A (0,0) 10, B (0,1) 14, C (1,0) 10, D (1,1) 14: level 12 runs across the
  // cell just below the centre (12.0001): side A-B, then A-E and C-E.
  std::vector<CellCrossing> out;
  CollectCellCrossings(Heights({{{0, 0}, 10}, {{0, 1}, 14}, {{1, 0}, 10}, {{1, 1}, 14}}), 0, 0, 12.0, 0x3F, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].Edge, 1);  // A-B
  EXPECT_NEAR(out[0].GridI, 0.0, 1e-9);
  EXPECT_NEAR(out[0].GridJ, 0.5, 1e-4);
  EXPECT_EQ(out[1].Edge, 3);  // A-E
  EXPECT_NEAR(out[1].GridI, 0.5 * (1.9999 / 2.0), 1e-9);
  EXPECT_EQ(out[2].Edge, 5);  // C-E

  // A corner exactly on the level is taken as 0.0001 above it.
  out.clear();
  CollectCellCrossings(Heights({{{0, 0}, 12}, {{0, 1}, 11}}), 0, 0, 12.0, 0x3F, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].Edge, 1);
  EXPECT_NEAR(out[0].GridJ, 0.0001, 1e-9);

  // Only the two corners of a diagonal: nothing.
  out.clear();
  CollectCellCrossings(Heights({{{0, 0}, 10}, {{1, 1}, 14}}), 0, 0, 12.0, 0x3F, out);
  EXPECT_TRUE(out.empty());

  // B missing: the centre takes the mean of A and D (13.0001); the edges to
  // B are gone.
  out.clear();
  CollectCellCrossings(Heights({{{0, 0}, 10}, {{1, 0}, 10}, {{1, 1}, 16}}), 0, 0, 12.0, 0x3F, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].Edge, 3);  // A-E
  EXPECT_NEAR(out[0].GridI, 0.5 * (1.9999 / 3.0), 1e-9);
  EXPECT_EQ(out[1].Edge, 5);  // C-E

  // The mask limits the edges.
  out.clear();
  CollectCellCrossings(Heights({{{0, 0}, 10}, {{0, 1}, 14}, {{1, 0}, 10}, {{1, 1}, 14}}), 0, 0, 12.0, 0x2, out);
  EXPECT_TRUE(out.empty());
}

class PruneTest : public ::testing::Test {
 protected:
  // A 3 x 3 grid (I, J = 0..2): plan heights rise with J (12, 13, 14),
  // ground heights rise with I (20, 21, 22).
  void SetUp() override {
    p.Calc.Decimals[kHeight] = 3;
    for (int i = 0; i <= 2; ++i)
      for (int j = 0; j <= 2; ++j) {
        GridPointRecord g;
        g.I = i;
        g.J = j;
        g.Value[0] = 12.0 + j;
        g.Value[1] = 20.0 + i;
        ASSERT_EQ(PutGridPoint(p, g), 1);
      }
    p.ContourSettings[0] = ContourSettings{3.0, 0.5, 2.5, 0.0, 0.0};
    p.ContourSettings[1] = ContourSettings{3.0, 0.5, 0.5, 0.0, 0.0};
  }
  Project p;
};

TEST_F(PruneTest, KeepsLabelsOnTheirIndexContour) {
  p.PlanContourLabels = {{12.5, 0, 0, 1}, {12.5, 1, 0, 0}, {13.0, 0, 0, 1}};
  PruneContourLabels(p);
  // 12.5 is an index level of 2.5 and crosses cells (0,0) and (1,0) side to
  // side; 13.0 is no index level.
  ASSERT_EQ(p.PlanContourLabels.size(), 2u);
  EXPECT_EQ(p.PlanContourLabels[0], (ContourLabel{12.5, 0, 0, 1}));
  EXPECT_EQ(p.PlanContourLabels[1], (ContourLabel{12.5, 1, 0, 0}));

  p.ContourSettings[0].IndexInterval = 5.0;
  PruneContourLabels(p);
  EXPECT_TRUE(p.PlanContourLabels.empty());
}

TEST_F(PruneTest, ABadIndexIntervalKeepsThePlacedLabels) {
  const std::vector<ContourLabel> placed = {{12.5, 0, 0, 1}, {13.0, 0, 0, 1}};
  for (double bad : {0.0, -2.5, std::nan("")}) {
    p.PlanContourLabels = placed;
    p.ContourSettings[0].IndexInterval = bad;
    PruneContourLabels(p);
    EXPECT_EQ(p.PlanContourLabels, placed) << bad;
  }
}

TEST_F(PruneTest, DropsFreeSlotsOutsideTheGridOrRangeAndOnBrokenCells) {
  p.PlanContourLabels = {{kFreeContourLevel, 0, 0, 0}, {12.5, 5, 0, 0}, {12.5, 0, 0, 0}, {13.5, 0, 1, 0}};
  p.ContourSettings[0].IndexInterval = 0.5;
  p.ContourSettings[0].RangeFrom = 20.0;
  p.ContourSettings[0].RangeTo = 13.2;  // either order limits the range to 13.2..14
  PruneContourLabels(p);
  ASSERT_EQ(p.PlanContourLabels.size(), 1u);
  EXPECT_EQ(p.PlanContourLabels[0].Level, 13.5);

  // A cell that lost a corner no longer carries its label.
  p.PlanContourLabels = {{12.5, 0, 0, 0}, {12.5, 1, 0, 0}};
  p.ContourSettings[0] = ContourSettings{3.0, 0.5, 2.5, 0.0, 0.0};
  ASSERT_EQ(DeleteGridPoint(p, 0, 1), 1);
  PruneContourLabels(p);
  ASSERT_EQ(p.PlanContourLabels.size(), 1u);
  EXPECT_EQ(p.PlanContourLabels[0].I, 1);
}

TEST_F(PruneTest, GroundLabelsUseGroundHeightsAndASaddleIsDropped) {
  // Ground heights rise with I: level 20.5 crosses cell (0, 0) from side
  // A-C to side B-D.
  p.GroundContourLabels = {{20.5, 0, 0, 1}, {20.5, 0, 2, 1}};
  PruneContourLabels(p);
  ASSERT_EQ(p.GroundContourLabels.size(), 1u);
  EXPECT_EQ(p.GroundContourLabels[0].J, 0);

  // A saddle: the level crosses all four sides of the cell.
  GridPointRecord g;
  for (auto [i, j, h] : {std::tuple{0, 0, 13.0}, {0, 1, 12.0}, {1, 0, 12.0}, {1, 1, 13.0}}) {
    g.I = i;
    g.J = j;
    g.Value[0] = h;
    g.Value[1] = 20.0 + i;
    ASSERT_EQ(PutGridPoint(p, g), 2);
  }
  p.PlanContourLabels = {{12.5, 0, 0, 1}};
  PruneContourLabels(p);
  EXPECT_TRUE(p.PlanContourLabels.empty());
}

TEST_F(PruneTest, CutFillLabelsNeedFourLiveCorners) {
  p.CutFillLabels = {{0, 0}, {kFreeCutFillCell, kFreeCutFillCell}, {1, 2}, {1, 1}, {INT32_MAX, 0}};
  PruneContourLabels(p);
  ASSERT_EQ(p.CutFillLabels.size(), 2u);
  EXPECT_EQ(p.CutFillLabels[0], (CutFillLabel{0, 0}));
  EXPECT_EQ(p.CutFillLabels[1], (CutFillLabel{1, 1}));
}

TEST_F(PruneTest, NoLiveGridPointEmptiesEveryTable) {
  p.PlanContourLabels = {{12.5, 0, 0, 1}};
  p.GroundContourLabels = {{20.5, 0, 0, 1}};
  p.CutFillLabels = {{0, 0}};
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; j <= 2; ++j) ASSERT_EQ(DeleteGridPoint(p, i, j), 1);
  PruneContourLabels(p);
  EXPECT_TRUE(p.PlanContourLabels.empty());
  EXPECT_TRUE(p.GroundContourLabels.empty());
  EXPECT_TRUE(p.CutFillLabels.empty());
}

}  // namespace
}  // namespace brasko
