/*
 * Rasterizes each drawing call in two phases. The call first collects brush spans and pen pixels
 * into scratch lists, clipped to the size that ClearScratch read; dotted pens split their pixels
 * into on and gap pixels. Apply then writes them to the surface: brush first, pen on top. Lines
 * are walked by integer stepping that skips the steps outside the canvas, and polygons and text
 * backgrounds are filled by even-odd scanlines through pixel centres. Thin solid copy-mode lines
 * and brushless frames bypass the scratch lists and write straight to the surface.
 */
#include "platform/core/RasterCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace platform {
namespace {

// Alpha bits ORed into every stored word so the surface reads as an opaque 32-bit image; Pixel and
// Snapshot mask them off again.
constexpr std::uint32_t kOpaque = 0xFF000000u;
// A dotted pen: three pixels on, three off.
constexpr long long kDotPeriod = 6;
// Step s of a path is on when s mod 6 is 0, 1 or 2; steps 3, 4 and 5 fall in the gap.
constexpr long long kDotOn = 3;

// Orders by row, then column; SortUnique and the set_difference in Apply must use this same order.
bool PointLess(const Point& a, const Point& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }

// Sorting first makes equal points adjacent, which std::unique needs in order to drop every
// duplicate.
void SortUnique(std::vector<Point>& v) {
  std::sort(v.begin(), v.end(), PointLess);
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

// Keeps a coordinate far outside any canvas but within a range where the
// arithmetic below cannot overflow.
double Saturate(double v) { return std::clamp(v, -1.0e9, 1.0e9); }

}  // namespace

RasterCanvas::RasterCanvas(int width, int height, TColor fill) { RasterCanvas::Resize(width, height, fill); }

// Negative sizes become 0, giving an empty buffer; the product is taken in size_t rather than int.
void RasterCanvas::Resize(int width, int height, TColor fill) {
  ownWidth_ = std::max(0, width);
  ownHeight_ = std::max(0, height);
  own_.assign(static_cast<std::size_t>(ownWidth_) * ownHeight_, kOpaque | ToRgb(fill));
}

// The canvas's own memory is packed, so stride equals width.
RasterCanvas::Surface RasterCanvas::MutableSurface() { return Surface{own_.data(), ownWidth_, ownHeight_, ownWidth_}; }

RasterCanvas::ConstSurfaceView RasterCanvas::ConstSurface() const {
  return ConstSurfaceView{own_.data(), ownWidth_, ownHeight_, ownWidth_};
}

// Every collecting helper clips against clipW_ and clipH_, taken here from ConstSurface (which a
// subclass may override), so each drawing call that collects must run this first.
void RasterCanvas::ClearScratch() {
  penOn_.clear();
  penGap_.clear();
  spans_.clear();
  ConstSurfaceView s = ConstSurface();
  clipW_ = s.width;
  clipH_ = s.height;
}

// step is the pixel's index along the whole path and decides on or gap for a dotted pen; a width
// below 1 counts as 1.
void RasterCanvas::AddPenPixel(int x, int y, long long step) {
  const int w = std::max(1, pen.width);
  if (w == 1) {
    if (x < 0 || y < 0 || x >= clipW_ || y >= clipH_) return;
    // Set only while DrawLine strokes with a thin solid copy pen, so the pixel is written at once
    // and no dot test is needed.
    if (direct_.bits != nullptr) {
      direct_.bits[static_cast<std::size_t>(y) * direct_.stride + x] = direct_.rgb;
      return;
    }
    // Example: step 7 gives 7 % 6 = 1, an on pixel; step 10 gives 4, a gap pixel.
    if (pen.style == PenStyle::Dot && step % kDotPeriod >= kDotOn)
      penGap_.push_back({x, y});
    else
      penOn_.push_back({x, y});
    return;
  }
  // Wide pens are solid and stamp a w x w square centred on the path.
  const int lo = -(w - 1) / 2;
  const int hi = w / 2;
  for (int oy = lo; oy <= hi; ++oy) {
    const int py = y + oy;
    if (py < 0 || py >= clipH_) continue;
    for (int ox = lo; ox <= hi; ++ox) {
      const int px = x + ox;
      if (px >= 0 && px < clipW_) penOn_.push_back({px, py});
    }
  }
}

// The path's step counter advances by n = max(|dx|, |dy|) whether or not any pixel lands on the
// canvas, so a dotted pattern continues across segments and off-screen parts. With includeEnd
// false the end pixel is left out and is drawn as the next segment's start.
void RasterCanvas::AddLine(Point a, Point b, bool includeEnd, long long& step) {
  // Differences are taken in long long so coordinates near the int limits cannot overflow.
  const long long dx = static_cast<long long>(b.x) - a.x;
  const long long dy = static_cast<long long>(b.y) - a.y;
  const long long adx = dx < 0 ? -dx : dx;
  const long long ady = dy < 0 ? -dy : dy;
  const long long n = std::max(adx, ady);
  // A zero-length segment without its end gives last = -1 and adds nothing, but it still advances
  // step by 0.
  const long long last = includeEnd ? n : n - 1;
  const long long base = step;
  step += n;
  if (last < 0) return;

  // Steps along the axis of larger change; a tie counts as x-major.
  const bool xMajor = adx >= ady;
  const long long amin = xMajor ? ady : adx;
  const long long maj0 = xMajor ? a.x : a.y;
  const long long min0 = xMajor ? a.y : a.x;
  const int smaj = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int smin = (xMajor ? dy : dx) < 0 ? -1 : 1;
  // Only centre pixels within the canvas widened by the pen width matter.
  const long long margin = pen.width > 1 ? pen.width : 0;
  const long long majLo = -margin, majHi = (xMajor ? clipW_ : clipH_) + margin;  // [lo, hi)
  const long long minLo = -margin, minHi = (xMajor ? clipH_ : clipW_) + margin;

  // i0..i1 are the steps whose major coordinate lies in [majLo, majHi), found by inverting mj =
  // maj0 + smaj * i. Example: clipW_ 100, margin 0, maj0 = -10, going right gives i0 = 10 and i1 =
  // 109, before these are limited to [0, last].
  long long i0, i1;
  if (smaj > 0) {
    i0 = majLo - maj0;
    i1 = majHi - 1 - maj0;
  } else {
    i0 = maj0 - (majHi - 1);
    i1 = maj0 - majLo;
  }
  i0 = std::max(i0, 0LL);
  i1 = std::min(i1, last);
  // The minor offset of step i is floor((2 i amin + n) / 2n): found by one
  // division at the first step, then carried along (2 amin <= 2n, so it
  // grows by at most one a step).
  long long off = 0, rem = 0;
  const long long twoN = 2 * n, twoAmin = 2 * amin;
  if (n > 0 && i0 <= i1) {
    // 2 * i0 * amin can exceed long long for saturated coordinates. Example: n = 4, amin = 1, i0 =
    // 2 gives num = 8, so off = 1 and rem = 0.
    const __int128 num = static_cast<__int128>(2) * i0 * amin + n;
    off = static_cast<long long>(num / twoN);
    rem = static_cast<long long>(num % twoN);
  }
  for (long long i = i0; i <= i1; ++i) {
    if (i > i0 && n > 0) {
      rem += twoAmin;
      if (rem >= twoN) {
        rem -= twoN;
        ++off;
      }
    }
    const long long mj = maj0 + smaj * i;
    const long long mn = min0 + smin * off;
    // A step whose minor coordinate is off the widened canvas is skipped but still counted through
    // i, so the dot phase base + i stays right.
    if (mn < minLo || mn >= minHi) continue;
    const int x = static_cast<int>(xMajor ? mj : mn);
    const int y = static_cast<int>(xMajor ? mn : mj);
    AddPenPixel(x, y, base + i);
  }
}

// Wide pens include each segment's end pixel. Thin pens leave it out, so a thin open path omits
// its last point and a closed path draws each vertex once.
void RasterCanvas::StrokePath(std::span<const Point> points, bool closed) {
  if (pen.style == PenStyle::Clear || points.empty()) return;
  const bool wide = pen.width > 1;
  long long step = 0;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) AddLine(points[i], points[i + 1], wide, step);
  if (closed && points.size() > 1) AddLine(points.back(), points.front(), wide, step);
  // A single point has no segment; only a wide pen stamps it, so a thin pen draws nothing for one
  // point.
  if (points.size() == 1 && wide) AddPenPixel(points[0].x, points[0].y, 0);
}

