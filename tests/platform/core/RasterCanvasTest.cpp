#include "platform/core/RasterCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>

using namespace platform;

namespace {

// A canvas covered with noise, so that an exclusive-or that is not undone
// exactly, or a pixel written twice, shows.
RasterCanvas NoisyCanvas(int w = 64, int h = 48) {
  RasterCanvas c(w, h);
  std::mt19937 rng(7);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) c.SetPixel(x, y, static_cast<TColor>(rng() & 0xFFFFFF));
  return c;
}

std::set<std::pair<int, int>> PixelsOf(const RasterCanvas& c, TColor color) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x)
      if (c.Pixel(x, y) == color) out.insert({x, y});
  return out;
}

}  // namespace

TEST(RasterCanvas, CopyModeDrawsTheTColorAsRgb) {
  RasterCanvas c(10, 10);
  c.SetPen(clRed);
  c.MoveTo(1, 1);
  c.LineTo(5, 1);
  EXPECT_EQ(c.Pixel(2, 1), clRed);
  // In the image's own order red is 0xRR0000.
  EXPECT_EQ(c.Snapshot()[1 * 10 + 2], 0xFF0000u);
  c.SetPixel(0, 0, RGBColor(0x12, 0x34, 0x56));
  EXPECT_EQ(c.Snapshot()[0], 0x123456u);
  EXPECT_EQ(c.Pixel(0, 0), 0x563412);
}

TEST(RasterCanvas, LineLeavesOutItsLastPixel) {
  struct Case {
    Point from, to;
    std::set<std::pair<int, int>> expected;
  };
  const Case cases[] = {
      {{2, 2}, {6, 2}, {{2, 2}, {3, 2}, {4, 2}, {5, 2}}},   // right
      {{6, 2}, {2, 2}, {{6, 2}, {5, 2}, {4, 2}, {3, 2}}},   // left
      {{3, 1}, {3, 4}, {{3, 1}, {3, 2}, {3, 3}}},           // down
      {{1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}}},           // diagonal
      {{5, 5}, {5, 5}, {}},                                 // a zero-length line draws nothing
  };
  for (const Case& k : cases) {
    RasterCanvas c(10, 10);
    c.SetPen(clWhite);
    c.MoveTo(k.from.x, k.from.y);
    c.LineTo(k.to.x, k.to.y);
    EXPECT_EQ(PixelsOf(c, clWhite), k.expected) << k.from.x << "," << k.from.y << " -> " << k.to.x << "," << k.to.y;
    EXPECT_EQ(c.PenPos(), k.to);
  }
}

TEST(RasterCanvas, XorPathDrawsEachCornerOnce) {
  // A closed square by LineTo in exclusive-or: every border pixel, corners
  // included, is changed exactly once.
  RasterCanvas c(10, 10);
  c.SetPen(clYellow, 1, PenStyle::Solid, PenMode::Xor);
  c.MoveTo(1, 1);
  c.LineTo(5, 1);
  c.LineTo(5, 5);
  c.LineTo(1, 5);
  c.LineTo(1, 1);
  auto yellow = PixelsOf(c, clYellow);
  EXPECT_EQ(yellow.size(), 16u);
  EXPECT_TRUE(yellow.count({1, 1}) && yellow.count({5, 1}) && yellow.count({5, 5}) && yellow.count({1, 5}));

  // A 3-pixel frame in exclusive-or: a solid band, no holes where the
  // strokes overlap at the corners.
  RasterCanvas f(40, 30);
  f.SetPen(clPurple, 3, PenStyle::Solid, PenMode::Xor);
  f.SetBrush(clBlack, BrushStyle::Clear);
  f.Rectangle(10, 10, 30, 20);
  std::set<std::pair<int, int>> band;
  for (int y = 9; y <= 20; ++y)
    for (int x = 9; x <= 30; ++x)
      if (!(x >= 12 && x <= 27 && y >= 12 && y <= 17)) band.insert({x, y});
  EXPECT_EQ(PixelsOf(f, clPurple), band);
}

