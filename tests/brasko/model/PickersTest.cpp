#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/GeometryFixture.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Pickers.h"
#include "brasko/model/Tables.h"

using namespace brasko;
using namespace geometry_test;

namespace {

class PickersTest : public ::testing::Test {
 protected:
  void SetUp() override { p = NewProject(); }
  std::unique_ptr<Project> p;
};

CarryBlockRecord Carry(int section, double x, double y, double volume) {
  CarryBlockRecord c;
  c.Section = section;
  c.X = x;
  c.Y = y;
  c.Volume = volume;
  return c;
}

}  // namespace

TEST_F(PickersTest, NearestPointWithinTheRadiusLaterSlotWinsTies) {
  auto& pts = p->ObstaclePoints;
  PutPoint(pts, 2, 10, 0);
  PutPoint(pts, 5, 0, 10);  // same distance from the origin as slot 2
  PutPoint(pts, 7, 30, 30);
  PutPoint(pts, 9, 0.6, 0.8);  // exactly 1.0 from the origin
  EXPECT_EQ(NearestObstaclePoint(*p, 0, 0, kPickAnywhere), 9);
  pts.Status[9] = 0;
  EXPECT_EQ(NearestObstaclePoint(*p, 0, 0, kPickAnywhere), 5);
  EXPECT_EQ(NearestObstaclePoint(*p, 0, 0, 9.99), -1);
  EXPECT_EQ(NearestObstaclePoint(*p, 31, 29, kPickAnywhere), 7);
  // The 1.0 m rule: a new point 1.0 m from another is refused, 1.01 m is not.
  PutPoint(pts, 9, 0.6, 0.8);
  EXPECT_EQ(NearestObstaclePoint(*p, 0, 0, kTooClose), 9);
  EXPECT_EQ(NearestObstaclePoint(*p, -0.41, 0, kTooClose), -1);
  // A slot whose number is above the list size is not a point in use.
  pts.Status[9] = 1001;
  EXPECT_EQ(NearestObstaclePoint(*p, 0.6, 0.8, kTooClose), -1);
  // Each list is its own.
  EXPECT_EQ(NearestDetourPoint(*p, 10, 0, kPickAnywhere), -1);
  PutPoint(p->DetourPoints, 119, 10, 0);
  EXPECT_EQ(NearestDetourPoint(*p, 10, 0, kPickAnywhere), 119);
  EXPECT_EQ(NearestSectionBoundaryPoint(*p, 10, 0, kPickAnywhere), -1);
  EXPECT_EQ(NearestPlanBoundaryPoint(*p, 10, 0, kPickAnywhere), -1);
}

TEST_F(PickersTest, FreeSlotsSkipPointsInUse) {
  EXPECT_EQ(FreeDetourPointSlot(*p), 0);
  for (int k = 0; k < kDetourPointSlots; ++k) PutPoint(p->DetourPoints, k, k, 0);
  EXPECT_EQ(FreeDetourPointSlot(*p), -1);
  p->DetourPoints.Status[77] = 121;  // beyond 120: free
  EXPECT_EQ(FreeDetourPointSlot(*p), 77);
  p->DetourPoints.Status[40] = 0;
  EXPECT_EQ(FreeDetourPointSlot(*p), 40);
  PutPoint(p->PlanBoundaryPoints, 0, 1, 1);
  PutPoint(p->PlanBoundaryPoints, 1, 1, 1);
  EXPECT_EQ(FreePlanBoundaryPointSlot(*p), 2);
  EXPECT_EQ(FreeObstaclePointSlot(*p), 0);
  EXPECT_EQ(FreeSectionBoundaryPointSlot(*p), 0);
}