// Clips the half-open span to the canvas; rows outside the canvas and spans emptied by clipping
// are dropped.
void RasterCanvas::AddSpan(int y, int x0, int x1) {
  if (y < 0 || y >= clipH_) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, clipW_);
  if (x0 < x1) spans_.push_back({y, x0, x1});
}

// Fewer than three points enclose nothing.
void RasterCanvas::FillPolygonSpans(const std::vector<std::pair<double, double>>& pts) {
  if (pts.size() < 3) return;
  double minY = pts[0].second, maxY = pts[0].second;
  for (const auto& p : pts) {
    minY = std::min(minY, p.second);
    maxY = std::max(maxY, p.second);
  }
  // Only the rows within both the bounding box and the canvas are scanned.
  const int yStart = static_cast<int>(std::max(0.0, std::floor(minY)));
  const int yEnd = static_cast<int>(std::min(static_cast<double>(clipH_ - 1), std::ceil(maxY)));
  std::vector<double> xs;
  for (int y = yStart; y <= yEnd; ++y) {
    // Pixel centres decide (even-odd rule), which leaves out the right and
    // bottom edges of a figure.
    const double yc = y + 0.5;
    xs.clear();
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const auto& p = pts[i];
      const auto& q = pts[(i + 1) % pts.size()];
      // Half-open test: an edge counts when yc lies in [lower y, upper y), so horizontal edges
      // never count and a vertex shared by two edges is crossed once.
      if ((p.second <= yc && yc < q.second) || (q.second <= yc && yc < p.second))
        xs.push_back(p.first + (yc - p.second) * (q.first - p.first) / (q.second - p.second));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      // Column x is inside when its centre x + 0.5 lies in [xs[k], xs[k+1]); for example,
      // crossings 2.0 and 5.0 give columns 2, 3 and 4. Clamping keeps the int cast in range, and
      // AddSpan clips the rest.
      const double a = std::clamp(std::ceil(xs[k] - 0.5), -1.0, clipW_ + 1.0);
      const double b = std::clamp(std::ceil(xs[k + 1] - 0.5), -1.0, clipW_ + 1.0);
      AddSpan(y, static_cast<int>(a), static_cast<int>(b));
    }
  }
}

