// Contour labels: the plane operations that place them, the rotated text they
// are written in, and the label step of the full and the one-level drawing,
// with labels kept or dropped as their level comes and goes.
#include <gtest/gtest.h>

#include <cmath>

#include "support/ContourTestSupport.h"
#include "brasko/app/ContourLabels.h"
#include "brasko/app/Contours.h"
#include "brasko/app/RotatedText.h"
#include "platform/core/Cp932.h"
#include "platform/core/RecordingCanvas.h"
#include "platform/core/Screen.h"

namespace brasko {
namespace {

using namespace contour_test;
using platform::CanvasOp;

// ---- Plane operations --------------------------------------------------------------

TEST(PlaceContourLabel, AnglesAndStartPoints) {
  struct Case {
    double x1, y1, x2, y2;
    int n;
    double w, off;
    double x, y, angle;
  };
  const Case cases[] = {
      // Lower left to upper right on the screen: a positive angle.
      {0, 100, 100, 0, 0, 0, 0, 50, 50, 45},
      // Straight up and straight down the screen.
      {0, 100, 0, 0, 0, 0, 0, 0, 50, 90},
      {0, 0, 0, 100, 0, 0, 0, 0, 50, -90},
      // A chord shorter than 0.001 in both directions has angle 0.
      {5, 5, 5.0005, 5.0005, 0, 0, 0, 5.00035355, 5, 0},
      // A text longer than its chord starts left of P1, still centred.
      {0, 0, 10, 0, 4, 5, 0, -5, 0, 0},
      // off lifts the start at right angles to the left of P1 -> P2 (up the screen).
      {0, 0, 10, 0, 2, 2, 3, 3, -3, 0},
  };
  for (const Case& c : cases) {
    double x = 0, y = 0, angle = 0;
    EXPECT_EQ(PlaceContourLabel(c.x1, c.y1, c.x2, c.y2, c.n, c.w, c.off, x, y, angle), 0);
    EXPECT_NEAR(x, c.x, 1e-6) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    EXPECT_NEAR(y, c.y, 1e-6);
    EXPECT_NEAR(angle, c.angle, 1e-9);
  }
}

TEST(PointLineDistance, SignedAndDegenerate) {
  // With A right of B on the screen, points above the chord are positive.
  EXPECT_DOUBLE_EQ(PointLineDistance(10, 0, 0, 0, 5, -1), 1.0);
  EXPECT_DOUBLE_EQ(PointLineDistance(10, 0, 0, 0, 5, 2), -2.0);
  EXPECT_DOUBLE_EQ(PointLineDistance(3, 4, 3, 4, 0, 0), 5.0);
}

TEST(ContourLabelText, WholeOrOneDecimalByTheIndexInterval) {
  EXPECT_EQ(ContourLabelText(125.0, 5.0), "125");
  EXPECT_EQ(ContourLabelText(122.5, 2.5), "122.5");
  EXPECT_EQ(ContourLabelText(125.0, 2.5), "125.0");
  EXPECT_EQ(ContourLabelText(-10.0, 10.0), "-10");
  EXPECT_EQ(ContourLabelText(3.0, 0.5), "3.0");
  EXPECT_EQ(ContourLabelText(3.0, NAN), "3.0");
}

// ---- Rotated text ----------------------------------------------------------------------

TEST(RotatedText, CharacterCellsAlongTheAngle) {
  const std::string text = platform::ToCp932("1２3");  // one byte, two bytes, one byte
  // At 0 degrees: half a pitch for "1", a whole pitch for "２"; each cell's
  // top-left corner is one height above the running lower-left corner.
  std::vector<RotatedGlyph> g = LayoutRotatedText(100, 200, 20, 20, text, 0);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ((std::pair{g[0].x, g[0].y}), (std::pair{100, 180}));
  EXPECT_EQ((std::pair{g[1].x, g[1].y}), (std::pair{110, 180}));
  EXPECT_EQ((std::pair{g[2].x, g[2].y}), (std::pair{130, 180}));
  EXPECT_EQ(g[1].cp932, platform::ToCp932("２"));
  // At 90 degrees the text runs up the screen and "up" points left.
  g = LayoutRotatedText(100, 200, 20, 20, text, 90);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ((std::pair{g[0].x, g[0].y}), (std::pair{80, 200}));
  EXPECT_EQ((std::pair{g[1].x, g[1].y}), (std::pair{80, 190}));
  EXPECT_EQ((std::pair{g[2].x, g[2].y}), (std::pair{80, 170}));
  // A lead byte at the end is one character; values that are not numbers or
  // far too large draw nothing.
  EXPECT_EQ(LayoutRotatedText(0, 0, 10, 10, std::string("1\x82", 2), 0).size(), 2u);
  EXPECT_TRUE(LayoutRotatedText(NAN, 0, 10, 10, "1", 0).empty());
  EXPECT_TRUE(LayoutRotatedText(0, 0, 10, 10, "1", INFINITY).empty());
  EXPECT_TRUE(LayoutRotatedText(0, 0, 1e9, 1e9, "1", 0).empty());
}

TEST(RotatedText, DrawsEachCharacterInTheLabelFont) {
  platform::RecordingCanvas canvas;
  const std::string text = platform::ToCp932("1２");
  EXPECT_EQ(DrawRotatedText(canvas, 100, 200, 20.7, 20.7, text, 45.9, kRotatedTextYellow), 3);
  const std::vector<CanvasOp> ops = canvas.OpsOf(CanvasOp::Kind::TextOut);
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].text, "1");
  EXPECT_EQ(ops[1].text, "２");
  EXPECT_EQ(ops[0].font.name, "ＭＳ ゴシック");
  EXPECT_EQ(ops[0].font.height, 20);
  EXPECT_EQ(ops[0].font.angle, 450);  // whole degrees, in tenths
  EXPECT_EQ(ops[0].font.color, platform::RGBColor(255, 255, 0));
  EXPECT_EQ(ops[0].brush.style, platform::BrushStyle::Clear);
  canvas.ClearOps();
  DrawRotatedText(canvas, 0, 50, 10, 10, "5", -30.5, kRotatedTextWhite);
  EXPECT_EQ(canvas.ops()[0].font.angle, -300);
  EXPECT_EQ(canvas.ops()[0].font.color, platform::clWhite);
  canvas.ClearOps();
  DrawRotatedText(canvas, 0, 50, 10, 10, "5", 0, 7);
  EXPECT_EQ(canvas.ops()[0].font.color, platform::clBlack);
}