TEST_F(PickersTest, NearestLineMeasuresToTheSegmentEarlierLineWinsTies) {
  auto& pts = p->ObstaclePoints;
  auto& lines = p->ObstacleLines;
  PutPoint(pts, 0, 0, 0);
  PutPoint(pts, 1, 10, 0);
  PutPoint(pts, 2, 0, 4);
  PutPoint(pts, 3, 10, 4);
  PutLine(lines, 3, 0, 1);  // y = 0
  PutLine(lines, 8, 2, 3);  // y = 4
  EXPECT_EQ(NearestObstacleLine(*p, 5, 1, kPickAnywhere), 3);
  EXPECT_EQ(NearestObstacleLine(*p, 5, 3, kPickAnywhere), 8);
  EXPECT_EQ(NearestObstacleLine(*p, 5, 2, kPickAnywhere), 3);  // tie: the earlier line
  // A line exactly at the radius is not picked; just inside it is.
  EXPECT_EQ(NearestObstacleLine(*p, 5, -2, 2.0), -1);
  EXPECT_EQ(NearestObstacleLine(*p, 5, -2, 2.0001), 3);
  // Beyond the end: the distance to the end point (5 from (13, -4)), not to
  // the extended line (4).
  EXPECT_EQ(NearestObstacleLine(*p, 13, -4, 4.5), -1);
  EXPECT_EQ(NearestObstacleLine(*p, 13, -4, 5.0001), 3);
  // Coordinates are rounded as coordinates first: 3 decimals.
  pts.Y[0] = pts.Y[1] = -0.0004;
  EXPECT_EQ(NearestObstacleLine(*p, 5, -1, 1.0), -1);
}

TEST_F(PickersTest, DegenerateAndDanglingLinesAreNeverPicked) {
  auto& pts = p->SectionBoundaryPoints;
  auto& lines = p->SectionBoundaryLines;
  PutPoint(pts, 0, 0, 0);
  PutPoint(pts, 1, 0, 0);  // same place as slot 0
  PutPoint(pts, 2, 50, 50);
  PutPoint(pts, 3, 60, 50);
  PutLine(lines, 0, 0, 0);     // one point twice
  PutLine(lines, 1, 0, 1);     // two points at one place
  PutLine(lines, 2, 0, 1000);  // end slot out of range
  PutLine(lines, 3, -1, 0);    // start slot negative
  PutLine(lines, 4, 2, 3);
  EXPECT_EQ(NearestSectionBoundaryLine(*p, 0, 0, kPickAnywhere), 4);
  PutPoint(pts, 4, 1, 1);
  PutLine(lines, 5, 0, 4);
  EXPECT_EQ(NearestSectionBoundaryLine(*p, 0, 0, kPickAnywhere), 5);
  pts.Status[4] = 0;  // its end point deleted: the line dangles
  EXPECT_EQ(NearestSectionBoundaryLine(*p, 0, 0, kPickAnywhere), 4);
  EXPECT_EQ(NearestPlanBoundaryLine(*p, 0, 0, kPickAnywhere), -1);
}

TEST_F(PickersTest, ProjectOntoSegmentTellsWhereTheFootFalls) {
  double qx = -1, qy = -1;
  EXPECT_EQ(ProjectOntoSegment(0, 0, 10, 0, 4, 3, qx, qy), 0);
  EXPECT_DOUBLE_EQ(qx, 4);
  EXPECT_DOUBLE_EQ(qy, 0);
  EXPECT_EQ(ProjectOntoSegment(0, 0, 10, 0, 10, 3, qx, qy), 0);  // the end itself is on it
  EXPECT_EQ(ProjectOntoSegment(0, 0, 10, 0, 12, 3, qx, qy), 1);
  EXPECT_DOUBLE_EQ(qx, 12);
  EXPECT_EQ(ProjectOntoSegment(0, 0, 10, 0, -0.5, 3, qx, qy), 1);
  qx = qy = -7;
  EXPECT_EQ(ProjectOntoSegment(3, 3, 3, 3, 0, 0, qx, qy), -1);
  EXPECT_EQ(qx, -7);
  EXPECT_EQ(qy, -7);
}

