// The plan view drawn on a recording canvas: the redraw of a small project
// (background, grid lines, layer, frame), the rulers, the line sets of the
// mesh and block grids, the marks and overlays, and the result layers'
// rules (section passes, thresholds, routes).
#include "brasko/app/PlanViewRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "brasko/app/EditorState.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "platform/core/RasterCanvas.h"
#include "platform/core/RecordingCanvas.h"

namespace brasko {
namespace {

using platform::CanvasOp;
using platform::PenStyle;
using platform::Point;
using Kind = CanvasOp::Kind;

constexpr platform::TColor kCyan = 0xFFFF00;
constexpr platform::TColor kGrey = 0x808080;

// 数学 axes for both grid and site, 10 m meshes, reference at the origin; a
// 200 x 100 canvas centred on (50, 20) at 1 m per pixel, so that
//   X = 10 J, Y = 10 I, px = 50 + X, py = 70 - Y.
struct RendererFixture : ::testing::Test {
  Project p;
  PlanView v;
  platform::RecordingCanvas image{200, 100};
  platform::RecordingCanvas top{230, 13};
  platform::RecordingCanvas left{33, 120};
  EditorState editor;
  PlanViewRenderer r{p, v, image};
  int menuUpdates = 0;

  void SetUp() override {
    p.Design.MeshWidthI = 10.0;
    p.Design.MeshWidthJ = 10.0;
    p.Design.GridAxes = kAxesMath;
    p.Design.CoordAxes = kAxesMath;
    p.Design.BlockPitchI = 1;
    p.Design.BlockPitchJ = 1;
    p.Calc.VolumeFormula = 2;
    p.ViewState.ViewScale = 1.0;
    p.ViewState.DisplayHaulGroup = 1;
    v.ViewCentreX = 50.0;
    v.ViewCentreY = 20.0;
    r.SetRulers(&top, &left);
    r.SetEditorState(&editor);
    r.SetMenuStateUpdater([this] { ++menuUpdates; });
    SetCanvasSize(v, 200, 100);
    UpdateViewGeometry(p, v);
  }

  void AddGridPoint(int32_t i, int32_t j, int32_t status = 0) {
    GridPointRecord g;
    g.I = i, g.J = j, g.Status = status;
    ASSERT_GT(PutGridPoint(p, g), 0);
  }

  std::vector<CanvasOp> Ops(Kind kind) const { return image.OpsOf(kind); }
  // Lines drawn with the given pen style and width.
  std::vector<CanvasOp> Lines(PenStyle style, int width) const {
    std::vector<CanvasOp> out;
    for (const CanvasOp& op : image.OpsOf(Kind::Line))
      if (op.pen.style == style && op.pen.width == width) out.push_back(op);
    return out;
  }
  static std::vector<int> HorizontalAt(const std::vector<CanvasOp>& lines) {
    std::vector<int> ys;
    for (const CanvasOp& op : lines)
      if (op.points[0].y == op.points[1].y) ys.push_back(op.points[0].y);
    return ys;
  }
  static std::vector<int> VerticalAt(const std::vector<CanvasOp>& lines) {
    std::vector<int> xs;
    for (const CanvasOp& op : lines)
      if (op.points[0].x == op.points[1].x) xs.push_back(op.points[0].x);
    return xs;
  }
};

TEST_F(RendererFixture, RedrawOfASmallProject) {
  AddGridPoint(0, 0);
  AddGridPoint(5, 2);
  AddGridPoint(1, 0);
  AddGridPoint(2, 2, kDeletedGridPoint);
  p.ViewState.LayerFlags[kLayerGridPoints] = 1;
  p.ViewState.ShowGridPointGrid = 1;
  ASSERT_EQ(r.RedrawPlanView(), 0);
  EXPECT_EQ(menuUpdates, 1);

  // The picture starts black and ends with the white frame.
  const std::vector<CanvasOp>& ops = image.ops();
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops.front().kind, Kind::FillRect);
  EXPECT_EQ(ops.front().brush.color, 0x000000);
  EXPECT_EQ(ops.back().kind, Kind::Rectangle);
  EXPECT_EQ(ops.back().pen.color, 0xFFFFFF);
  EXPECT_EQ(ops.back().brush.style, platform::BrushStyle::Clear);
  EXPECT_EQ(ops.back().points, (std::vector<Point>{{0, 0}, {200, 100}}));

