// The section view on a recording or raster canvas: the grid-step search,
// grid lines and labels, degenerate spans and deep zoom, the layer lines and
// the road-deduction line, the fit of the whole section, zoom limits, the
// rectangle zoom with its rubber band, and the pick dispatcher's pop-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/RasterCanvas.h"
#include "platform/core/RecordingCanvas.h"
#include "tindel/core/EditorModes.h"
#include "tindel/core/SectionPick.h"
#include "tindel/core/SectionView.h"

namespace tindel {
namespace {

using platform::CanvasOp;

SectionPoint Pt(int number, double l, double h, double road = 0.0) {
  SectionPoint p;
  p.Number = number;
  p.L = l;
  p.H = h;
  p.Road = road;
  return p;
}

struct ViewFixture : ::testing::Test {
  SectionDocument doc;
  EditorState editor;
  platform::RecordingCanvas canvas{400, 300};
  SectionViewRenderer view{doc, editor, canvas};

  void Centre(double l, double h, double scale) {
    doc.View.CentreL = l;
    doc.View.CentreH = h;
    doc.View.Scale = scale;
  }
  // The segments drawn in a colour, as (from, to) pixel pairs.
  std::vector<std::pair<platform::Point, platform::Point>> LinesIn(platform::TColor colour) const {
    std::vector<std::pair<platform::Point, platform::Point>> out;
    for (const CanvasOp& op : canvas.OpsOf(CanvasOp::Kind::Line))
      if (op.pen.color == colour) out.push_back({op.points[0], op.points[1]});
    return out;
  }
};

TEST(GridStep, SearchesTheStepAndMajorInterval) {
  struct Case {
    double span;
    bool alongL;
    double step;
    int major;
  } cases[] = {
      {0.3, true, 0.02, 5},   {4.0, true, 0.25, 4},  {200.0, true, 10.0, 10}, {1e5, true, 5000.0, 2},
      {37.0, true, 1.0, 10},  {200.0, false, 10.0, 10}, {4.0, false, 0.25, 4}, {0.3, false, 0.025, 4},
  };
  for (const Case& c : cases) {
    const GridStep s = c.alongL ? GridStepAlongL(c.span) : GridStepAlongH(c.span);
    ASSERT_TRUE(s.Valid) << c.span;
    EXPECT_NEAR(s.Step, c.step, c.step * 1e-12) << c.span;
    EXPECT_EQ(s.Major, c.major) << c.span;
    const double n = c.span / s.Step;
    EXPECT_GE(n, c.alongL ? 15.0 : 10.0) << c.span;
    EXPECT_LE(n, c.alongL ? 37.0 : 25.0) << c.span;
  }
  for (double bad : {0.0, -1.0, std::nan(""), double(INFINITY)}) EXPECT_FALSE(GridStepAlongL(bad).Valid) << bad;
}

TEST_F(ViewFixture, GridOfFourMetresHasMajorsAndLabelsAtWholeMetres) {
  // 400 px over 4 m: steps of 0.25 m, majors (width 2) and labels at whole metres.
  Centre(0.0, 0.0, 100.0);
  view.RedrawView();
  std::vector<int> majors, minors;
  for (const CanvasOp& op : canvas.OpsOf(CanvasOp::Kind::Line)) {
    if (op.pen.color != kViewGrid || op.points[0].y != 0) continue;  // vertical lines only
    (op.pen.width == 2 ? majors : minors).push_back(op.points[0].x);
  }
  EXPECT_EQ(majors, (std::vector<int>{100, 200, 300}));
  EXPECT_EQ(minors.size(), 12u);
  const std::vector<std::string> texts = canvas.Texts();
  for (const char* label : {"-1", "0", "1"}) EXPECT_EQ(std::count(texts.begin(), texts.end(), label), 2 + 2) << label;
}

TEST_F(ViewFixture, DegenerateViewsDrawNoGridAndNeverHang) {
  // An image without size: no span, nothing but the background.
  canvas.Resize(0, 0);
  view.RedrawView();
  EXPECT_TRUE(canvas.OpsOf(CanvasOp::Kind::Line).empty());
  // A scale that is not usable keeps the grid away as well.
  canvas.Resize(400, 300);
  doc.View.Scale = 0.0;
  canvas.ClearOps();
  view.RedrawView();
  EXPECT_TRUE(canvas.OpsOf(CanvasOp::Kind::Line).empty());
  // The deepest zoom far from L = 0: the grid walks by index and ends.
  Centre(1e12, -3e11, kMaxViewScale);
  doc.WorkingSection.Lines[1].Assign({Pt(1, 1e12, -3e11), Pt(2, 1e12 + 1.0, -3e11)});
  canvas.ClearOps();
  view.RedrawView();
  EXPECT_LT(canvas.OpsOf(CanvasOp::Kind::Line).size(), 200u);
  // Zoom never leaves the scale's range; a refused zoom keeps the view.
  EXPECT_FALSE(view.ZoomBy(1.5));
  EXPECT_EQ(doc.View.Scale, kMaxViewScale);
  doc.View.Scale = kMinViewScale * 1.2;
  EXPECT_FALSE(view.ZoomBy(2.0 / 3.0));
  EXPECT_EQ(doc.View.Scale, kMinViewScale * 1.2);
  // Pixels of absurd coordinates are clamped, never undefined.
  EXPECT_EQ(PixelX(doc.View, 1e300), kViewPixelLimit);
  EXPECT_EQ(PixelY(doc.View, std::nan("")), 0);
}

TEST_F(ViewFixture, ZoomInThreeTimesAndBack) {
  doc.View.Scale = 2.0;
  ASSERT_TRUE(view.ZoomBy(1.5));
  ASSERT_TRUE(view.ZoomBy(1.5));
  ASSERT_TRUE(view.ZoomBy(1.5));
  EXPECT_NEAR(doc.View.Scale, 2.0 * 3.375, 1e-12);
  ASSERT_TRUE(view.ZoomBy(2.0 / 3.0));
  EXPECT_NEAR(doc.View.Scale, 2.0 * 2.25, 1e-12);
}

TEST_F(ViewFixture, LayerLinesBreakAtMarksAndSkipLinesNotInUse) {
  Centre(0.0, 100.0, 10.0);
  doc.WorkingSection.Lines[1].Assign({Pt(1, -10, 100), Pt(2, 0, 9500), Pt(3, 10, 100), Pt(4, 12, 101)});
  doc.WorkingSection.Lines[3].Assign({Pt(1, -10, 90), Pt(2, 10, 90)});
  doc.Conversion.LayerFlags[3] = 0;
  view.RedrawView();
  const auto ground = LinesIn(static_cast<platform::TColor>(doc.View.Colours[1]));
  // Only the third and fourth points are joined: 9500 breaks the line.
  ASSERT_EQ(ground.size(), 1u);
  EXPECT_EQ(ground[0].first, (platform::Point{PixelX(doc.View, 10), PixelY(doc.View, 100)}));
  EXPECT_TRUE(LinesIn(static_cast<platform::TColor>(doc.View.Colours[3])).empty());
  // Vertical ratio 2: a metre of height covers twice the pixels of a metre of offset.
  doc.View.VerticalRatio = 2.0;
  EXPECT_EQ(PixelY(doc.View, 99.0) - PixelY(doc.View, 100.0), 2 * (PixelX(doc.View, 1.0) - PixelX(doc.View, 0.0)));
}

TEST_F(ViewFixture, RoadDeductionStepsDownRunsAndStepsBackUp) {
  Centre(15.0, 100.0, 10.0);
  doc.WorkingSection.Lines[0].Assign(
      {Pt(1, 0, 100, 0.3), Pt(2, 10, 100, 0.3), Pt(3, 20, 100, 0.0), Pt(4, 30, 100, 0.0)});
  view.RedrawView();
  const auto road = LinesIn(static_cast<platform::TColor>(doc.View.Colours[12]));
  const int top = PixelY(doc.View, 100.0), low = PixelY(doc.View, 99.7);
  const int x0 = PixelX(doc.View, 0), x10 = PixelX(doc.View, 10), x20 = PixelX(doc.View, 20);
  using P = platform::Point;
  const std::vector<std::pair<P, P>> expected = {
      {{x0, top}, {x0, low}}, {{x0, low}, {x10, low}}, {{x10, low}, {x20, low}}, {{x20, low}, {x20, top}}};
  EXPECT_EQ(road, expected);
}

TEST_F(ViewFixture, WholeSectionFitsTheExtentsOrHundredMetres) {
  view.ShowWholeSection();
  EXPECT_EQ(doc.WorkingSection.LMax, 100.0);
  EXPECT_EQ(doc.WorkingSection.HMin, -100.0);
  EXPECT_EQ(doc.View.CentreL, 0.0);
  EXPECT_EQ(doc.View.CentreH, 0.0);
  EXPECT_DOUBLE_EQ(doc.View.Scale, 300.0 / 210.0);  // the smaller of 400/210 and 300/210
  EXPECT_EQ(view.ScrollBar1.Min, -300);
  EXPECT_EQ(view.ScrollBar1.Max, 300);
  EXPECT_EQ(view.ScrollBar1.LargeChange, 66);

  doc.WorkingSection.Lines[1].Assign({Pt(1, 10, 50), Pt(2, 50, 60)});
  view.ShowWholeSection();
  EXPECT_DOUBLE_EQ(doc.View.Scale, 400.0 / 50.0 < 300.0 / 20.0 ? 400.0 / 50.0 : 300.0 / 20.0);
  EXPECT_EQ(doc.View.CentreL, 30.0);
  EXPECT_EQ(doc.View.CentreH, 55.0);
  // The vertical bar runs upside down: its position maps back to the centre.
  view.ScrollBar2Change(view.ScrollBar2.Min);
  EXPECT_EQ(doc.View.CentreH, view.ScrollBar2.Max);
}

TEST_F(ViewFixture, HighlightCacheHoldsAThousandPoints) {
  Centre(500.0, 0.0, 1.0);
  std::vector<SectionPoint> pts;
  for (int k = 0; k < kMaxLinePoints; ++k) pts.push_back(Pt(k + 1, k, 0.0));
  doc.WorkingSection.Lines[2].Assign(pts);
  view.HighlightLayerLine(2, kViewHighlight);
  EXPECT_EQ(view.HighlightCount(), kMaxLinePoints);
  EXPECT_EQ(doc.View.HighlightCount, kHighlightCapacity);  // the file keeps 999
  canvas.ClearOps();
  view.HighlightLayerLine(2, kViewHighlight);
  // The old line is erased in black first: 999 segments after its first point.
  EXPECT_EQ(LinesIn(platform::clBlack).size(), static_cast<std::size_t>(kMaxLinePoints - 1));
}

struct PickFixture : ::testing::Test {
  SectionDocument doc;
  EditorState editor;
  platform::RasterCanvas canvas{200, 150};
  SectionViewRenderer view{doc, editor, canvas};
  std::string prompt;
  PickController picks{view, editor, [this](const std::string& t) { prompt = t; }};
};

TEST_F(PickFixture, ZoomRectangleStatesAndRefusals) {
  view.ShowWholeSection();
  const double scale = doc.View.Scale;
  picks.StartZoomRectangle(false);
  EXPECT_EQ(picks.PickState, kPickZoomOutFirst);
  EXPECT_EQ(picks.MouseDown(MouseButton::Left, 50, 40), nullptr);
  EXPECT_EQ(picks.PickState, kPickZoomOutSecond);
  EXPECT_NE(prompt.find("２点目"), std::string::npos);
  // A zoom-out rectangle of no width is ignored: the state and the view stay.
  picks.MouseDown(MouseButton::Left, 50, 90);
  EXPECT_EQ(picks.PickState, kPickZoomOutSecond);
  EXPECT_EQ(doc.View.Scale, scale);
  // The other button steps back; once more ends the pick.
  picks.MouseDown(MouseButton::Middle, 0, 0);
  EXPECT_EQ(picks.PickState, kPickZoomOutFirst);
  picks.MouseDown(MouseButton::Right, 0, 0);
  EXPECT_EQ(picks.PickState, kPickNone);
  EXPECT_EQ(prompt, kDefaultPrompt);
  // Zoom out into a rectangle half the image wide halves the scale (plus the margin).
  picks.StartZoomRectangle(false);
  picks.MouseDown(MouseButton::Left, 50, 40);
  picks.MouseDown(MouseButton::Left, 150, 115);
  EXPECT_EQ(picks.PickState, kPickNone);
  EXPECT_LT(doc.View.Scale, scale * 0.5);
}

TEST(EditorModes, ControlsAndPopupsFollowTheMode) {
  auto visible = [](int32_t mode, const char* name) {
    for (const ModeControl& c : ControlsForUiMode(mode))
      if (std::string(c.name) == name) return c.visible;
    ADD_FAILURE() << name;
    return false;
  };
  auto enabled = [](int32_t mode, const char* name) {
    for (const ModeControl& c : ControlsForUiMode(mode))
      if (std::string(c.name) == name) return c.enabled;
    return false;
  };
  for (int32_t mode : {0, 1, 2}) {
    EXPECT_TRUE(visible(mode, "File") && visible(mode, "Edit") && visible(mode, "BitBtnSave") && visible(mode, "Mesh"));
    EXPECT_FALSE(visible(mode, "MouseEdit") || visible(mode, "MZmnDraw") || visible(mode, "TabEdit"));
    EXPECT_FALSE(visible(mode, "ComboBox_Ds") || visible(mode, "Label10"));
    EXPECT_TRUE(enabled(mode, "ComboBox_Name"));
  }
  EXPECT_TRUE(visible(200, "MouseEdit") && visible(200, "ComboBox_Ds"));
  EXPECT_FALSE(visible(200, "File") || visible(200, "BitBtnNew") || visible(200, "Koushi"));
  EXPECT_FALSE(enabled(200, "ComboBox_Name"));
  EXPECT_TRUE(visible(300, "MZmnDraw") && enabled(300, "ComboBox_Name"));
  EXPECT_FALSE(visible(300, "ComboBox_Ds") || visible(300, "Edit"));
  EXPECT_TRUE(visible(400, "TabEdit") && visible(400, "ComboBox_Ds"));
  EXPECT_FALSE(enabled(400, "ComboBox_Name") || visible(400, "MouseEdit"));

  const std::pair<int32_t, const char*> popups[] = {{0, "PopupMenu1"},   {1, "PopupMenu1"},   {2, "PopupMenu1"},
                                                    {200, "PopupMenu2"}, {300, "PopupMenu3"}, {400, "PopupMenu4"}};
  for (auto [mode, popup] : popups) EXPECT_STREQ(PopupMenuForUiMode(mode), popup) << mode;
}

TEST_F(PickFixture, RightClickOpensTheModesPopupAndOtherButtonsNothing) {
  editor.UiMode = kUiEditingSection;
  EXPECT_STREQ(picks.MouseDown(MouseButton::Right, 5, 5), "PopupMenu1");
  EXPECT_EQ(picks.MouseDown(MouseButton::Middle, 5, 5), nullptr);
  EXPECT_EQ(picks.MouseDown(MouseButton::Left, 5, 5), nullptr);
  editor.UiMode = kUiDrawingLayout;
  EXPECT_STREQ(picks.MouseDown(MouseButton::Right, 5, 5), "PopupMenu3");
  // A registered pick state takes the right button itself.
  int others = 0;
  picks.RegisterState(201, PickStateHandler{nullptr, [&](int32_t, int32_t) { ++others; }});
  picks.PickState = 201;
  EXPECT_EQ(picks.MouseDown(MouseButton::Right, 5, 5), nullptr);
  EXPECT_EQ(others, 1);
}

}  // namespace
}  // namespace tindel