// Order of writing: brush spans, then dotted-pen gap pixels in the brush colour when the brush is
// solid, then pen pixels, so the pen wins where they overlap.
void RasterCanvas::Apply(TColor penColor, bool xorMode) {
  Surface s = MutableSurface();
  const std::uint32_t brushRgb = ToRgb(brush.color);
  const std::uint32_t penRgb = ToRgb(penColor);
  auto put = [&](int x, int y, std::uint32_t rgb) {
    std::uint32_t& px = s.bits[static_cast<std::size_t>(y) * s.stride + x];
    // Xor example: pixel 0xFF102030 with rgb 0x00FF00 becomes 0xFF10DF30; alpha is set again
    // either way.
    px = xorMode ? (px ^ rgb) | kOpaque : kOpaque | rgb;
  };
  if (brush.style == BrushStyle::Solid) {
    for (const Span& sp : spans_)
      for (int x = sp.x0; x < sp.x1; ++x) put(x, sp.y, brushRgb);
  }
  if (xorMode) {
    // Every pixel of one call is combined once, so the call undoes itself.
    SortUnique(penOn_);
    SortUnique(penGap_);
    // A point that is both on and in a gap is dropped from the gaps, so it is combined once, with
    // the pen colour.
    std::vector<Point> gaps;
    std::set_difference(penGap_.begin(), penGap_.end(), penOn_.begin(), penOn_.end(), std::back_inserter(gaps),
                        PointLess);
    penGap_.swap(gaps);
  }
  if (brush.style == BrushStyle::Solid)
    for (const Point& p : penGap_) put(p.x, p.y, brushRgb);
  for (const Point& p : penOn_) put(p.x, p.y, penRgb);
}