  // Dotted grey lines through the grid points: I -2..6 across, J -4..14 up
  // and down (the lines on the canvas edge are left out).
  const auto dotted = Lines(PenStyle::Dot, 1);
  for (const CanvasOp& op : dotted) {
    EXPECT_EQ(op.pen.color, kGrey);
    EXPECT_EQ(op.brush.color, 0x000000);
  }
  std::vector<int> ys, xs;
  for (int i = -2; i <= 6; ++i) ys.push_back(70 - 10 * i);
  for (int j = -4; j <= 14; ++j) xs.push_back(50 + 10 * j);
  EXPECT_EQ(HorizontalAt(dotted), ys);
  EXPECT_EQ(VerticalAt(dotted), xs);
  EXPECT_EQ(dotted.size(), ys.size() + xs.size());

  // The live grid points as cyan squares, in (I, J) order; the deleted one is left out.
  std::vector<std::vector<Point>> squares;
  for (const CanvasOp& op : Ops(Kind::Rectangle))
    if (op.pen.color == kCyan && op.brush.color == kCyan) squares.push_back(op.points);
  const std::vector<std::vector<Point>> expected{
      {{48, 68}, {52, 72}}, {{48, 58}, {52, 62}}, {{68, 18}, {72, 22}}};
  EXPECT_EQ(squares, expected);