TEST(RasterCanvas, XorTwiceRestoresThePictureExactly) {
  const Point path[] = {{3, 3}, {50, 10}, {20, 40}, {3, 3}, {60, 45}};
  struct Case {
    const char* name;
    std::function<void(Canvas&)> draw;
  };
  const Case cases[] = {
      {"line", [](Canvas& c) { c.MoveTo(2, 3); c.LineTo(57, 31); }},
      {"steep line", [](Canvas& c) { c.MoveTo(40, 47); c.LineTo(33, 0); }},
      {"dotted line, black brush",
       [](Canvas& c) {
         c.pen.style = PenStyle::Dot;
         c.SetBrush(clBlack);
         c.MoveTo(0, 20);
         c.LineTo(63, 22);
       }},
      {"dotted line, red brush",
       [](Canvas& c) {
         c.pen.style = PenStyle::Dot;
         c.SetBrush(clRed);
         c.MoveTo(0, 20);
         c.LineTo(63, 22);
       }},
      {"3-pixel line", [](Canvas& c) { c.pen.width = 3; c.MoveTo(5, 5); c.LineTo(40, 30); }},
      {"polyline crossing itself", [&](Canvas& c) { c.Polyline(path); }},
      {"3-pixel frame rectangle",
       [](Canvas& c) {
         c.pen.width = 3;
         c.SetBrush(clBlack, BrushStyle::Clear);
         c.Rectangle(4, 4, 30, 20);
       }},
      {"filled rectangle", [](Canvas& c) { c.SetBrush(clBlue); c.Rectangle(10, 10, 40, 30); }},
      {"ellipse", [](Canvas& c) { c.SetBrush(clLime); c.Ellipse(5, 5, 30, 25); }},
      {"polygon", [&](Canvas& c) { c.SetBrush(clAqua); c.Polygon(path); }},
      {"line far off the canvas", [](Canvas& c) { c.MoveTo(-2000000000, 12); c.LineTo(2000000000, 13); }},
  };
  for (const Case& k : cases) {
    RasterCanvas c = NoisyCanvas();
    const auto before = c.Snapshot();
    auto drawOnce = [&] {
      c.SetPen(clYellow, 1, PenStyle::Solid, PenMode::Xor);
      c.SetBrush(clBlack);
      k.draw(c);
    };
    drawOnce();
    EXPECT_NE(c.Snapshot(), before) << k.name << " drew nothing";
    drawOnce();
    EXPECT_EQ(c.Snapshot(), before) << k.name;
  }
}

TEST(RasterCanvas, RectangleLeavesOutRightAndBottom) {
  RasterCanvas c(10, 10);
  c.SetPen(clWhite);
  c.SetBrush(clRed);
  c.Rectangle(1, 1, 6, 5);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      bool inside = x >= 1 && x <= 5 && y >= 1 && y <= 4;
      bool border = inside && (x == 1 || x == 5 || y == 1 || y == 4);
      TColor want = !inside ? clBlack : border ? clWhite : clRed;
      EXPECT_EQ(c.Pixel(x, y), want) << x << "," << y;
    }
  }
  // FillRect: brush only, right and bottom left out, the pen plays no part.
  RasterCanvas f(6, 6);
  f.SetPen(clWhite, 1, PenStyle::Solid, PenMode::Xor);
  f.SetBrush(clLime);
  f.FillRect(1, 1, 3, 4);
  EXPECT_EQ(PixelsOf(f, clLime), (std::set<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}}));
}

// A thin solid outline without a brush is written directly; it must set the
// pixels the general path sets (drawn here in exclusive-or on black, which
// goes through the general path and marks each pixel once).
TEST(RasterCanvas, ThinOutlineMatchesTheGeneralPath) {
  struct Box {
    int left, top, right, bottom;
  };
  const Box boxes[] = {
      {2, 3, 9, 7},       {9, 7, 2, 3},     {4, 4, 5, 5},      {4, 4, 6, 5},     {4, 4, 5, 9},
      {4, 4, 6, 6},       {-5, -5, 8, 8},   {10, 6, 40, 40},   {-3, 2, 30, 4},   {3, -9, 4, 40},
      {-100, -100, -1, -1}, {0, 0, 20, 16}, {19, 15, 20, 16},  {-2000000000, 5, 2000000000, 9},
      {1, 1, 1, 9},       {6, 2, 9, 2},
  };
  for (const Box& b : boxes) {
    RasterCanvas direct(20, 16), reference(20, 16);
    direct.SetPen(clYellow);
    direct.brush.style = BrushStyle::Clear;
    direct.Rectangle(b.left, b.top, b.right, b.bottom);
    reference.SetPen(clYellow, 1, PenStyle::Solid, PenMode::Xor);
    reference.brush.style = BrushStyle::Clear;
    reference.Rectangle(b.left, b.top, b.right, b.bottom);
    EXPECT_EQ(direct.Snapshot(), reference.Snapshot())
        << b.left << "," << b.top << " - " << b.right << "," << b.bottom;
  }
}