// ---- The label step ------------------------------------------------------------------------

// Heights rise by 1 per column from 100.5 (index interval 5): the index
// level 105 runs up the screen through the cells of column J = 4.
class LabelStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousPpi = platform::SetScreenPixelsPerInch(96);
    FillGrid(p, 9, 9, [](int, int j) { return 100.5 + j; });
    p.ContourSettings[0] = ContourSettings{10.0, 1.0, 5.0, 0, 0};  // 10 mm: 10.8 px at 1 m per pixel
    view = CentredView(p, 400, 400, 9, 9);
  }
  void TearDown() override { platform::SetScreenPixelsPerInch(previousPpi); }

  std::vector<CanvasOp> Texts() const { return canvas.OpsOf(CanvasOp::Kind::TextOut); }

  int previousPpi = 96;
  Project p;
  ContourViewport view;
  platform::RecordingCanvas canvas{400, 400};
};

TEST_F(LabelStepTest, DrawsValidLabelsAndMarksThemShown) {
  p.PlanContourLabels = {
      {105.0, 3, 4, 0},              // on the index contour, crossing the cell once
      {103.0, 3, 2, 1},              // 103 is no index level
      {105.0, 3, 6, 1},              // the contour does not pass this cell
      {kFreeContourLevel, 3, 4, 1},  // a free slot
      {105.004, 6, 4, 0},            // within 0.01 of the level
  };
  ASSERT_EQ(DrawContoursOnView(canvas, p, view), 0);
  EXPECT_EQ(p.PlanContourLabels[0].Shown, 1);
  EXPECT_EQ(p.PlanContourLabels[1].Shown, 0);
  EXPECT_EQ(p.PlanContourLabels[2].Shown, 0);
  EXPECT_EQ(p.PlanContourLabels[3].Shown, 0);
  EXPECT_EQ(p.PlanContourLabels[4].Shown, 1);

  const std::vector<CanvasOp> texts = Texts();
  ASSERT_EQ(texts.size(), 6u);  // "1", "0", "5" twice
  EXPECT_EQ(texts[0].text + texts[1].text + texts[2].text, "105");
  // The contour runs up the screen; the left end of the chord is the lower
  // crossing (first in the table), so the text reads upward, at 90 degrees.
  EXPECT_EQ(texts[0].font.angle, 900);
  EXPECT_EQ(texts[0].font.height, 10);
  EXPECT_EQ(texts[0].font.color, platform::clWhite);
  // Centred along the chord of cell (3, 4): its side crossings lie at rows 3
  // and 4, 10 pixels apart; three digits of 5.4 px leave a = (10 - 16.2) / 2.
  int bottomX = 0, bottomY = 0;
  view.ModelToPixel(10.0 * 4.4999, 30.0, bottomX, bottomY);
  const double size = 96 * 10.0 / 25.4 / 1.0 / 3.5;
  const double a = (10.0 - 3 * size * 0.5) * 0.5;
  // Start: a up the screen from the lower crossing, 0.2 size to its left;
  // the first cell's top-left corner lies one size further left.
  EXPECT_EQ(texts[0].points[0].x, int(bottomX - 0.2 * size - size));
  EXPECT_EQ(texts[0].points[0].y, int(bottomY - a));
}