  // Scroll bars follow the data and the view.
  EXPECT_LE(v.ScrollBar1.Min, v.ScrollBar1.Position);
  EXPECT_LE(v.ScrollBar1.Position, v.ScrollBar1.Max);
}

TEST_F(RendererFixture, RedrawDuringAPickModeLeavesTheMenuStates) {
  editor.PickMode = 55;
  r.RedrawPlanView();
  EXPECT_EQ(menuUpdates, 0);
  editor.PickMode = kNoPickMode;
  r.RedrawPlanView();
  EXPECT_EQ(menuUpdates, 1);
}

// I labels on the left ruler, J labels on the top one, about 50 pixels
// apart (every 5th index at 10 px per step); a label whose pixel lies off
// the ruler is skipped and the next index tried.
TEST_F(RendererFixture, RulerLabels) {
  r.RedrawPlanView();
  EXPECT_EQ(left.Texts(), (std::vector<std::string>{"-2", "3"}));
  const auto leftOps = left.OpsOf(Kind::TextOut);
  EXPECT_EQ(leftOps[0].points[0], (Point{18, 85}));
  EXPECT_EQ(leftOps[1].points[0], (Point{23, 35}));
  EXPECT_EQ(leftOps[0].font.color, 0xFF0000);
  EXPECT_EQ(leftOps[0].font.height, 10);
  EXPECT_EQ(top.Texts(), (std::vector<std::string>{"-4", "1", "6", "11"}));
  const auto topOps = top.OpsOf(Kind::TextOut);
  EXPECT_EQ(topOps[0].points[0], (Point{5, 3}));
  EXPECT_EQ(topOps[3].points[0], (Point{155, 3}));
}

TEST_F(RendererFixture, RulerSpacingFollowsThePixelsPerStep) {
  platform::RecordingCanvas wideImage{4000, 100};
  platform::RecordingCanvas wideTop{4030, 13};
  PlanView wide;
  PlanViewRenderer wr{p, wide, wideImage};
  wr.SetRulers(&wideTop, nullptr);
  struct Case {
    double pixelsPerStep;
    long long every;
  };
  for (const Case& c : {Case{25, 2}, Case{60, 1}, Case{3, 16}}) {
    wideTop.ClearOps();
    p.ViewState.ViewScale = 0.5;
    p.Design.MeshWidthJ = 0.5 * c.pixelsPerStep;  // exactly c.pixelsPerStep pixels per J step
    wide.ViewCentreX = 0;
    wide.ViewCentreY = 0;
    wr.RedrawPlanView();
    const auto texts = wideTop.Texts();
    ASSERT_GE(texts.size(), 3u) << c.pixelsPerStep;
    for (std::size_t k = 1; k < texts.size(); ++k)
      EXPECT_EQ(std::stoll(texts[k]) - std::stoll(texts[k - 1]), c.every) << c.pixelsPerStep;
  }
}

// Block lines every third I from block-range start 2 (negative differences
// included) and every fifth J from 0, two pixels wide.
TEST_F(RendererFixture, BlockGridLinesFollowPitchAndRangeStart) {
  p.Design.BlockPitchI = 3;
  p.Design.BlockRange[0] = 2;
  p.Design.BlockPitchJ = 5;
  p.ViewState.ShowBlockGrid = 1;
  r.RedrawPlanView();
  const auto wide = Lines(PenStyle::Solid, 2);
  EXPECT_EQ(HorizontalAt(wide), (std::vector<int>{80, 50, 20}));  // I = -1, 2, 5
  EXPECT_EQ(VerticalAt(wide), (std::vector<int>{50, 100, 150}));  // J = 0, 5, 10
}

TEST_F(RendererFixture, OnePointFormulaShiftsMeshLinesHalfAStep) {
  p.ViewState.ShowMeshGrid = 1;
  r.RedrawPlanView();
  EXPECT_EQ(HorizontalAt(Lines(PenStyle::Solid, 1)).front(), 90);  // I = -2 on the grid points
  image.ClearOps();
  p.Calc.VolumeFormula = 1;
  r.RedrawPlanView();
  std::vector<int> ys;
  for (int i = -3; i <= 6; ++i) ys.push_back(65 - 10 * i);  // I + 0.5
  EXPECT_EQ(HorizontalAt(Lines(PenStyle::Solid, 1)), ys);
}

// Zero mesh widths and block pitches (a damaged or hand-made file) draw no
// grid and no rulers instead of dividing by zero.
TEST_F(RendererFixture, UnusableConditionsDrawNoGrid) {
  p.Design.MeshWidthI = 0.0;
  p.Design.BlockPitchI = 0;
  p.ViewState.ShowGridPointGrid = 1;
  p.ViewState.ShowBlockGrid = 1;
  p.ViewState.LayerFlags[kLayerGridPoints] = 1;
  AddGridPoint(1, 1);
  EXPECT_EQ(r.RedrawPlanView(), 0);
  EXPECT_TRUE(Ops(Kind::Line).empty());
  EXPECT_TRUE(left.Texts().empty());
  p.Design.MeshWidthI = 10.0;
  image.ClearOps();
  r.RedrawPlanView();
  EXPECT_FALSE(Lines(PenStyle::Dot, 1).empty());
  EXPECT_TRUE(Lines(PenStyle::Solid, 2).empty());  // no block lines while the pitch is 0
}

// Grid numbers far apart do not make the grid layer walk the empty cells.
TEST_F(RendererFixture, SparseGridPointsDrawOnlyTheVisibleOnes) {
  AddGridPoint(-100000, 0);
  AddGridPoint(0, 0);
  AddGridPoint(100000, 1000000);
  p.ViewState.LayerFlags[kLayerGridPoints] = 1;
  r.RedrawPlanView();
  std::size_t cyan = 0;
  for (const CanvasOp& op : Ops(Kind::Rectangle)) cyan += op.brush.color == kCyan;
  EXPECT_EQ(cyan, 1u);
}

TEST_F(RendererFixture, MarkersAndLabelsAreDrawnOnlyNearTheCanvas) {
  // px = 50 + X: X = -52 gives px = -2 (not drawn), -51 gives -1 (drawn).
  r.DrawSquareMarker(-52.0, 20.0, 0x0000FF, 0);
  EXPECT_TRUE(Ops(Kind::Rectangle).empty());
  r.DrawSquareMarker(-51.0, 20.0, 0x0000FF, 0);
  ASSERT_EQ(Ops(Kind::Rectangle).size(), 1u);
  EXPECT_EQ(Ops(Kind::Rectangle)[0].points, (std::vector<Point>{{-2, 49}, {0, 51}}));
  // "S7" starts n x h / 4 = 5 pixels left of its point: at px 4 it would start at -1.
  r.DrawPointNumber(7, -46.0, 20.0, 0xFF00FF, kObstacleLabel);
  EXPECT_TRUE(image.Texts().empty());
  r.DrawPointNumber(7, -45.0, 20.0, 0xFF00FF, kObstacleLabel);
  ASSERT_EQ(image.Texts(), (std::vector<std::string>{"S7"}));
  EXPECT_EQ(Ops(Kind::TextOut)[0].points[0], (Point{0, 37}));
  EXPECT_EQ(Ops(Kind::TextOut)[0].brush.color, 0x000000);
  EXPECT_EQ(PointLabelText(7, kPlainLabel), "7");
  EXPECT_EQ(PointLabelText(12, kDetourLabel), "U12");
  EXPECT_EQ(PointLabelText(3, kSectionBoundaryLabel), "K3");
  EXPECT_EQ(PointLabelText(4, kPlanBoundaryLabel), "P4");
}

TEST_F(RendererFixture, OverlaysDrawPointsLabelsAndLines) {
  p.ViewState.ShowObstacleLines = 1;
  p.ViewState.ShowPointNumbers = 1;
  p.ObstaclePoints.Status[0] = 7, p.ObstaclePoints.X[0] = 0.0, p.ObstaclePoints.Y[0] = 0.0;
  p.ObstaclePoints.Status[1] = 8, p.ObstaclePoints.X[1] = 30.0, p.ObstaclePoints.Y[1] = 20.0;
  p.ObstacleLines.Status[0] = 1, p.ObstacleLines.Start[0] = 0, p.ObstacleLines.End[0] = 1;
  p.ObstacleLines.Status[1] = 2, p.ObstacleLines.Start[1] = 0, p.ObstacleLines.End[1] = 5000;  // damaged: skipped
  r.RedrawPlanView();
  EXPECT_EQ(image.Texts(), (std::vector<std::string>{"S7", "S8"}));
  const auto dotted = Lines(PenStyle::Dot, 1);
  ASSERT_EQ(dotted.size(), 1u);
  EXPECT_EQ(dotted[0].pen.color, 0xFF00FF);
  EXPECT_EQ(dotted[0].brush.style, platform::BrushStyle::Clear);
  EXPECT_EQ(dotted[0].points, (std::vector<Point>{{50, 70}, {80, 50}}));
}

// A frame's edges fall on mesh boundaries: 10 x 10 meshes picked at I = 3.4
// centre on 3.0 (edges -2 and 8), or on 3.5 under the one-point formula
// (edges -1.5 and 8.5); 5 x 5 meshes centre on 3.5 (edges 1 and 6).
TEST_F(RendererFixture, FramesSnapToTheGrid) {
  struct Case {
    int32_t meshes, formula;
    double lowI, highI;
  };
  for (const Case& c : {Case{10, 2, -2.0, 8.0}, Case{10, 1, -1.5, 8.5}, Case{5, 2, 1.0, 6.0}}) {
    image.ClearOps();
    p.Drawing.FrameMeshesI = c.meshes;
    p.Drawing.FrameMeshesJ = c.meshes;
    p.Calc.VolumeFormula = c.formula;
    r.DrawFrameRect(4, 0.0, 34.0, kFrameNormal);  // I = 3.4, J = 0
    const auto polylines = Ops(Kind::Polyline);
    ASSERT_EQ(polylines.size(), 1u);
    const auto& pts = polylines[0].points;
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_EQ(pts.front(), pts.back());
    int32_t px, py;
    ModelToPixel(p, v, c.lowI, 0.0, px, py, 0);
    EXPECT_EQ(pts[0].y, py) << c.meshes << "/" << c.formula;
    ModelToPixel(p, v, c.highI, 0.0, px, py, 0);
    EXPECT_EQ(pts[1].y, py) << c.meshes << "/" << c.formula;
    EXPECT_EQ(polylines[0].pen.width, 3);
    EXPECT_EQ(polylines[0].pen.color, 0x800080);
    EXPECT_EQ(image.Texts(), (std::vector<std::string>{"4"}));
  }
}

TEST(PlanViewRendererRaster, AFramePreviewDrawnTwiceLeavesThePicture) {
  Project p;
  p.Design.MeshWidthI = 10.0, p.Design.MeshWidthJ = 10.0;
  p.Design.GridAxes = kAxesMath, p.Design.CoordAxes = kAxesMath;
  p.Drawing.FrameMeshesI = 4, p.Drawing.FrameMeshesJ = 6;
  p.ViewState.ViewScale = 0.5;
  PlanView v;
  platform::RasterCanvas image(300, 200);
  PlanViewRenderer r(p, v, image);
  r.RedrawPlanView();
  const auto before = image.Snapshot();
  r.DrawFrameRect(3, 12.0, 7.0, kFramePlacing);
  EXPECT_NE(image.Snapshot(), before);
  r.DrawFrameRect(3, 12.0, 7.0, kFramePlacingErase);
  EXPECT_EQ(image.Snapshot(), before);
}

TEST_F(RendererFixture, CarryBlocksFollowTheSectionShown) {
  p.CarryInCount = 2;
  p.CarryInTable[0].BlockNumber = 1, p.CarryInTable[0].Section = 2, p.CarryInTable[0].X = 10.0;
  p.CarryInTable[1].BlockNumber = 2, p.CarryInTable[1].Section = 0, p.CarryInTable[1].X = 20.0;
  // No section registered: a block carrying a section number is silver.
  r.DrawCarryBlocks(0);
  auto lines = Ops(Kind::Line);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].pen.color, 0xC0C0C0);
  EXPECT_EQ(lines[2].pen.color, 0x0000FF);

  p.SectionCount = 2;
  p.SectionTable[0].SectionNumber = 1;
  p.SectionTable[1].SectionNumber = 2;
  image.ClearOps();
  p.ViewState.DisplaySection = 3;  // not a registered section
  EXPECT_EQ(r.DrawCarryBlocks(0), -1);
  EXPECT_TRUE(image.ops().empty());
  p.ViewState.DisplaySection = 0;  // 全体: every block in its own colour
  EXPECT_EQ(r.DrawCarryBlocks(0), 0);
  for (const CanvasOp& op : Ops(Kind::Line)) EXPECT_EQ(op.pen.color, 0x0000FF);
  image.ClearOps();
  p.ViewState.DisplaySection = 2;
  r.DrawCarryBlocks(0);
  lines = Ops(Kind::Line);
  EXPECT_EQ(lines[0].pen.color, 0x0000FF);
  EXPECT_EQ(lines[2].pen.color, 0xC0C0C0);
}

