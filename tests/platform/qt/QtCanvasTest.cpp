#include "platform/qt/QtCanvas.h"

#include <QImage>
#include <gtest/gtest.h>
#include <random>
#include <set>

#include "platform/qt/CanvasWidget.h"

using namespace platform;

namespace {

struct Box {
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
};

Box PixelsInColour(const QImage& img, QRgb rgb) {
  Box b;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF)) {
        b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
        ++b.count;
      }
  return b;
}

QImage DrawText(const char* text, int angle = 0, int height = 16) {
  QtCanvas c(80, 80);
  c.SetBrush(clBlack, BrushStyle::Clear);
  c.SetFont("ＭＳゴシック", height, clWhite, angle);
  c.TextOut(10, 10, text);
  return c.image();
}

}  // namespace

TEST(QtCanvas, DrawsIntoAnRgb32ImageWithTheRightColours) {
  QtCanvas c(20, 10);
  EXPECT_EQ(c.image().format(), QImage::Format_RGB32);
  EXPECT_EQ(c.Width(), 20);
  c.SetPen(clRed);
  c.MoveTo(2, 3);
  c.LineTo(8, 3);
  EXPECT_EQ(c.image().pixelColor(2, 3), QColor(255, 0, 0));
  EXPECT_EQ(c.image().pixelColor(7, 3), QColor(255, 0, 0));
  EXPECT_EQ(c.image().pixelColor(8, 3), QColor(0, 0, 0));  // the last pixel is left out
  c.SetPixel(0, 0, 0x00FFFF);
  EXPECT_EQ(c.image().pixelColor(0, 0), QColor(255, 255, 0));  // yellow
  EXPECT_EQ(c.Pixel(0, 0), clYellow);
}

TEST(QtCanvas, XorTwiceRestoresTheImageExactly) {
  QtCanvas c(120, 90);
  std::mt19937 rng(3);
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x) c.SetPixel(x, y, static_cast<TColor>(rng() & 0xFFFFFF));
  const QImage before = c.image().copy();
  // A copy of the image taken for display must not change under the canvas.
  const QImage shown = c.image();
  auto band = [&] {
    c.SetPen(clYellow, 1, PenStyle::Dot, PenMode::Xor);
    c.SetBrush(clBlack);
    c.MoveTo(0, 0);
    c.LineTo(119, 89);
    c.LineTo(0, 89);
    c.SetPen(clPurple, 3, PenStyle::Solid, PenMode::Xor);
    c.SetBrush(clBlack, BrushStyle::Clear);
    c.Rectangle(10, 10, 70, 50);
  };
  band();
  EXPECT_NE(c.image(), before);
  EXPECT_EQ(shown, before);
  band();
  EXPECT_EQ(c.image(), before);
  // The alpha byte of the RGB32 image stays opaque throughout.
  for (int x = 0; x < 120; ++x) EXPECT_EQ(qAlpha(c.image().pixel(x, 45)), 255);
}

TEST(QtCanvas, JapaneseTextRendersGlyphsNotBoxes) {
  const QImage a = DrawText("工");
  const QImage b = DrawText("区");
  const QImage missing = DrawText("\xEE\x80\x80");  // a private-use character no font has
  const Box boxA = PixelsInColour(a, 0xFFFFFF);
  EXPECT_GT(boxA.count, 10);
  EXPECT_GT(PixelsInColour(b, 0xFFFFFF).count, 10);
  EXPECT_NE(a, b);
  EXPECT_NE(a, missing);
  EXPECT_NE(b, missing);
  // Drawn in the text colour exactly (no smoothing), inside its cell.
  EXPECT_GE(boxA.minX, 10);
  EXPECT_GE(boxA.minY, 10);
  EXPECT_LT(boxA.maxY, 10 + 16);
}

TEST(QtCanvas, FontHeightIsTheCellHeightAndGothicIsFixedPitch) {
  QtCanvas c(10, 10);
  c.SetFont("ＭＳゴシック", 10, clWhite);
  EXPECT_EQ(c.TextHeight("S12"), 10);
  EXPECT_EQ(c.TextWidth("S12"), 15);
  EXPECT_EQ(c.TextWidth("工区"), 20);
  c.SetFont("ＭＳ ゴシック", 20, clWhite);
  EXPECT_EQ(c.TextHeight("1"), 20);
  EXPECT_EQ(c.TextWidth("123"), 30);
}