bool RasterCanvas::ThinSolidCopyPen() const {
  return pen.style == PenStyle::Solid && pen.width <= 1 && pen.mode == PenMode::Copy;
}

void RasterCanvas::DrawLine(Point from, Point to) {
  ClearScratch();
  Point pts[2] = {from, to};
  if (ThinSolidCopyPen()) {
    // Each pixel of the path takes the pen colour whatever came before, so
    // it is written the moment the path reaches it.
    Surface s = MutableSurface();
    direct_ = DirectPen{s.bits, s.stride, kOpaque | ToRgb(pen.color)};
    StrokePath(pts, false);
    // Reset so that later calls through AddPenPixel collect into the scratch lists again.
    direct_ = DirectPen{};
    return;
  }
  // Dotted and xor pens need the full pixel set before anything is written.
  StrokePath(pts, false);
  Apply(pen.color, pen.mode == PenMode::Xor);
}

void RasterCanvas::Polyline(std::span<const Point> points) {
  ClearScratch();
  StrokePath(points, false);
  Apply(pen.color, pen.mode == PenMode::Xor);
}

// Interior spans come from the pixel-centre fill and the outline from a closed stroke; Apply
// paints the outline over the fill.
void RasterCanvas::Polygon(std::span<const Point> points) {
  ClearScratch();
  std::vector<std::pair<double, double>> pts;
  pts.reserve(points.size());
  // The fill works in doubles, the form it shares with the turned text cell of TextOut.
  for (const Point& p : points) pts.emplace_back(p.x, p.y);
  FillPolygonSpans(pts);
  StrokePath(points, true);
  Apply(pen.color, pen.mode == PenMode::Xor);
}

// Covers columns left..right-1 and rows top..bottom-1; swapped corners are put in order, and an
// empty box draws nothing.
void RasterCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (right <= left || bottom <= top) return;
  if (ThinSolidCopyPen() && brush.style == BrushStyle::Clear) {
    StrokeThinFrame(left, top, right, bottom);
    return;
  }
  ClearScratch();
  if (pen.style == PenStyle::Clear) {
    // With no pen, the brush fills the whole box.
    for (long long y = std::max(top, 0); y < std::min(bottom, clipH_); ++y) AddSpan(static_cast<int>(y), left, right);
  } else {
    // The outline runs through the last inside pixels, so right and bottom stay exclusive.
    const Point path[4] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
    StrokePath(path, true);
    const int w = std::max(1, pen.width);
    // The brush starts past the pen's inner half. Example: left 0, right 10, w 3 give x0 = 2 and
    // x1 = 8, so the brush takes columns 2..7 while the pen stamps 0..1 and 8..9.
    const long long x0 = static_cast<long long>(left) + w / 2 + 1;
    const long long x1 = static_cast<long long>(right) - 1 - (w - 1) / 2;
    const long long y0 = static_cast<long long>(top) + w / 2 + 1;
    const long long y1 = static_cast<long long>(bottom) - 1 - (w - 1) / 2;
    auto clampX = [&](long long v) { return static_cast<int>(std::clamp(v, -1LL, clipW_ + 1LL)); };
    for (long long y = std::max(y0, 0LL); y < std::min(y1, static_cast<long long>(clipH_)); ++y)
      AddSpan(static_cast<int>(y), clampX(x0), clampX(x1));
  }
  Apply(pen.color, pen.mode == PenMode::Xor);
}