TEST(PlanViewRendererPasses, RepeatedSectionNumbersGiveOnePass) {
  Project p;
  EXPECT_EQ(LayerSectionPasses(p), (std::vector<int32_t>{0}));
  p.SectionCount = 4;
  p.SectionTable[0].SectionNumber = 2;
  p.SectionTable[1].SectionNumber = 1;
  p.SectionTable[2].SectionNumber = 2;
  p.SectionTable[3].SectionNumber = 0;
  EXPECT_EQ(LayerSectionPasses(p), (std::vector<int32_t>{2, 1}));
}

struct LayerFixture : RendererFixture {
  int32_t AddMesh(int32_t i, int32_t j, int32_t section, double cut, double fill) {
    MeshRecord m;
    m.I = i, m.J = j, m.Section = section;
    m.CutTotal = cut, m.FillTotal = fill;
    m.Xc = 10.0 * j + 2, m.Yc = 10.0 * i + 2;
    m.Xb = 10.0 * j + 8, m.Yb = 10.0 * i + 8;
    EXPECT_EQ(PutMesh(p, m), 1);
    const int32_t slot = p.MeshCount - 1;
    p.MeshAfterHaulTable[static_cast<std::size_t>(slot)] = m;
    return slot;
  }
  std::vector<CanvasOp> Dots(platform::TColor colour) const {
    std::vector<CanvasOp> out;
    for (const CanvasOp& op : image.OpsOf(Kind::Ellipse))
      if (op.brush.color == colour) out.push_back(op);
    return out;
  }
};