// Lines with a thin solid pen in copy mode are written directly; they must
// set the pixels the general path sets (exclusive-or on black, as above),
// steep, flat, clipped and far outside alike.
TEST(RasterCanvas, ThinLineMatchesTheGeneralPath) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> near(-15, 45), far(-3000000, 3000000);
  for (int n = 0; n < 400; ++n) {
    auto& d = n % 4 == 3 ? far : near;
    const Point a{d(rng), d(rng)}, b{d(rng), d(rng)};
    RasterCanvas direct(30, 24), reference(30, 24);
    direct.SetPen(clAqua);
    direct.MoveTo(a.x, a.y);
    direct.LineTo(b.x, b.y);
    reference.SetPen(clAqua, 1, PenStyle::Solid, PenMode::Xor);
    reference.MoveTo(a.x, a.y);
    reference.LineTo(b.x, b.y);
    ASSERT_EQ(direct.Snapshot(), reference.Snapshot()) << a.x << "," << a.y << " - " << b.x << "," << b.y;
  }
}

TEST(RasterCanvas, DottedPenPaintsGapsInTheSolidBrushColour) {
  RasterCanvas c(12, 3);
  c.SetPen(clWhite, 1, PenStyle::Dot);
  c.SetBrush(clRed);
  c.MoveTo(0, 1);
  c.LineTo(12, 1);
  std::string row;
  for (int x = 0; x < 12; ++x) row += c.Pixel(x, 1) == clWhite ? 'W' : c.Pixel(x, 1) == clRed ? 'r' : '.';
  EXPECT_EQ(row, "WWWrrrWWWrrr");

  RasterCanvas clear(12, 3);
  clear.SetPen(clWhite, 1, PenStyle::Dot);
  clear.SetBrush(clRed, BrushStyle::Clear);
  clear.MoveTo(0, 1);
  clear.LineTo(12, 1);
  row.clear();
  for (int x = 0; x < 12; ++x) row += clear.Pixel(x, 1) == clWhite ? 'W' : clear.Pixel(x, 1) == clRed ? 'r' : '.';
  EXPECT_EQ(row, "WWW...WWW...");
}

TEST(RasterCanvas, FiguresStayInsideTheirBox) {
  // Ellipse and polygon: nothing on the right column or bottom row of the box.
  RasterCanvas c(20, 20);
  c.SetPen(clWhite);
  c.SetBrush(clRed);
  c.Ellipse(2, 3, 11, 10);
  for (auto [x, y] : PixelsOf(c, clWhite)) {
    EXPECT_GE(x, 2);
    EXPECT_LT(x, 11);
    EXPECT_GE(y, 3);
    EXPECT_LT(y, 10);
  }
  EXPECT_EQ(c.Pixel(6, 6), clRed);                        // filled inside
  EXPECT_EQ(c.Pixel(2, 3), clBlack);                      // corners of the box stay out
  EXPECT_TRUE(PixelsOf(c, clWhite).count({2, 6}));        // leftmost column touched in the middle
  EXPECT_TRUE(PixelsOf(c, clWhite).count({10, 6}));       // and the last column inside the box

  RasterCanvas p(10, 10);
  p.SetPen(clWhite, 1, PenStyle::Clear);
  p.SetBrush(clRed);
  const Point square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  p.Polygon(square);
  std::set<std::pair<int, int>> want;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) want.insert({x, y});
  EXPECT_EQ(PixelsOf(p, clRed), want);
}