TEST(QtCanvas, RotatedTextTurnsAroundItsTopLeftCorner) {
  // Horizontal text extends right and down from the corner; at 90 degrees
  // (900 tenths) counter-clockwise it extends up and right.
  const Box flat = PixelsInColour(DrawText("工区工区", 0), 0xFFFFFF);
  EXPECT_GT(flat.maxX - flat.minX, flat.maxY - flat.minY);
  EXPECT_GE(flat.minY, 10);

  QtCanvas c(80, 80);
  c.SetBrush(clBlack, BrushStyle::Clear);
  c.SetFont("ＭＳゴシック", 16, clWhite, 900);
  c.TextOut(10, 70, "工区工区");
  const Box up = PixelsInColour(c.image(), 0xFFFFFF);
  ASSERT_GT(up.count, 20);
  EXPECT_GT(up.maxY - up.minY, up.maxX - up.minX);
  EXPECT_LE(up.maxY, 70);
  EXPECT_GE(up.minY, 70 - 64 - 1);
  EXPECT_GE(up.minX, 10);
  EXPECT_LT(up.maxX, 10 + 16);
}

TEST(QtCanvas, OpaqueTextPaintsItsCellInTheBrushColour) {
  // A point number drawn on a black brush over a white picture, then erased
  // by the same text in black.
  QtCanvas c(60, 30, clWhite);
  c.SetFont("ＭＳゴシック", 10, clYellow);
  c.SetBrush(clBlack);
  c.TextOut(5, 5, "S12");
  const Box black = PixelsInColour(c.image(), 0x000000);
  const Box yellow = PixelsInColour(c.image(), 0xFFFF00);
  EXPECT_GT(yellow.count, 5);
  EXPECT_EQ(black.count + yellow.count, 15 * 10);
  EXPECT_EQ(black.minX, 5);
  EXPECT_EQ(black.minY, 5);
  c.font.color = clBlack;
  c.TextOut(5, 5, "S12");
  EXPECT_EQ(PixelsInColour(c.image(), 0xFFFF00).count, 0);
}

// A text written again elsewhere (its glyphs then come from the cache) has
// the pixels a fresh canvas gives it there, turned texts included.
TEST(QtCanvas, TextWrittenAgainHasTheSamePixels) {
  for (int angle : {0, 450}) {
    QtCanvas cached(120, 80), fresh(120, 80);
    for (QtCanvas* c : {&cached, &fresh}) {
      c->SetFont("ＭＳゴシック", 10, clWhite, angle);
      c->SetBrush(clBlack, BrushStyle::Clear);
    }
    cached.TextOut(5, 30, "4012土");
    cached.Clear(clBlack);
    cached.TextOut(47, 41, "4012土");
    fresh.TextOut(47, 41, "4012土");
    EXPECT_EQ(cached.Snapshot(), fresh.Snapshot()) << angle;
    EXPECT_GT(PixelsInColour(fresh.image(), 0xFFFFFF).count, 20);
  }
}

TEST(CanvasWidget, ShowsTheCanvasImage) {
  CanvasWidget w;
  w.ResizeCanvas(40, 30, clNavy);
  w.canvas().SetPixel(3, 4, clRed);
  EXPECT_EQ(w.size(), QSize(40, 30));
  const QImage shot = w.grab().toImage();
  EXPECT_EQ(shot.pixelColor(3, 4), QColor(255, 0, 0));
  EXPECT_EQ(shot.pixelColor(10, 10), QColor(0, 0, 128));
}

// A resized canvas has the asked size at once and its fill wherever it is
// read or drawn first; resized again before that, only the last size counts.
TEST(QtCanvas, AResizedCanvasReadsAsItsFillWhicheverWayItIsReachedFirst) {
  QtCanvas drawnFirst, readFirst, imageFirst;
  for (QtCanvas* c : {&drawnFirst, &readFirst, &imageFirst}) {
    c->Resize(1600, 1200, 0x123456);
    EXPECT_EQ(c->Width(), 1600);
    EXPECT_EQ(c->Height(), 1200);
    c->Resize(7, 5, 0x00FF00);
    EXPECT_EQ(c->Width(), 7);
    EXPECT_EQ(c->Height(), 5);
  }
  drawnFirst.SetPixel(3, 2, 0x0000FF);
  EXPECT_EQ(drawnFirst.Pixel(3, 2), 0x0000FFu);
  EXPECT_EQ(drawnFirst.Pixel(0, 0), 0x00FF00u);
  EXPECT_EQ(readFirst.Pixel(6, 4), 0x00FF00u);
  const QImage& image = imageFirst.image();
  ASSERT_EQ(image.size(), QSize(7, 5));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(image.pixel(x, y), qRgb(0, 0xFF, 0)) << x << "," << y;
  imageFirst.Resize(0, 0);
  EXPECT_EQ(imageFirst.Width(), 0);
  EXPECT_TRUE(imageFirst.image().isNull());
}