// A volume above 1e-7 gets a dot; exactly 1e-7 does not.
TEST_F(LayerFixture, MeshDotsNeedAVolumeAboveTheThreshold) {
  AddMesh(0, 0, 0, 1e-7, 0.0);
  AddMesh(0, 1, 0, 1.1e-7, 5.0);
  p.ViewState.LayerFlags[kLayerMeshesBefore] = 1;
  r.RedrawPlanView();
  ASSERT_EQ(Dots(0x0000FF).size(), 1u);
  EXPECT_EQ(Dots(0x0000FF)[0].points, (std::vector<Point>{{60, 66}, {64, 70}}));  // (12, 2) -> (62, 68)
  EXPECT_EQ(Dots(0x00FF00).size(), 1u);
}

// Equal cut and fill: the cell-square form shows lime, the haul layer nothing.
TEST_F(LayerFixture, EqualCutAndFill) {
  AddMesh(0, 0, 0, 3.0, 3.0);
  p.ViewState.LayerFlags[kLayerMeshesBefore] = 2;
  r.RedrawPlanView();
  const auto cells = Ops(Kind::Rectangle);
  ASSERT_GE(cells.size(), 2u);
  EXPECT_EQ(cells[0].brush.color, 0x00FF00);
  EXPECT_EQ(cells[0].points[0], (Point{53, 63}));  // centre (I + 0.5, J + 0.5) -> (55, 65)

  image.ClearOps();
  p.ViewState.LayerFlags[kLayerMeshesBefore] = 0;
  p.ViewState.LayerFlags[kLayerMeshInnerHaul] = 1;
  p.MeshInnerHaulCount = 1;
  r.RedrawPlanView();
  EXPECT_TRUE(Ops(Kind::Ellipse).empty());
}