TEST_F(LabelStepTest, SmallTextBecomesABoxAndLabelsOutOfViewStayHidden) {
  p.ContourSettings[0].TextSize = 3.0;  // 3.2 px
  p.PlanContourLabels = {{105.0, 3, 4, 0}};
  ASSERT_EQ(DrawContoursOnView(canvas, p, view), 0);
  EXPECT_TRUE(Texts().empty());
  std::vector<CanvasOp> boxes;
  for (const CanvasOp& op : canvas.OpsOf(CanvasOp::Kind::Rectangle))
    if (op.pen.color == platform::clWhite) boxes.push_back(op);
  ASSERT_EQ(boxes.size(), 1u);
  int x1, y1, x2, y2;
  view.GridToPixel(3.15, 4.15, x1, y1);
  view.GridToPixel(3.85, 4.85, x2, y2);
  EXPECT_EQ(boxes[0].points[0], (platform::Point{std::min(x1, x2), std::min(y1, y2)}));
  EXPECT_EQ(boxes[0].points[1], (platform::Point{std::max(x1, x2), std::max(y1, y2)}));
  EXPECT_EQ(boxes[0].brush.style, platform::BrushStyle::Clear);

  // Zoomed in on the lower rows the label's cell is outside the working
  // range: not drawn, Shown stays 0.
  double x = 0, y = 0;
  GridToModel(p.Design, 7.5, 4.5, x, y);
  p.ViewState.ViewScale = 1.0;
  const ContourViewport zoomed = ContourViewport::Of(p, 40, 40, x, y);
  canvas.ClearOps();
  ASSERT_EQ(DrawContoursOnView(canvas, p, zoomed), 0);
  EXPECT_EQ(p.PlanContourLabels[0].Shown, 0);
}

TEST_F(LabelStepTest, OneLevelRedrawHighlightsItsShownLabels) {
  p.PlanContourLabels = {{105.0, 3, 4, 0}, {105.0, 5, 4, 0}};
  ASSERT_EQ(DrawContoursOnView(canvas, p, view), 0);
  p.PlanContourLabels[1].Shown = 0;  // as if it had been out of view
  canvas.ClearOps();
  ASSERT_EQ(DrawContourLevel(canvas, p, view, 105.0, 1), 0);
  const std::vector<CanvasOp> lines = canvas.OpsOf(CanvasOp::Kind::Line);
  ASSERT_EQ(lines.size(), 24u);
  for (const CanvasOp& op : lines) EXPECT_EQ(op.pen.color, kHighlightColour);
  ASSERT_EQ(Texts().size(), 3u);
  for (const CanvasOp& op : Texts()) EXPECT_EQ(op.font.color, platform::RGBColor(255, 255, 0));
  // Drawn again normally: aqua (index interval above the interval), white labels.
  canvas.ClearOps();
  ASSERT_EQ(DrawContourLevel(canvas, p, view, 105.0, 0), 0);
  EXPECT_EQ(canvas.OpsOf(CanvasOp::Kind::Line)[0].pen.color, kIndexContourColour);
  EXPECT_EQ(Texts()[0].font.color, platform::clWhite);
  // A level without crossings, or the cut/fill map kind, draws nothing.
  EXPECT_EQ(DrawContourLevel(canvas, p, view, 150.0, 1), -1);
  p.ContourMapKind = kCutFillMap;
  EXPECT_EQ(DrawContourLevel(canvas, p, view, 105.0, 1), -1);
}

