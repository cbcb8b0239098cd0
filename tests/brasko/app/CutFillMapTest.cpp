// The cut/fill distribution map: the zero lines of the ground and of the
// soil layers in use, the names written in the chosen cells, and the contour
// layer of the plan view choosing between the two maps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "support/ContourTestSupport.h"
#include "brasko/app/ContourLabels.h"
#include "brasko/app/Contours.h"
#include "brasko/app/CutFillMap.h"
#include "platform/core/Cp932.h"
#include "platform/core/RecordingCanvas.h"
#include "platform/core/Screen.h"

namespace brasko {
namespace {

using namespace contour_test;
using platform::CanvasOp;

void SetName(Project& p, int k, const char* utf8) {
  platform::CopyToField(p.SoilLayers.ItemName[k], sizeof p.SoilLayers.ItemName[k], platform::ToCp932(utf8));
}

class CutFillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousPpi = platform::SetScreenPixelsPerInch(96);
    SetName(p, kSand, "土砂");
    SetName(p, kSoftRock1, "軟岩Ⅰ");
    SetName(p, kSoftRock2, "軟岩Ⅱ");
    SetName(p, kMediumRock, "中硬岩");
    SetName(p, kFill, "盛土");
    p.CutFillMapTextSize = 10.0;  // 10.8 px at 1 m per pixel
  }
  void TearDown() override { platform::SetScreenPixelsPerInch(previousPpi); }

  // Layer surfaces: value k of every point.
  void SetLayer(int k, const HeightFn& h) {
    for (int32_t s = 0; s < p.GridPointCount; ++s) {
      GridPointRecord& g = p.GridPointTable[std::size_t(s)];
      g.Value[k] = h(g.I, g.J);
    }
  }

  std::vector<CanvasOp> LinesIn(platform::TColor colour) const {
    std::vector<CanvasOp> out;
    for (const CanvasOp& op : canvas.OpsOf(CanvasOp::Kind::Line))
      if (op.pen.color == colour) out.push_back(op);
    return out;
  }

  int previousPpi = 96;
  Project p;
  platform::RecordingCanvas canvas{400, 400};
};

TEST_F(CutFillTest, TheCutFillBoundaryRunsWherePlanMeetsGround) {
  // Plan 103 everywhere, ground rising 1 per column from 100.5: the ground
  // meets the plan 0.4999 of a mesh past column 2.
  FillGrid(p, 9, 9, [](int, int) { return 103.0; }, [](int, int j) { return 100.5 + j; });
  const ContourViewport view = CentredView(p, 400, 400, 9, 9);
  ASSERT_EQ(DrawCutFillMapOnView(canvas, p, view), 0);
  const std::vector<CanvasOp> boundary = LinesIn(kIndexContourColour);
  ASSERT_EQ(boundary.size(), 8u * 3u);
  int px = 0, py = 0;
  view.ModelToPixel(10.0 * 2.4999, 0.0, px, py);
  for (const CanvasOp& op : boundary) {
    EXPECT_EQ(op.points[0].x, px);
    EXPECT_EQ(op.points[1].x, px);
  }
  EXPECT_TRUE(LinesIn(kContourColour).empty());  // no soil layer in use
  EXPECT_EQ(canvas.OpsOf(CanvasOp::Kind::Rectangle).size(), 8u * 8u);

  // Where plan equals ground the point counts as just above zero: the
  // boundary passes right beside column 3, on the side of column 2.
  Project equal;
  FillGrid(equal, 9, 9, [](int, int) { return 103.0; }, [](int, int j) { return 100.0 + j; });
  canvas.ClearOps();
  ASSERT_EQ(DrawCutFillMapOnView(canvas, equal, view), 0);
  view.ModelToPixel(10.0 * 2.9999, 0.0, px, py);
  ASSERT_FALSE(LinesIn(kIndexContourColour).empty());
  for (const CanvasOp& op : LinesIn(kIndexContourColour)) EXPECT_EQ(op.points[0].x, px);
}