// With two sections shown together, each section's arrows are drawn once
// and in cyan, even when a later slot repeats a section number.
TEST_F(LayerFixture, MeshHaulArrowsOfEverySectionAreCyan) {
  p.SectionCount = 3;
  p.SectionTable[0].SectionNumber = 1;
  p.SectionTable[1].SectionNumber = 2;
  p.SectionTable[2].SectionNumber = 1;
  p.MeshInnerHaulCount = 2;
  for (int k = 0; k < 2; ++k) {
    MeshInnerHaulRecord& h = p.MeshInnerHaulTable[static_cast<std::size_t>(k)];
    h.Section = k + 1;
    h.Xc = 0.0 + 30 * k, h.Yc = 0.0;
    h.Xb = 20.0 + 30 * k, h.Yb = 0.0;
  }
  AddMesh(0, 0, 1, 2.0, 0.0);
  p.ViewState.LayerFlags[kLayerMeshInnerHaul] = 1;
  r.RedrawPlanView();
  std::size_t shafts = 0;
  for (const CanvasOp& op : Ops(Kind::Line)) {
    if (op.pen.style != PenStyle::Solid || op.pen.width != 1 || op.pen.color == 0x808080) continue;
    EXPECT_EQ(op.pen.color, kCyan);
    shafts += op.points[0].y == op.points[1].y;
  }
  EXPECT_EQ(shafts, 2u);
  EXPECT_EQ(Dots(0x0000FF).size(), 1u);
}

// A route leg with both ends off the canvas is skipped, yet the next leg
// starts at its end; damaged route entries are passed over; a last leg of
// 4 pixels or less gets no head.
TEST_F(LayerFixture, RoutedHaulsThroughDetourPoints) {
  p.DetourPoints.Status[0] = 1, p.DetourPoints.X[0] = -500.0, p.DetourPoints.Y[0] = 0.0;  // off canvas
  p.DetourPoints.Status[1] = 2, p.DetourPoints.X[1] = -400.0, p.DetourPoints.Y[1] = 10.0;  // off canvas
  p.DetourPoints.Status[2] = 3, p.DetourPoints.X[2] = 10.0, p.DetourPoints.Y[2] = 10.0;
  p.AutoHaulCount = 1;
  AutoHaulRecord& h = p.AutoHaulTable[0];
  h.SourceKind = 0, h.SinkKind = 0;
  h.SourceX = 0.0, h.SourceY = 0.0;
  h.SinkX = 13.0, h.SinkY = 10.0;  // 3 px from the last detour point
  h.DetourCount = 1000;            // damaged: read as 120 entries
  h.Detour[0] = 0, h.Detour[1] = 1, h.Detour[2] = 500, h.Detour[3] = -3, h.Detour[4] = 2;
  for (int k = 5; k < kHaulRouteSlots; ++k) h.Detour[k] = 119;  // a free slot
  p.ViewState.LayerFlags[kLayerAutoHaul] = 1;
  r.RedrawPlanView();
  std::vector<std::vector<Point>> legs;
  for (const CanvasOp& op : Ops(Kind::Line))
    if (op.pen.color == kCyan) legs.push_back(op.points);
  const std::vector<std::vector<Point>> expected{
      {{50, 70}, {-450, 70}},   // source -> detour 1 (the source is visible)
      {{-350, 60}, {60, 60}},   // detour 2 -> detour 3 (detour 1 -> 2 skipped)
      {{60, 60}, {63, 60}}};    // last leg, no head
  EXPECT_EQ(legs, expected);
}

TEST_F(LayerFixture, ManualHaulsOfTheGroupShown) {
  p.ManualHaulCount = 2;
  for (int k = 0; k < 2; ++k) {
    ManualHaulRecord& h = p.ManualHaulTable[static_cast<std::size_t>(k)];
    h.Group = k + 1;
    h.SourceIndex = 0;
    h.SinkIndex = 0;
    h.SourceX = 0.0, h.SourceY = 10.0 * k;
    h.SinkX = 50.0, h.SinkY = 10.0 * k;
  }
  p.ViewState.LayerFlags[kLayerManualHaul] = 1;
  p.ViewState.DisplayHaulGroup = 2;
  r.RedrawPlanView();
  std::vector<int> rows;
  for (const CanvasOp& op : Ops(Kind::Line))
    if (op.pen.color == kCyan && op.points[0].y == op.points[1].y && op.points[0].x == 50) rows.push_back(op.points[0].y);
  EXPECT_EQ(rows, (std::vector<int>{60}));  // group 2 only
}

// The remaining carry-in volume counts from exactly 1e-7 in the haul layers.
TEST_F(LayerFixture, CarryMarkersInTheHaulLayers) {
  p.CarryInCount = 2;
  p.CarryInTable[0].BlockNumber = 1, p.CarryInTable[1].BlockNumber = 2;
  p.CarryInRemainingTable[0] = p.CarryInTable[0];
  p.CarryInRemainingTable[1] = p.CarryInTable[1];
  p.CarryInRemainingTable[0].Volume = 1e-7;
  p.CarryInRemainingTable[1].Volume = 0.5e-7;
  p.ViewState.LayerFlags[kLayerAutoHaul] = 1;
  r.RedrawPlanView();
  EXPECT_EQ(image.Texts(), (std::vector<std::string>{"1"}));
}