TEST_F(PickersTest, SectionLabelsAndFrames) {
  p->SectionTable[0] = {1, 10, 10};
  p->SectionTable[1] = {2, 40, 10};
  p->SectionTable[2] = {3, 11, 10};  // beyond SectionCount: not a label
  p->SectionCount = 2;
  EXPECT_EQ(NearestSectionLabel(*p, 12, 10, kPickAnywhere), 0);
  EXPECT_EQ(NearestSectionLabel(*p, 12, 10, kTooClose), -1);
  EXPECT_EQ(NearestSectionLabel(*p, 39.5, 10, kTooClose), 1);
  p->SectionCount = 5000;  // a damaged count is cut to the table
  EXPECT_EQ(NearestSectionLabel(*p, 11, 10, kTooClose), 2);

  p->FrameTable[0] = {1, 0, 0};
  p->FrameTable[1] = {-1, 5, 5};  // the frame being moved
  p->FrameTable[2] = {3, 20, 0};
  p->FrameCount = 3;
  EXPECT_EQ(NearestFrame(*p, 5, 5, kPickAnywhere), 0);
  EXPECT_EQ(NearestFrame(*p, 15, 5, kPickAnywhere), 2);
}

TEST_F(PickersTest, FrameAtCellComparesSnappedCentres) {
  // Grid: I = Y / 10, J = X / 10. 10 x 10 meshes per frame (even), formula 2.
  p->Drawing.FrameMeshesI = 10;
  p->Drawing.FrameMeshesJ = 10;
  p->FrameTable[0] = {1, 50, 50};  // I = J = 5: cell 5
  EXPECT_EQ(FrameAtCell(*p, 50, 50), 0);
  EXPECT_EQ(FrameAtCell(*p, 45.01, 55), 0);  // J 4.501 .. 5.5 share cell 5
  EXPECT_EQ(FrameAtCell(*p, 50, 45.01), 0);
  EXPECT_EQ(FrameAtCell(*p, 45, 50), -1);  // J = 4.5: cell 4
  EXPECT_EQ(FrameAtCell(*p, 55.01, 50), -1);
  // Odd frames snap to whole cells: cell ceil(I).
  p->Drawing.FrameMeshesI = 9;
  p->Drawing.FrameMeshesJ = 9;
  EXPECT_EQ(FrameAtCell(*p, 41, 41), 0);   // 4.1 -> 5
  EXPECT_EQ(FrameAtCell(*p, 40, 50), -1);  // 4.0 -> 4
  // Formula 1 shifts by half a cell.
  p->Calc.VolumeFormula = 1;
  EXPECT_EQ(FrameAtCell(*p, 46, 46), 0);   // 4.6 - 0.5 -> 5
  EXPECT_EQ(FrameAtCell(*p, 45, 50), -1);  // 4.0 -> 4
  // The last matching frame is the answer; frames not numbered are skipped.
  p->FrameTable[4] = {5, 50, 50};
  p->FrameTable[6] = {0, 50, 50};
  EXPECT_EQ(FrameAtCell(*p, 50, 50), 4);
  // No usable grid: no cell.
  p->Design.MeshWidthI = 0;
  EXPECT_EQ(FrameAtCell(*p, 50, 50), -1);
}

TEST_F(PickersTest, CarryBlocksOnlyWhileARegisteredSectionIsShown) {
  ASSERT_EQ(PutCarryInBlock(*p, -1, Carry(1, 10, 10, 5)), 0);
  ASSERT_EQ(PutCarryInBlock(*p, -1, Carry(2, 30, 10, 5)), 1);
  ASSERT_EQ(PutCarryOutBlock(*p, -1, Carry(1, 12, 10, 5)), 0);
  AccumulationBlockRecord a;
  a.Section = 1;
  a.X = 11;
  a.Y = 10;
  ASSERT_EQ(PutAccumulationBlock(*p, -1, a), 0);
  // No section registered: every block counts.
  EXPECT_EQ(NearestCarryBlock(*p, 28, 10, kPickAnywhere, kCarryInBlocks), 1);
  EXPECT_EQ(NearestCarryBlock(*p, 28, 10, kPickAnywhere, kCarryOutBlocks), 0);
  EXPECT_EQ(NearestCarryBlock(*p, 28, 10, kPickAnywhere, kAccumulationBlocks), 0);
  EXPECT_EQ(NearestCarryBlock(*p, 28, 10, kTooClose, kCarryInBlocks), -1);
  EXPECT_EQ(NearestCarryBlock(*p, 28, 10, kPickAnywhere, 7), -1);
  // Sections 1 and 2 registered, 全体 shown: nothing can be picked.
  p->SectionTable[0] = {1, 0, 0};
  p->SectionTable[1] = {2, 0, 0};
  p->SectionCount = 2;
  p->ViewState.DisplaySection = 0;
  EXPECT_EQ(NearestCarryBlock(*p, 10, 10, kPickAnywhere, kCarryInBlocks), -1);
  // Section 2 shown: a block of section 1 may still be picked.
  p->ViewState.DisplaySection = 2;
  EXPECT_EQ(NearestCarryBlock(*p, 10, 10, kPickAnywhere, kCarryInBlocks), 0);
  p->ViewState.DisplaySection = 3;
  EXPECT_EQ(NearestCarryBlock(*p, 10, 10, kPickAnywhere, kCarryInBlocks), -1);
}

