// The work of the main window's commands without a window: the calculation
// commands' sequence, the zero-height tools and the deletion of all label
// positions of a contour map.
#include "brasko/app/MainCommands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "brasko/app/CommandIds.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "support/PlatformDoubles.h"

namespace brasko {
namespace {

using platform::MsgResult;

// Every calculation refused quietly (all switches off): what the command
// does around its calculation shows on its own.
TEST(CalculationCommands, ClearTheResultLayerAndNameTheDisplayCommand) {
  struct Case {
    const char* item;
    int layer;
    const char* display;
    int modified;
  };
  const Case cases[] = {
      {kMnu_CalMD, kLayerMeshesBefore, kMnu_DspMB, 1}, {kMnu_CalMU, kLayerMeshInnerHaul, kMnu_DspMU, 1},
      {kMnu_CalBT, kLayerBlocksBefore, kMnu_DspBB, 1}, {kMnu_CalBU, kLayerBlockInnerHaul, kMnu_DspBU, 1},
      {kMnu_CalSC, kLayerManualHaul, kMnu_DspSU, 0},   {kMnu_CalDC, kLayerAutoHaul, kMnu_DspTU, 1},
      {kMnu_CalAC, kLayerAutoHaul, kMnu_DspTU, 1},     {kMnu_CalPC, kLayerAutoHaul, kMnu_DspTU, 1},
  };
  platform_test::PlatformDoubles doubles;  // any message would fail the test
  for (const Case& c : cases) {
    Project p;
    for (int32_t& f : p.ViewState.LayerFlags) f = 1;
    const char* display = RunCalculationCommand(p, c.item);
    ASSERT_NE(display, nullptr) << c.item;
    EXPECT_STREQ(display, c.display) << c.item;
    EXPECT_EQ(p.ModifiedFlag, c.modified) << c.item;
    for (int k = 0; k < kLayerCount; ++k) EXPECT_EQ(p.ViewState.LayerFlags[k], k == c.layer ? 0 : 1) << c.item << k;
    EXPECT_TRUE(IsCalculationCommand(c.item));
  }
  EXPECT_EQ(sizeof(cases) / sizeof(cases[0]), std::size(kCalculationCommandItems));

  Project p;
  p.ViewState.LayerFlags[kLayerMeshesBefore] = 1;
  EXPECT_EQ(RunCalculationCommand(p, kMnu_DspMB), nullptr);
  EXPECT_EQ(RunCalculationCommand(p, nullptr), nullptr);
  EXPECT_EQ(p.ModifiedFlag, 0);
  EXPECT_EQ(p.ViewState.LayerFlags[kLayerMeshesBefore], 1);
}

struct ZeroHeightTools : ::testing::Test {
  platform_test::PlatformDoubles doubles;
  Project p;

  // Points k = 0, 1, ... with the given plan heights and a ground height of
  // 5 m; the one at `deleted` is already deleted.
  void Points(std::initializer_list<double> plan, int deleted = -1) {
    int k = 0;
    for (double h : plan) {
      GridPointRecord g;
      g.I = k;
      g.Value[kPlanHeight] = h;
      g.Value[1] = 5.0;
      if (k == deleted) g.Status = kDeletedGridPoint;
      PutGridPoint(p, g);
      ++k;
    }
  }
  int32_t Status(int k) const { return p.GridPointTable[static_cast<std::size_t>(k)].Status; }
};

TEST_F(ZeroHeightTools, DeleteHeightsStrictlyWithinTheBand) {
  Points({5e-8, 1e-7, -5e-8, -1e-7, 0.0, 12.0, 0.0}, 6);
  doubles.messages.Expect(MsgResult::Yes, kDeletePlanZeroQuestion, "確認");
  doubles.messages.Expect(MsgResult::Ok, "削除した格子点ﾃﾞｰﾀ数は、3 件です。", "ﾒｯｾｰｼﾞ");
  EXPECT_EQ(DeleteZeroHeightGridPoints(p, 0), 3);
  EXPECT_EQ(doubles.messages.shown()[0].buttons, platform::MsgButtons::YesNo);
  EXPECT_EQ(doubles.messages.shown()[0].icon, platform::MsgIcon::Question);
  EXPECT_EQ(doubles.messages.shown()[1].icon, platform::MsgIcon::Information);
  const int32_t expected[] = {kDeletedGridPoint, 0, kDeletedGridPoint, 0, kDeletedGridPoint, 0, kDeletedGridPoint};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(Status(k), expected[k]) << k;
  EXPECT_EQ(p.GridPointCount, 7);  // the records keep their slots
  EXPECT_EQ(p.ModifiedFlag, 1);

  // The ground heights are all 5 m: nothing to delete, the count is still told.
  p.ModifiedFlag = 0;
  doubles.messages.Expect(MsgResult::Yes, kDeleteGroundZeroQuestion, "確認");
  doubles.messages.Expect(MsgResult::Ok, "削除した格子点ﾃﾞｰﾀ数は、0 件です。", "ﾒｯｾｰｼﾞ");
  EXPECT_EQ(DeleteZeroHeightGridPoints(p, 1), 0);
  EXPECT_EQ(p.ModifiedFlag, 0);
}

TEST_F(ZeroHeightTools, NoLeavesEverything) {
  Points({0.0, 3.0});
  doubles.messages.Expect(MsgResult::No, kDeletePlanZeroQuestion);
  EXPECT_EQ(DeleteZeroHeightGridPoints(p, 0), -1);
  EXPECT_EQ(doubles.messages.shown().size(), 1u);
  EXPECT_EQ(Status(0), 0);
  EXPECT_EQ(p.ModifiedFlag, 0);
}

TEST(ContourLabelPositions, DeleteAllOfTheMapShownAfterAsking) {
  platform_test::PlatformDoubles doubles;
  Project p;
  p.PlanContourLabels.resize(2);
  p.GroundContourLabels.resize(3);
  p.CutFillLabels.resize(1);

  p.ContourMapKind = kContourGround;
  doubles.messages.Expect(MsgResult::No, kDeleteGroundContourLabelsQuestion, "確認");
  EXPECT_EQ(DeleteAllContourLabelPositions(p), 0);
  EXPECT_EQ(p.GroundContourLabels.size(), 3u);
  EXPECT_EQ(p.ModifiedFlag, 0);

  doubles.messages.Expect(MsgResult::Yes, kDeleteGroundContourLabelsQuestion, "確認");
  EXPECT_EQ(DeleteAllContourLabelPositions(p), 1);
  EXPECT_TRUE(p.GroundContourLabels.empty());
  EXPECT_EQ(p.PlanContourLabels.size(), 2u);
  EXPECT_EQ(p.CutFillLabels.size(), 1u);
  EXPECT_EQ(p.ModifiedFlag, 1);

  // Nothing left on this map: no question at all.
  EXPECT_EQ(DeleteAllContourLabelPositions(p), 0);
  EXPECT_EQ(doubles.messages.shown().size(), 2u);

  p.ContourMapKind = kCutFillMap;
  doubles.messages.Expect(MsgResult::Yes, kDeleteCutFillLabelsQuestion);
  EXPECT_EQ(DeleteAllContourLabelPositions(p), 1);
  EXPECT_TRUE(p.CutFillLabels.empty());
  EXPECT_EQ(p.PlanContourLabels.size(), 2u);

  p.ContourMapKind = 7;  // no such map
  EXPECT_EQ(DeleteAllContourLabelPositions(p), 0);
  EXPECT_EQ(p.PlanContourLabels.size(), 2u);
}

}  // namespace
}  // namespace brasko