// ---- One manual haul highlighted, erased and drawn again ---------------------

// Block 7 with cut left and block 8 with fill left, carry-in 4 with volume
// left, carry-out 5 with none, accumulation 6, detour point U12 at (20, 0):
// the haul runs from (0, 0) through U12 to (40, 0), i.e. pixels
// (50, 70) -> (70, 70) -> (90, 70).
struct HaulRecordFixture : LayerFixture {
  void SetUp() override {
    LayerFixture::SetUp();
    p.ViewState.ShowPointNumbers = 1;
    p.BlockCount = 2;
    p.BlockRemainingTable[0].BlockNumber = 7, p.BlockRemainingTable[0].CutTotal = 5.0;
    p.BlockRemainingTable[1].BlockNumber = 8, p.BlockRemainingTable[1].FillTotal = 3.0;
    p.CarryInCount = p.CarryOutCount = p.AccumulationCount = 1;
    p.CarryInRemainingTable[0].BlockNumber = 4, p.CarryInRemainingTable[0].Volume = 2.0;
    p.CarryOutRemainingTable[0].BlockNumber = 5, p.CarryOutRemainingTable[0].Volume = 0.5e-7;
    p.AccumulationRemainingTable[0].BlockNumber = 6;
    p.DetourPoints.Status[3] = 12, p.DetourPoints.X[3] = 20.0, p.DetourPoints.Y[3] = 0.0;
    p.ManualHaulCount = 1;
    ManualHaulRecord& h = p.ManualHaulTable[0];
    h.SourceX = 0.0, h.SourceY = 0.0, h.SinkX = 40.0, h.SinkY = 0.0;
    h.DetourCount = 1, h.Detour[0] = 3;
    editor.SelectedIndex = 0;
  }
  // What was drawn, in order: dots, squares, lines and texts with their colours.
  std::vector<std::string> Picture() const {
    std::vector<std::string> out;
    for (const CanvasOp& op : image.ops()) {
      const auto& q = op.points;
      switch (op.kind) {
        case Kind::Ellipse: out.push_back(Fmt("dot %d,%d %06X", q[0].x + 2, q[0].y + 2, op.brush.color)); break;
        case Kind::Rectangle: out.push_back(Fmt("square %d,%d %06X", q[0].x + 1, q[0].y + 1, op.brush.color)); break;
        case Kind::Line:
          out.push_back(Fmt("line %d,%d-%d,%d %06X", q[0].x, q[0].y, q[1].x, q[1].y, op.pen.color));
          break;
        case Kind::TextOut:
          out.push_back(Fmt("text %s at %d,%d %06X", op.text.c_str(), q[0].x, q[0].y, op.font.color));
          break;
        default: break;
      }
    }
    return out;
  }
  static std::string Fmt(const char* f, auto... a) {
    char b[96];
    std::snprintf(b, sizeof b, f, a...);
    return b;
  }
  static std::vector<std::string> Cross(int x, int y, platform::TColor c, const char* number) {
    std::vector<std::string> v{Fmt("line %d,%d-%d,%d %06X", x - 2, y - 2, x + 2, y + 2, c),
                               Fmt("line %d,%d-%d,%d %06X", x - 2, y + 2, x + 2, y - 2, c)};
    if (number) v.push_back(Fmt("text %s at %d,%d %06X", number, x - 5 * static_cast<int>(std::strlen(number)) / 2, y - 13, c));
    return v;
  }
  static std::vector<std::string> Dot(int x, int y, platform::TColor c, const char* number) {
    std::vector<std::string> v{Fmt("dot %d,%d %06X", x, y, c)};
    if (number) v.push_back(Fmt("text %s at %d,%d %06X", number, x, y - 12, c));
    return v;
  }
};