TEST(RasterCanvas, HugeCoordinatesAreClipped) {
  RasterCanvas c(100, 80);
  c.SetPen(clWhite, 3);
  // Only the part on the canvas is walked (a walk of the whole line would
  // take minutes).
  for (int i = 0; i < 20; ++i) {
    c.MoveTo(-2147483647, -2147483647);
    c.LineTo(2147483647, 2147483647);
    c.Rectangle(-2147483647, -2147483647, 2147483647, 2147483647);
    c.Ellipse(-2000000000, -2000000000, 2000000000, 2000000000);
  }
  EXPECT_EQ(c.Pixel(50, 50), clWhite);  // the diagonal crosses the canvas
}

// Every pixel of a one-pixel line is the nearest to the ideal line, rounded
// the same way for every step: (major + i, minor + floor((2 i dmin + n) / 2n)),
// also for lines that start far off the canvas.
TEST(RasterCanvas, LinePixelsFollowTheRoundingOfEachStep) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> near(-40, 140), far(-3000000, 3000000);
  for (int k = 0; k < 400; ++k) {
    const bool distant = k % 4 == 0;
    const Point a{distant ? far(rng) : near(rng), near(rng)};
    const Point b{near(rng), distant ? far(rng) : near(rng)};
    RasterCanvas c(100, 80);
    c.SetPen(clWhite);
    c.MoveTo(a.x, a.y);
    c.LineTo(b.x, b.y);
    std::set<std::pair<int, int>> expected;
    const long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
    const long long adx = std::llabs(dx), ady = std::llabs(dy), n = std::max(adx, ady);
    const bool xMajor = adx >= ady;
    const long long amin = xMajor ? ady : adx;
    for (long long i = 0; i < n; ++i) {
      const long long off = static_cast<long long>((static_cast<__int128>(2) * i * amin + n) / (2 * static_cast<__int128>(n)));
      const long long mj = (xMajor ? a.x : a.y) + ((xMajor ? dx : dy) < 0 ? -i : i);
      const long long mn = (xMajor ? a.y : a.x) + ((xMajor ? dy : dx) < 0 ? -off : off);
      const long long x = xMajor ? mj : mn, y = xMajor ? mn : mj;
      if (x >= 0 && x < 100 && y >= 0 && y < 80) expected.insert({static_cast<int>(x), static_cast<int>(y)});
    }
    ASSERT_EQ(PixelsOf(c, clWhite), expected) << a.x << "," << a.y << " -> " << b.x << "," << b.y;
  }
}

TEST(RasterCanvas, TextWithoutEngineMeasuresFixedPitchAndPaintsItsCell) {
  RasterCanvas c(40, 20);
  c.SetFont("ＭＳゴシック", 10, clWhite);
  EXPECT_EQ(c.TextWidth("S12"), 15);
  EXPECT_EQ(c.TextHeight("S12"), 10);
  c.SetBrush(clBlue);
  c.TextOut(2, 3, "S12");
  std::set<std::pair<int, int>> cell;
  for (int y = 3; y < 13; ++y)
    for (int x = 2; x < 17; ++x) cell.insert({x, y});
  EXPECT_EQ(PixelsOf(c, clBlue), cell);
}

TEST(CanvasText, FixedPitchWidthAndStandInFaces) {
  EXPECT_EQ(FixedPitchTextWidth("S12", 10), 15);
  EXPECT_EQ(FixedPitchTextWidth("工区1", 10), 25);
  EXPECT_EQ(FixedPitchTextWidth("ｴﾗｰ", 10), 15);  // half-width katakana are one byte in CP932
  EXPECT_EQ(FixedPitchTextWidth("", 10), 0);
  EXPECT_EQ(StandInFontFamily("ＭＳゴシック"), "IPAGothic");
  EXPECT_EQ(StandInFontFamily("ＭＳ ゴシック"), "IPAGothic");
  EXPECT_EQ(StandInFontFamily("ＭＳ Ｐゴシック"), "IPAPGothic");
  EXPECT_EQ(StandInFontFamily("MS PGothic"), "IPAPGothic");
  EXPECT_EQ(StandInFontFamily("ＭＳ 明朝"), "IPAMincho");
  EXPECT_EQ(StandInFontFamily("DejaVu Sans"), "DejaVu Sans");
}