TEST_F(LabelStepTest, LabelsArePrunedOnlyWhenTheirLevelIsGone) {
  p.PlanContourLabels = {{105.0, 3, 4, 0}, {105.0, 2, 4, 0}};
  ASSERT_EQ(DrawContoursOnView(canvas, p, view), 0);
  PruneContourLabels(p);
  ASSERT_EQ(p.PlanContourLabels.size(), 2u);
  EXPECT_EQ(p.PlanContourLabels[0].Shown, 1);

  // The heights drop by 3: the contour 105 now runs three columns further
  // right and no longer crosses column 4.
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j) {
      GridPointRecord g;
      g.I = i, g.J = j, g.Value[0] = g.Value[1] = 97.5 + j;
      PutGridPoint(p, g);
    }
  canvas.ClearOps();
  ASSERT_EQ(DrawContoursOnView(canvas, p, view), 0);
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(p.PlanContourLabels[0].Shown, 0);
  PruneContourLabels(p);
  EXPECT_TRUE(p.PlanContourLabels.empty());
}

TEST_F(LabelStepTest, EveryLevelIsLabelledWhenTheIndexIntervalIsTheInterval) {
  p.ContourSettings[0].IndexInterval = 1.0;
  p.PlanContourLabels = {{103.0, 3, 2, 0}, {104.0, 3, 3, 0}};
  ASSERT_EQ(DrawContoursOnView(canvas, p, view), 0);
  EXPECT_EQ(p.PlanContourLabels[0].Shown, 1);
  EXPECT_EQ(p.PlanContourLabels[1].Shown, 1);
  for (const CanvasOp& op : canvas.OpsOf(CanvasOp::Kind::Line)) EXPECT_EQ(op.pen.color, kContourColour);
  // Drawn again after a highlight, a level keeps the teal of the full drawing,
  // also when the index interval gives no index level at all.
  for (double index : {1.0, 0.5}) {
    p.ContourSettings[0].IndexInterval = index;
    canvas.ClearOps();
    ASSERT_EQ(DrawContourLevel(canvas, p, view, 104.0, 0), 0);
    for (const CanvasOp& op : canvas.OpsOf(CanvasOp::Kind::Line)) EXPECT_EQ(op.pen.color, kContourColour) << index;
  }
}

TEST_F(LabelStepTest, ThePickDrawsOneLabelWhereTheContourCrossesTheCellOnce) {
  EXPECT_TRUE(CanLabelContourCell(p, 0, 105.0, 3, 4));
  EXPECT_FALSE(CanLabelContourCell(p, 0, 105.0, 3, 5));   // the contour misses it
  EXPECT_FALSE(CanLabelContourCell(p, 0, 105.0, 3, 20));  // outside the grid
  EXPECT_FALSE(CanLabelContourCell(p, 2, 105.0, 3, 4));   // not a contour map
  EXPECT_TRUE(DrawContourLabel(canvas, p, view, 0, 105.0, 3, 4, kRotatedTextYellow));
  ASSERT_EQ(Texts().size(), 3u);
  EXPECT_EQ(Texts()[0].font.color, platform::RGBColor(255, 255, 0));
  // Erased in black at the same place.
  const platform::Point placed = Texts()[0].points[0];
  canvas.ClearOps();
  EXPECT_TRUE(DrawContourLabel(canvas, p, view, 0, 105.0, 3, 4, 2));
  EXPECT_EQ(Texts()[0].points[0], placed);
  EXPECT_EQ(Texts()[0].font.color, platform::clBlack);
}