TEST_F(PickersTest, MeshCentroidsOfShownSectionsOnTheCanvas) {
  auto mesh = [&](int i, int j, int section, double cut, double xc, double fill, double xb) {
    MeshRecord m;
    m.I = i;
    m.J = j;
    m.Section = section;
    m.CutTotal = cut;
    m.Xc = xc;
    m.Yc = 0;
    m.FillTotal = fill;
    m.Xb = xb;
    m.Yb = 0;
    ASSERT_GT(PutMesh(*p, m), 0);
  };
  auto everywhere = [](double, double) { return true; };
  EXPECT_EQ(NearestMeshCentroid(*p, 0, 0, kPickAnywhere, everywhere), -1);
  mesh(0, 0, 1, 5.0, 10, 0.0, 0);  // slot 0: cut at x = 10
  mesh(0, 1, 1, 0.0, 0, 3.0, 20);  // slot 1: fill at x = 20
  mesh(0, 1, 2, 4.0, 11, 0.0, 0);  // slot 2: section 2, cut at x = 11
  mesh(1, 0, 1, 1e-8, 9, 0.0, 0);  // slot 3: too little to count
  p->SectionTable[0] = {1, 0, 0};
  p->SectionTable[1] = {2, 0, 0};
  p->SectionTable[2] = {1, 0, 0};
  p->SectionCount = 3;
  p->ViewState.DisplaySection = 0;
  EXPECT_EQ(NearestMeshCentroid(*p, 11, 0, kPickAnywhere, everywhere), 2);
  EXPECT_EQ(NearestMeshCentroid(*p, 9, 0, kPickAnywhere, everywhere), 0);
  EXPECT_EQ(NearestMeshCentroid(*p, 19, 0, kPickAnywhere, everywhere), 1);
  p->ViewState.DisplaySection = 1;
  EXPECT_EQ(NearestMeshCentroid(*p, 11, 0, kPickAnywhere, everywhere), 0);
  // Scrolled out of the view: not pickable even within the radius.
  auto leftHalf = [](double x, double) { return x < 15; };
  EXPECT_EQ(NearestMeshCentroid(*p, 19, 0, kPickAnywhere, leftHalf), 0);
  // The after-haul stage is read when the volume editor works on it.
  p->Calc.VolumeEditStage = 1;
  p->MeshAfterHaulTable[0] = p->MeshGroundTable[0];
  p->MeshAfterHaulTable[0].Xc = 30;
  EXPECT_EQ(NearestMeshCentroid(*p, 29, 0, kTooClose, everywhere), 0);
}

