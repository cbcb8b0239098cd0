/*
 * Checks that a canvas which records drawing calls stores each call together with the pen, brush
 * and font in force when it was made. It also checks the helpers that pick out recorded calls by
 * kind or by text.
 */
#include "platform/core/RecordingCanvas.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(RecordingCanvas, RecordsCallsWithTheStateTheyWereMadeUnder) {
  RecordingCanvas c(320, 200);
  // The raw mode 14 is expected to read back as PenMode::Xor on the recorded line.
  c.SetPen(clYellow, 1, PenStyle::Dot, PenMode(14));
  c.MoveTo(1, 2);
  c.LineTo(30, 40);
  // Only colour and width are given, and the rectangle expects PenMode::Copy, so the omitted style
  // and mode fall back to defaults instead of keeping Dot and Xor.
  c.SetPen(clPurple, 3);
  c.SetBrush(clBlack, BrushStyle::Clear);
  c.Rectangle(5, 6, 50, 60);
  c.SetFont("ＭＳゴシック", 10, clWhite, 450);
  // With no style given, the text op expects a Solid brush, so the Clear style set earlier does
  // not carry over.
  c.SetBrush(clBlack);
  c.TextOut(7, 8, "K12");
  const Point pts[] = {{0, 0}, {3, 4}, {5, 0}};
  c.Polyline(pts);

  // Setting the pen, brush or font records nothing, so only the five drawing calls become ops.
  ASSERT_EQ(c.ops().size(), 5u);
  const CanvasOp& move = c.ops()[0];
  EXPECT_EQ(move.kind, CanvasOp::Kind::MoveTo);
  EXPECT_EQ(move.points, std::vector<Point>({{1, 2}}));

  const CanvasOp& line = c.ops()[1];
  EXPECT_EQ(line.kind, CanvasOp::Kind::Line);
  // The line starts at the pen position that MoveTo left, (1,2).
  EXPECT_EQ(line.points, std::vector<Point>({{1, 2}, {30, 40}}));
  EXPECT_EQ(line.pen.mode, PenMode::Xor);
  EXPECT_EQ(line.pen.style, PenStyle::Dot);
  EXPECT_EQ(line.pen.color, clYellow);

  const CanvasOp& rect = c.ops()[2];
  EXPECT_EQ(rect.kind, CanvasOp::Kind::Rectangle);
  EXPECT_EQ(rect.points, std::vector<Point>({{5, 6}, {50, 60}}));
  EXPECT_EQ(rect.pen.width, 3);
  EXPECT_EQ(rect.pen.mode, PenMode::Copy);
  EXPECT_EQ(rect.brush.style, BrushStyle::Clear);

  const CanvasOp& text = c.ops()[3];
  EXPECT_EQ(text.text, "K12");
  EXPECT_EQ(text.font.angle, 450);
  EXPECT_EQ(text.font.color, clWhite);
  EXPECT_EQ(text.brush, (Brush{clBlack, BrushStyle::Solid}));

  EXPECT_EQ(c.OpsOf(CanvasOp::Kind::Polyline).at(0).points.size(), 3u);
  EXPECT_EQ(c.Texts(), std::vector<std::string>({"K12"}));
  EXPECT_EQ(c.TextWidth("K12"), 15);
  EXPECT_EQ(c.PenPos(), (Point{30, 40}));  // a polyline leaves the pen position alone
}