// ---- Settings that cannot draw ------------------------------------------------------------

TEST(ContourSettingsCheck, AnUnusableIntervalDrawsNothingAndSaysWhy) {
  Project p;
  FillGrid(p, 5, 5, [](int, int j) { return 100.5 + j; });
  const ContourViewport view = CentredView(p, 200, 200, 5, 5);
  for (double interval : {0.0, -1.0, double(NAN), double(INFINITY)}) {
    p.ContourSettings[0] = ContourSettings{3.0, interval, 5.0, 0, 0};
    p.PlanContourLabels = {{105.0, 1, 4, 1}};
    platform::RecordingCanvas canvas(200, 200);
    std::string why;
    EXPECT_EQ(DrawContoursOnView(canvas, p, view, &why), -1) << interval;
    EXPECT_TRUE(canvas.OpsOf(CanvasOp::Kind::Line).empty());
    EXPECT_TRUE(canvas.OpsOf(CanvasOp::Kind::Rectangle).empty());
    ASSERT_EQ(canvas.Texts().size(), 1u);
    EXPECT_EQ(canvas.Texts()[0], why);
    EXPECT_NE(why.find("ｺﾝﾀ間隔"), std::string::npos);
    EXPECT_EQ(p.PlanContourLabels[0].Shown, 1);  // labels untouched
  }
  // An index interval that gives no index level still draws the contours, all teal, unlabelled.
  for (double index : {0.0, 0.5, double(NAN), double(INFINITY)}) {
    p.ContourSettings[0] = ContourSettings{10.0, 1.0, index, 0, 0};
    platform::RecordingCanvas canvas(200, 200);
    EXPECT_EQ(DrawContoursOnView(canvas, p, view), 0) << index;
    EXPECT_FALSE(canvas.OpsOf(CanvasOp::Kind::Line).empty());
    for (const CanvasOp& op : canvas.OpsOf(CanvasOp::Kind::Line)) EXPECT_EQ(op.pen.color, kContourColour);
    EXPECT_TRUE(canvas.Texts().empty());
  }
  // A view scale that is not a number refuses too.
  ContourViewport broken = view;
  broken.ViewScale = 0.0;
  p.ContourSettings[0] = ContourSettings{3.0, 1.0, 5.0, 0, 0};
  platform::RecordingCanvas canvas(200, 200);
  EXPECT_EQ(DrawContoursOnView(canvas, p, broken), -1);
  EXPECT_TRUE(canvas.OpsOf(CanvasOp::Kind::Line).empty());
}

TEST(ContourSettingsCheck, HeightsThatAreNotNumbersNeverReachThePixels) {
  Project p;
  FillGrid(p, 6, 6, [](int i, int j) {
    if (i == 2 && j == 2) return double(NAN);
    if (i == 3 && j == 3) return double(INFINITY);
    if (i == 4 && j == 1) return -1e300;
    return 100.5 + j;
  });
  p.ContourSettings[0] = ContourSettings{10.0, 1.0, 5.0, 0, 0};
  const ContourViewport view = CentredView(p, 300, 300, 6, 6);
  platform::RecordingCanvas canvas(300, 300);
  // -1e300 makes the range far too wide: refused with its reason.
  std::string why;
  EXPECT_EQ(DrawContoursOnView(canvas, p, view, &why), -1);
  EXPECT_NE(why.find("多すぎる"), std::string::npos);
  // Narrowed by the settings' range it draws, and every point stays on the plane.
  p.ContourSettings[0].RangeFrom = 100.0;
  p.ContourSettings[0].RangeTo = 110.0;
  canvas.ClearOps();
  ASSERT_EQ(DrawContoursOnView(canvas, p, view), 0);
  ASSERT_FALSE(canvas.OpsOf(CanvasOp::Kind::Line).empty());
  for (const CanvasOp& op : canvas.OpsOf(CanvasOp::Kind::Line))
    for (const platform::Point& pt : op.points) {
      EXPECT_LT(std::abs(pt.x), kContourPixelLimit);
      EXPECT_LT(std::abs(pt.y), kContourPixelLimit);
    }
}

}  // namespace
}  // namespace brasko