TEST_F(PickersTest, BlockCentroidsAndHaulEnds) {
  BlockRecord b;
  b.Section = 0;
  b.CutTotal = 10;
  b.Xc = 10;
  b.FillTotal = 0;
  b.Xb = 50;
  ASSERT_EQ(PutBlock(*p, -1, b), 0);
  b.CutTotal = 0;
  b.FillTotal = 8;
  b.Xb = 30;
  ASSERT_EQ(PutBlock(*p, -1, b), 0);
  p->BlockRemainingTable[0] = p->BlockGroundTable[0];
  p->BlockRemainingTable[1] = p->BlockGroundTable[1];
  auto everywhere = [](double, double) { return true; };
  EXPECT_EQ(NearestBlockCentroid(*p, 12, 0, kPickAnywhere, everywhere), 0);
  EXPECT_EQ(NearestBlockCentroid(*p, 28, 0, kPickAnywhere, everywhere), 1);
  EXPECT_EQ(NearestBlockCentroid(*p, 48, 0, kPickAnywhere, everywhere), 1);  // block 0 has no fill

  ASSERT_EQ(PutCarryInBlock(*p, -1, Carry(0, 20, 0, 0.0)), 0);  // nothing left in it
  p->CarryInRemainingTable[0] = p->CarryInTable[0];
  PutPoint(p->DetourPoints, 3, 29, 0);
  int32_t kind = -5;
  // Source: the block's cut centroid; the empty carry-in block only with `any`.
  EXPECT_EQ(NearestHaulSource(*p, 19, 0, kPickAnywhere, 0, kind), 0);
  EXPECT_EQ(kind, kBlockNode);
  EXPECT_EQ(NearestHaulSource(*p, 19, 0, kPickAnywhere, 1, kind), 0);
  EXPECT_EQ(kind, kCarryInNode);
  EXPECT_EQ(NearestHaulSource(*p, 100, 0, 5.0, 0, kind), -1);
  EXPECT_EQ(kind, kBlockNode);
  // Sink: the block's fill centroid, or a detour point when `any` is 0.
  EXPECT_EQ(NearestHaulSink(*p, 29.2, 0, kPickAnywhere, 0, kind), 3);
  EXPECT_EQ(kind, 4);
  EXPECT_EQ(NearestHaulSink(*p, 29.2, 0, kPickAnywhere, 1, kind), 1);
  EXPECT_EQ(kind, kBlockNode);
  // Only records of the section shown.
  p->ViewState.DisplaySection = 5;
  EXPECT_EQ(NearestHaulSource(*p, 10, 0, kPickAnywhere, 1, kind), -1);
  // With the layer selection on, only the switched-on cut layers count.
  p->ViewState.DisplaySection = 0;
  p->BlockRemainingTable[0].Volume[1] = 0.0;
  p->BlockRemainingTable[0].Volume[2] = 10.0;
  p->HaulLayerSelect = 1;
  p->HaulLayerSwitches[0] = 1;  // 土砂 only
  EXPECT_EQ(NearestHaulSource(*p, 10, 0, kPickAnywhere, 0, kind), -1);
  p->HaulLayerSwitches[1] = 1;  // 軟岩Ⅰ switched on, but the layer is not used
  EXPECT_EQ(NearestHaulSource(*p, 10, 0, kPickAnywhere, 0, kind), -1);
  p->SoilLayers.ItemUsed[2] = 1;
  EXPECT_EQ(NearestHaulSource(*p, 10, 0, kPickAnywhere, 0, kind), 0);
}