TEST_F(CutFillTest, LayerLinesOnlyForLayersInUse) {
  FillGrid(p, 9, 9, [](int, int) { return 103.0; }, [](int, int j) { return 110.0 + j; });
  SetLayer(kSoftRock1, [](int, int j) { return 100.5 + j; });   // meets the plan past column 2
  SetLayer(kSoftRock2, [](int i, int) { return 100.5 + i; });   // would cross the other way
  p.SoilLayers.ItemUsed[kSoftRock1] = 1;
  p.SoilLayers.ItemUsed[kSoftRock2] = 0;
  const ContourViewport view = CentredView(p, 400, 400, 9, 9);
  ASSERT_EQ(DrawCutFillMapOnView(canvas, p, view), 0);
  EXPECT_TRUE(LinesIn(kIndexContourColour).empty());  // all cut: the ground stays above the plan
  const std::vector<CanvasOp> layer = LinesIn(kContourColour);
  ASSERT_EQ(layer.size(), 8u * 3u);
  for (const CanvasOp& op : layer) EXPECT_EQ(op.points[0].x, op.points[1].x);

  p.SoilLayers.ItemUsed[kSoftRock2] = 1;
  canvas.ClearOps();
  ASSERT_EQ(DrawCutFillMapOnView(canvas, p, view), 0);
  EXPECT_EQ(LinesIn(kContourColour).size(), 2u * 8u * 3u);
}

TEST_F(CutFillTest, TheDeepestLayerReachedNamesTheCell) {
  struct Case {
    double plan, ground, soft1, soft2, medium;
    int used2, used3, used4;
    const char* name;
  };
  const Case cases[] = {
      // The cut reaches 中硬岩 with 軟岩Ⅰ and Ⅱ in use: the deepest decides.
      {100, 110, 108, 105, 102, 1, 1, 1, "中硬岩"},
      // A layer not in use is never named, even above the plan.
      {100, 110, 108, 105, 102, 1, 1, 0, "軟岩Ⅱ"},
      // Plan above the ground, no layer reached: the fill item's name.
      {100, 99, 90, 80, 70, 1, 1, 1, "盛土"},
      // Cut into the ground but no layer in use reached: the ground's material.
      {100, 101, 99, 98, 97, 1, 1, 1, "土砂"},
      {100, 110, 108, 105, 102, 0, 0, 0, "土砂"},
  };
  FillGrid(p, 2, 2, [](int, int) { return 0.0; });
  for (const Case& c : cases) {
    SetLayer(kPlanHeight, [&](int, int) { return c.plan; });
    SetLayer(kSand, [&](int, int) { return c.ground; });
    SetLayer(kSoftRock1, [&](int, int) { return c.soft1; });
    SetLayer(kSoftRock2, [&](int, int) { return c.soft2; });
    SetLayer(kMediumRock, [&](int, int) { return c.medium; });
    p.SoilLayers.ItemUsed[kSoftRock1] = c.used2;
    p.SoilLayers.ItemUsed[kSoftRock2] = c.used3;
    p.SoilLayers.ItemUsed[kMediumRock] = c.used4;
    std::string name;
    ASSERT_TRUE(CutFillLabelName(p, 0, 0, name));
    EXPECT_EQ(platform::ToUtf8(name), c.name);
  }
  // The mean over the four corners decides, not one corner.
  SetLayer(kPlanHeight, [](int, int) { return 100.0; });
  SetLayer(kSand, [](int i, int j) { return i == 0 && j == 0 ? 103.5 : 99.0; });  // mean 100.125
  p.SoilLayers.ItemUsed[kSoftRock1] = p.SoilLayers.ItemUsed[kSoftRock2] = p.SoilLayers.ItemUsed[kMediumRock] = 0;
  std::string name;
  ASSERT_TRUE(CutFillLabelName(p, 0, 0, name));
  EXPECT_EQ(platform::ToUtf8(name), "土砂");
  // A cell without four live corners carries no name.
  DeleteGridPoint(p, 1, 1);
  EXPECT_FALSE(CutFillLabelName(p, 0, 0, name));
}