void RasterCanvas::StrokeThinFrame(int left, int top, int right, int bottom) {
  // The closed path through the four corners, each side without its last
  // pixel, covers the border of the box exactly once, except that a box of
  // one pixel has only sides of length 0 and so draws nothing.
  const long long l = left, r = right - 1LL, t = top, b = bottom - 1LL;
  if (l == r && t == b) return;
  Surface s = MutableSurface();
  const std::uint32_t rgb = kOpaque | ToRgb(pen.color);
  // Top and bottom rows span the full width; the columns start one row in, so no corner is written
  // twice.
  const long long x0 = std::max(l, 0LL), x1 = std::min(r, s.width - 1LL);
  const long long y0 = std::max(t + 1, 0LL), y1 = std::min(b - 1, s.height - 1LL);
  auto row = [&](long long y) {
    if (y < 0 || y >= s.height) return;
    std::uint32_t* line = s.bits + static_cast<std::size_t>(y) * s.stride;
    for (long long x = x0; x <= x1; ++x) line[x] = rgb;
  };
  auto column = [&](long long x) {
    if (x < 0 || x >= s.width) return;
    for (long long y = y0; y <= y1; ++y) s.bits[static_cast<std::size_t>(y) * s.stride + x] = rgb;
  };
  row(t);
  // A box one pixel tall has a single row, and one pixel wide a single column.
  if (b != t) row(b);
  column(l);
  if (r != l) column(r);
}

// Brush only, always in copy mode whatever the pen mode; no pen pixels are collected, so the pen
// colour passed to Apply goes unused.
void RasterCanvas::FillRect(int left, int top, int right, int bottom) {
  if (brush.style == BrushStyle::Clear) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  ClearScratch();
  for (long long y = std::max(top, 0); y < std::min(bottom, clipH_); ++y) AddSpan(static_cast<int>(y), left, right);
  Apply(pen.color, false);
}

// Per row, pixels inside the outer ellipse but outside the inner one, shrunk by the pen width, go
// to the pen, and the inner ellipse takes the brush. Rows where the inner ellipse is empty belong
// wholly to the pen.
void RasterCanvas::Ellipse(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (right <= left || bottom <= top) return;
  ClearScratch();
  const double l = Saturate(left), r = Saturate(right), t = Saturate(top), b = Saturate(bottom);
  // Example: left 0, right 10 give cx = 4.5 and ax = 5, so the middle row covers columns
  // ceil(-0.5) = 0 to floor(9.5) = 9.
  const double cx = l + (r - l - 1) / 2.0, cy = t + (b - t - 1) / 2.0;
  const double ax = (r - l) / 2.0, ay = (b - t) / 2.0;
  const bool hasPen = pen.style != PenStyle::Clear;
  // Without a pen, w is 0, so the inner ellipse equals the outer and every covered pixel takes the
  // brush.
  const double w = hasPen ? std::max(1, pen.width) : 0.0;
  const double bx = ax - w, by = ay - w;
  // The columns of row y inside an ellipse of half axes (rx, ry), or an empty range.
  auto extent = [&](double rx, double ry, int y, long long& x0, long long& x1) {
    x0 = 1, x1 = 0;
    if (rx <= 0 || ry <= 0) return;
    const double d = (y - cy) / ry;
    if (d < -1 || d > 1) return;
    const double half = rx * std::sqrt(1 - d * d);
    x0 = static_cast<long long>(std::ceil(cx - half));
    x1 = static_cast<long long>(std::floor(cx + half));
  };
  const long long yFrom = std::max(0LL, static_cast<long long>(t));
  const long long yTo = std::min(static_cast<long long>(clipH_), static_cast<long long>(b));
  for (long long y = yFrom; y < yTo; ++y) {
    long long o0, o1, i0, i1;
    extent(ax, ay, static_cast<int>(y), o0, o1);
    if (o0 > o1) continue;
    extent(bx, by, static_cast<int>(y), i0, i1);
    auto clampX = [&](long long v) { return static_cast<int>(std::clamp(v, -1LL, clipW_ + 1LL)); };
    if (i0 > i1) {
      if (hasPen)
        for (long long x = std::max(o0, 0LL); x <= std::min(o1, clipW_ - 1LL); ++x)
          penOn_.push_back({static_cast<int>(x), static_cast<int>(y)});
      else
        AddSpan(static_cast<int>(y), clampX(o0), clampX(o1 + 1));
      continue;
    }
    AddSpan(static_cast<int>(y), clampX(i0), clampX(i1 + 1));
    for (long long x = std::max(o0, 0LL); x <= std::min(i0 - 1, clipW_ - 1LL); ++x)
      penOn_.push_back({static_cast<int>(x), static_cast<int>(y)});
    for (long long x = std::max(i1 + 1, 0LL); x <= std::min(o1, clipW_ - 1LL); ++x)
      penOn_.push_back({static_cast<int>(x), static_cast<int>(y)});
  }
  Apply(pen.color, pen.mode == PenMode::Xor);
}