// A haul end with nothing left is skipped only when a new haul is entered
// (flag 0); to correct (1) or delete (2) a haul its end is picked whatever
// it has left, here rather than a live end farther from the click.
TEST_F(PickersTest, SpentHaulEndsArePickedWithEveryFlagButZero) {
  struct Case {
    const char* name;
    bool source;
    int32_t kind;
    std::function<void(Project&)> putSpentAtOrigin;
  };
  const Case cases[] = {
      {"a block with its cut hauled", true, kBlockNode,
       [](Project& q) {
         BlockRecord b;
         b.CutTotal = 0;
         ASSERT_EQ(PutBlock(q, -1, b), 0);  // 0: written
       }},
      {"an empty carry-in block", true, kCarryInNode,
       [](Project& q) { ASSERT_EQ(PutCarryInBlock(q, -1, Carry(0, 0, 0, 0.0)), 0); }},
      {"an accumulation block with nothing in it", true, kAccumulationNode,
       [](Project& q) { ASSERT_EQ(PutAccumulationBlock(q, -1, AccumulationBlockRecord{}), 0); }},
      {"a block with its fill taken", false, kBlockNode,
       [](Project& q) {
         BlockRecord b;
         b.FillTotal = 0;
         ASSERT_EQ(PutBlock(q, -1, b), 0);  // 0: written
       }},
      {"a full carry-out block", false, kCarryOutNode,
       [](Project& q) { ASSERT_EQ(PutCarryOutBlock(q, -1, Carry(0, 0, 0, 0.0)), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p = NewProject();
    BlockRecord live;  // block 0, ten from the click, with cut and fill
    live.CutTotal = live.FillTotal = 10;
    live.Xc = live.Xb = 10;
    ASSERT_EQ(PutBlock(*p, -1, live), 0);
    c.putSpentAtOrigin(*p);
    for (int32_t k = 0; k < p->BlockCount; ++k) p->BlockRemainingTable[k] = p->BlockGroundTable[k];
    if (p->CarryInCount > 0) p->CarryInRemainingTable[0] = p->CarryInTable[0];
    if (p->CarryOutCount > 0) p->CarryOutRemainingTable[0] = p->CarryOutTable[0];
    if (p->AccumulationCount > 0) p->AccumulationRemainingTable[0] = p->AccumulationTable[0];
    const int32_t spent = c.kind == kBlockNode ? 1 : 0;
    for (int32_t flag : {0, 1, 2}) {
      SCOPED_TRACE("flag " + std::to_string(flag));
      int32_t kind = -5;
      const int32_t slot = c.source ? NearestHaulSource(*p, 0.5, 0, kPickAnywhere, flag, kind)
                                    : NearestHaulSink(*p, 0.5, 0, kPickAnywhere, flag, kind);
      if (flag == 0) {
        EXPECT_EQ(slot, 0);
        EXPECT_EQ(kind, kBlockNode);
      } else {
        EXPECT_EQ(slot, spent);
        EXPECT_EQ(kind, c.kind);
      }
    }
  }
}

TEST_F(PickersTest, DataExtentsCoverPointsBlocksAndResultsButNotGridPoints) {
  double x0 = 1, y0 = 2, x1 = 3, y1 = 4;
  GridPointRecord g;
  g.I = 3;
  g.J = 4;
  ASSERT_GT(PutGridPoint(*p, g), 0);
  EXPECT_EQ(DataExtents(*p, x0, y0, x1, y1), -1);
  EXPECT_EQ(x0, 1);
  EXPECT_EQ(y1, 4);

  PutPoint(p->ObstaclePoints, 0, -5, 7);
  PutPoint(p->DetourPoints, 10, 12, -3);
  PutPoint(p->PlanBoundaryPoints, 20, 1, 1);
  PutPoint(p->SectionBoundaryPoints, 30, 500, 500);
  p->SectionBoundaryPoints.Status[30] = -2;  // not in use
  ASSERT_EQ(PutCarryOutBlock(*p, -1, Carry(0, 3, 40, 1)), 0);
  EXPECT_EQ(DataExtents(*p, x0, y0, x1, y1), 0);
  EXPECT_DOUBLE_EQ(x0, -5);
  EXPECT_DOUBLE_EQ(y0, -3);
  EXPECT_DOUBLE_EQ(x1, 12);
  EXPECT_DOUBLE_EQ(y1, 40);

  // Meshes and blocks widen it by their grid range (I along Y, J along X).
  MeshRecord m;
  m.I = -2;
  m.J = 6;
  ASSERT_GT(PutMesh(*p, m), 0);
  BlockRecord b;
  b.Imin = 0;
  b.Imax = 8;
  b.Jmin = 1;
  b.Jmax = 2;
  ASSERT_EQ(PutBlock(*p, -1, b), 0);
  b.Section = -1;  // not in use
  b.Imax = 100;
  ASSERT_EQ(PutBlock(*p, -1, b), 0);
  EXPECT_EQ(DataExtents(*p, x0, y0, x1, y1), 0);
  EXPECT_DOUBLE_EQ(x0, -5);
  EXPECT_DOUBLE_EQ(y0, -20);
  EXPECT_DOUBLE_EQ(x1, 60);
  EXPECT_DOUBLE_EQ(y1, 80);
}