TEST_F(HaulRecordFixture, ModesAndEndKinds) {
  constexpr platform::TColor Y = 0x00FFFF, K = 0x000000, C = 0xFFFF00, W = 0xFFFFFF, R = 0x0000FF, L = 0x00FF00;
  using Marks = std::vector<std::string>;
  struct Case {
    const char* name;
    int32_t mode, sourceKind, sourceIndex, sinkKind, sinkIndex;
    Marks source, sink;
    platform::TColor line, detour;
  } cases[] = {
      {"blocks, normal", 2, 0, 0, 0, 1, Dot(50, 70, R, "7"), Dot(90, 70, L, "8"), C, W},
      {"blocks, erase", 1, 0, 0, 0, 1, Dot(50, 70, R, "7"), Dot(90, 70, L, "8"), K, W},
      {"blocks, highlight", 0, 0, 0, 0, 1, Dot(50, 70, Y, "7"), Dot(90, 70, Y, "8"), Y, Y},
      {"carry blocks, normal", 2, 1, 0, 2, 0, Cross(50, 70, R, "4"), Cross(90, 70, K, "5"), C, W},
      {"carry blocks, highlight", 0, 1, 0, 2, 0, Cross(50, 70, Y, "4"), Cross(90, 70, Y, "5"), Y, Y},
      {"accumulation blocks, erase", 1, 3, 0, 3, 0, Cross(50, 70, W, "6"), Cross(90, 70, W, "6"), K, W},
      {"stale block source", 2, 0, 2, 0, 1, Dot(50, 70, K, nullptr), Dot(90, 70, L, "8"), C, W},
      {"stale carry-in source, highlight", 0, 1, 1, 0, 1, Cross(50, 70, Y, nullptr), Dot(90, 70, Y, "8"), Y, Y},
      {"stale accumulation sink", 2, 0, 0, 3, 40000, Dot(50, 70, R, "7"), Cross(90, 70, K, nullptr), C, W},
  };
  for (const Case& c : cases) {
    ManualHaulRecord& h = p.ManualHaulTable[0];
    h.SourceKind = c.sourceKind, h.SourceIndex = c.sourceIndex, h.SinkKind = c.sinkKind, h.SinkIndex = c.sinkIndex;
    image.ClearOps();
    EXPECT_EQ(r.DrawManualHaulRecord(c.mode), 0) << c.name;
    Marks expected = c.source;
    expected.push_back(Fmt("line 50,70-70,70 %06X", c.line));
    expected.push_back(Fmt("square 70,70 %06X", c.detour));
    expected.push_back(Fmt("text U12 at 63,57 %06X", c.detour));
    expected.push_back(Fmt("line 70,70-90,70 %06X", c.line));
    expected.insert(expected.end(), c.sink.begin(), c.sink.end());
    expected.push_back(Fmt("line 84,73-90,70 %06X", c.line));
    expected.push_back(Fmt("line 84,67-90,70 %06X", c.line));
    EXPECT_EQ(Picture(), expected) << c.name;
  }
}

// A stale detour slot, a damaged route count, an unused slot are passed
// over before any read; a haul without a sink stops after its route; one
// without a source, or a selection outside the table, draws nothing.
TEST_F(HaulRecordFixture, DamagedRoutesAndMissingEnds) {
  ManualHaulRecord& h = p.ManualHaulTable[0];
  h.SourceKind = 0, h.SourceIndex = 0, h.SinkKind = 0, h.SinkIndex = 1;
  h.DetourCount = 100000;
  for (int k = 0; k < kHaulRouteSlots; ++k) h.Detour[k] = 119;  // free
  h.Detour[0] = 500, h.Detour[1] = -7, h.Detour[2] = 3, h.Detour[3] = 120;
  EXPECT_EQ(r.DrawManualHaulRecord(kHaulNormal), 0);
  std::vector<std::string> legs;
  for (const std::string& m : Picture())
    if (m.rfind("line", 0) == 0) legs.push_back(m);
  EXPECT_EQ(legs, (std::vector<std::string>{"line 50,70-70,70 FFFF00", "line 70,70-90,70 FFFF00",
                                            "line 84,73-90,70 FFFF00", "line 84,67-90,70 FFFF00"}));

  image.ClearOps();
  h.SinkIndex = -1;
  EXPECT_EQ(r.DrawManualHaulRecord(kHaulNormal), -1);
  const auto noSink = Picture();
  ASSERT_FALSE(noSink.empty());
  EXPECT_EQ(noSink.back(), "text U12 at 63,57 FFFFFF");

  // Last leg off the canvas at both ends: -1 after the source.
  image.ClearOps();
  h.SinkIndex = 1;
  p.DetourPoints.X[3] = -900.0;
  h.SinkX = -800.0;
  EXPECT_EQ(r.DrawManualHaulRecord(kHaulNormal), -1);
  // The source with its label, the first leg (its source end is visible)
  // and the detour point's mark.
  EXPECT_EQ(Picture().size(), 5u);

  for (int32_t selected : {-1, 1, 5}) {
    image.ClearOps();
    editor.SelectedIndex = selected;
    EXPECT_EQ(r.DrawManualHaulRecord(kHaulHighlight), -1);
    EXPECT_TRUE(image.ops().empty());
  }
  editor.SelectedIndex = 0;
  h.SourceIndex = -1;
  EXPECT_EQ(r.DrawManualHaulRecord(kHaulHighlight), -1);
  EXPECT_TRUE(image.ops().empty());
}

}  // namespace
}  // namespace brasko