TEST_F(CutFillTest, NamesStartTwoSizesLeftOfTheCellCentre) {
  FillGrid(p, 3, 3, [](int, int) { return 100.0; }, [](int, int) { return 110.0; });
  SetLayer(kMediumRock, [](int, int) { return 105.0; });
  p.SoilLayers.ItemUsed[kMediumRock] = 1;
  p.CutFillLabels = {{0, 0}, {kFreeCutFillCell, kFreeCutFillCell}, {1, 1}, {5, 5}};
  const ContourViewport view = CentredView(p, 400, 400, 3, 3);
  ASSERT_EQ(DrawCutFillMapOnView(canvas, p, view), 0);
  const std::vector<CanvasOp> texts = canvas.OpsOf(CanvasOp::Kind::TextOut);
  ASSERT_EQ(texts.size(), 6u);  // 中, 硬, 岩 in cells (0,0) and (1,1); (5,5) has no corners
  const double size = 96 * 10.0 / 25.4 / 1.0 / 3.5;
  int cx = 0, cy = 0;
  view.GridToPixel(0.5, 0.5, cx, cy);
  // Lower-left corner (cx - 2 size, cy + size / 2); cells one size wide and high.
  const char* const chars[] = {"中", "硬", "岩"};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(texts[k].text, chars[k]);
    // Truncated after the trigonometry of the placement: within a pixel.
    EXPECT_NEAR(texts[k].points[0].x, cx - 2 * size + k * size, 1.0);
    EXPECT_NEAR(texts[k].points[0].y, cy + size * 0.5 - size, 1.0);
    EXPECT_EQ(texts[k].font.angle, 0);
    EXPECT_EQ(texts[k].font.color, platform::clWhite);
    EXPECT_EQ(texts[k].font.height, 10);
  }

  // Below 7 pixels each label is a white box inset by 0.15 of a cell.
  p.CutFillMapTextSize = 3.0;
  canvas.ClearOps();
  ASSERT_EQ(DrawCutFillMapOnView(canvas, p, view), 0);
  EXPECT_TRUE(canvas.OpsOf(CanvasOp::Kind::TextOut).empty());
  int boxes = 0;
  for (const CanvasOp& op : canvas.OpsOf(CanvasOp::Kind::Rectangle))
    if (op.pen.color == platform::clWhite) ++boxes;
  EXPECT_EQ(boxes, 2);
}

TEST_F(CutFillTest, TheContourLayerDrawsTheMapOfTheKindWhileShown) {
  FillGrid(p, 5, 5, [](int, int) { return 103.0; }, [](int, int j) { return 100.5 + j; });
  p.ContourSettings[0] = ContourSettings{3.0, 1.0, 5.0, 0, 0};
  const ContourViewport view = CentredView(p, 400, 400, 5, 5);

  p.ContourMapShown = 0;
  DrawContourMapLayer(canvas, p, view, false);
  EXPECT_TRUE(canvas.ops().empty());

  int busy = 0;
  std::function<void()> previousShow, previousRestore;
  platform::SetBusyCursorHooks([&] { ++busy; }, [] {}, &previousShow, &previousRestore);
  p.ContourMapShown = 1;
  p.ContourMapKind = kCutFillMap;
  DrawContourMapLayer(canvas, p, view, false);
  EXPECT_EQ(busy, 1);
  EXPECT_FALSE(LinesIn(kIndexContourColour).empty());  // the cut/fill boundary

  // Plan contours of a flat plan: no level crosses, only the frames.
  canvas.ClearOps();
  p.ContourMapKind = kContourPlan;
  DrawContourMapLayer(canvas, p, view, true);
  EXPECT_EQ(busy, 1);  // no hourglass while the program closes
  EXPECT_TRUE(canvas.OpsOf(CanvasOp::Kind::Line).empty());
  EXPECT_EQ(canvas.OpsOf(CanvasOp::Kind::Rectangle).size(), 16u);
  platform::SetBusyCursorHooks(previousShow, previousRestore);
}

}  // namespace
}  // namespace brasko
