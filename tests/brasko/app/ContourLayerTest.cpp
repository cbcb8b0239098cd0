// The contour layer inside the plan view's redraw: once the maps are handed
// to the renderer, a redraw with the contour map shown draws the map of the
// kind on the same pixels as the renderer's own transform.
#include <gtest/gtest.h>

#include "support/ContourTestSupport.h"
#include "brasko/app/Contours.h"
#include "brasko/app/EditorState.h"
#include "brasko/app/PlanView.h"
#include "brasko/app/PlanViewRenderer.h"
#include "platform/core/RecordingCanvas.h"

namespace brasko {
namespace {

using namespace contour_test;
using platform::CanvasOp;

struct ContourLayerTest : ::testing::Test {
  Project p;
  PlanView v;
  platform::RecordingCanvas image{300, 200};
  EditorState editor;
  PlanViewRenderer r{p, v, image};

  void SetUp() override {
    // Plan heights rise 1 per column from 100.5, the ground lies at 103.
    FillGrid(p, 6, 9, [](int, int j) { return 100.5 + j; }, [](int, int) { return 103.0; });
    p.ContourSettings[0] = ContourSettings{3.0, 1.0, 5.0, 0, 0};
    p.ViewState.ViewScale = 1.0;
    r.SetEditorState(&editor);
    v.ViewCentreX = 40.0;
    v.ViewCentreY = 25.0;
    SetCanvasSize(v, 300, 200);
    UpdateViewGeometry(p, v);
    p.ContourMapShown = 1;
  }

  std::vector<CanvasOp> LinesIn(platform::TColor colour) const {
    std::vector<CanvasOp> out;
    for (const CanvasOp& op : image.OpsOf(CanvasOp::Kind::Line))
      if (op.pen.color == colour) out.push_back(op);
    return out;
  }
  // The renderer's own pixel column of site X.
  int Column(double x) const {
    int32_t px = 0, py = 0;
    ModelToPixel(p, v, x, 0.0, px, py, 1);
    return px;
  }
};

TEST_F(ContourLayerTest, TheRedrawDrawsTheMapOfTheKindOnceInstalled) {
  r.RedrawPlanView();
  EXPECT_TRUE(LinesIn(kIndexContourColour).empty());  // nothing handed over yet

  InstallContourPainters(r);
  image.ClearOps();
  r.RedrawPlanView();
  // The index level 105 crosses 0.4999 of a mesh past column 4.
  const std::vector<CanvasOp> index = LinesIn(kIndexContourColour);
  ASSERT_EQ(index.size(), 5u * 3u);
  for (const CanvasOp& op : index) EXPECT_EQ(op.points[0].x, Column(44.999));
  EXPECT_FALSE(LinesIn(kContourColour).empty());

  // The cut/fill map: plan meets ground 0.4999 past column 2.
  p.ContourMapKind = kCutFillMap;
  image.ClearOps();
  r.RedrawPlanView();
  const std::vector<CanvasOp> boundary = LinesIn(kIndexContourColour);
  ASSERT_EQ(boundary.size(), 5u * 3u);
  for (const CanvasOp& op : boundary) EXPECT_EQ(op.points[0].x, Column(24.999));

  // Another layer shown: no map.
  p.ContourMapShown = 0;
  image.ClearOps();
  r.RedrawPlanView();
  EXPECT_TRUE(LinesIn(kIndexContourColour).empty());
  EXPECT_TRUE(LinesIn(kContourColour).empty());
}

}  // namespace
}  // namespace brasko