// Writes straight to the surface, ignoring pen, brush and mode; points outside the canvas are
// ignored.
void RasterCanvas::SetPixel(int x, int y, TColor color) {
  Surface s = MutableSurface();
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return;
  s.bits[static_cast<std::size_t>(y) * s.stride + x] = kOpaque | ToRgb(color);
}

// Points outside the canvas read as black.
TColor RasterCanvas::Pixel(int x, int y) const {
  ConstSurfaceView s = ConstSurface();
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return clBlack;
  return FromRgb(s.bits[static_cast<std::size_t>(y) * s.stride + x] & 0xFFFFFFu);
}

int RasterCanvas::TextWidth(std::string_view utf8) const {
  // Without an engine, the width comes from the fixed-pitch metric and the height is the font
  // height.
  return textEngine_ ? textEngine_->Width(font, utf8) : FixedPitchTextWidth(utf8, font.height);
}

int RasterCanvas::TextHeight(std::string_view utf8) const {
  return textEngine_ ? textEngine_->Height(font, utf8) : font.height;
}

bool RasterCanvas::TextMayShow(int x, int y, std::string_view utf8) const {
  // The turned cell lies within a circle of radius width + height around its
  // corner; glyphs may overhang the cell by a little.
  const long long reach = static_cast<long long>(TextWidth(utf8)) + 2LL * TextHeight(utf8) + 2;
  return x + reach >= 0 && y + reach >= 0 && x - reach < clipW_ && y - reach < clipH_;
}

// Glyph pixels are painted in the font colour and always in copy mode, whatever the pen mode.
void RasterCanvas::TextOut(int x, int y, std::string_view utf8) {
  if (utf8.empty()) return;
  ClearScratch();
  if (brush.style == BrushStyle::Solid) {
    // The text cell, turned with the text around its top-left corner.
    const double w = TextWidth(utf8), h = TextHeight(utf8);
    // font.angle is in tenths of a degree: 900 turns the text by 90 degrees.
    const double a = font.angle / 10.0 * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    auto corner = [&](double u, double v) {
      // Screen y grows downward, hence the minus: at 90 degrees, corner(w, 0) lies w pixels above
      // (x, y), a counter-clockwise turn on screen.
      return std::pair<double, double>(Saturate(x + u * c + v * s), Saturate(y - u * s + v * c));
    };
    FillPolygonSpans({corner(0, 0), corner(w, 0), corner(w, h), corner(0, h)});
  }
  if (textEngine_ && TextMayShow(x, y, utf8)) {
    std::vector<Point> glyphs;
    textEngine_->Rasterize(font, x, y, utf8, glyphs);
    for (const Point& p : glyphs)
      if (p.x >= 0 && p.y >= 0 && p.x < clipW_ && p.y < clipH_) penOn_.push_back(p);
  }
  Apply(font.color, false);
}

// Reads through the stride, so a subclass surface with padded rows still yields a packed
// width-by-height picture without the alpha bits.
std::vector<std::uint32_t> RasterCanvas::Snapshot() const {
  ConstSurfaceView s = ConstSurface();
  std::vector<std::uint32_t> out;
  out.reserve(static_cast<std::size_t>(s.width) * s.height);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) out.push_back(s.bits[static_cast<std::size_t>(y) * s.stride + x] & 0xFFFFFFu);
  return out;
}

}  // namespace platform
