/*
 * Maps section offsets and heights to canvas pixels and back, picks grid steps, and draws the
 * working copy's height lines, the road deduction under the plan line, the grid and the
 * highlighted line onto a canvas. The renderer reads the document's View settings (scale, centres,
 * vertical ratio, image size) and writes the image size and the highlight list back into them.
 * View changes (whole section, zoom, rectangle zoom, scroll bars) set scale and centre, move the
 * two bars through their change handlers and redraw through RedrawView. RedrawView clears the
 * canvas, draws grid, lines and road deduction, then adds the overlay of the current UI mode.
 */
#include "tindel/core/SectionView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/Saturate.h"
#include "tindel/core/PointGrid.h"

namespace tindel {

using platform::TColor;

namespace {

constexpr int kGridFontHeight = 10;
constexpr const char* kGridFont = "ＭＳゴシック";
// Grid lines at most: far beyond the 37 the step search allows.
constexpr double kMaxGridLines = 10000.0;
// A road thickness below this counts as no pavement and ends the stroke in DrawRoadDeduction.
constexpr double kThicknessEpsilon = 1e-7;

// Every pixel coordinate passes through here, so the limit given to SaturatingTrunc bounds all of
// them.
int32_t Pixel(double v) { return platform::SaturatingTrunc(v, kViewPixelLimit); }

// A point that is invalid or beyond kDrawnHeightLimit breaks the polyline, since the drawing loops
// lift the pen on it.
bool Drawable(const SectionPoint& p) { return p.Valid() && std::fabs(p.H) <= kDrawnHeightLimit; }

double Smaller(double a, double b) { return a < b ? a : b; }

// The fit's and the rectangle zoom's choice between the two scales.
double ChooseScale(double sL, double sH, double ratio) { return sH * ratio < sL ? sH * ratio : sL; }

}  // namespace

// ---- Transform -----------------------------------------------------------------

int32_t PixelX(const SectionViewSettings& v, double l) {
  // The view centre sits at the middle of the image. Example: CentreL 10, Scale 5, width 800 puts
  // L 12 at pixel 400 + 10 = 410.
  return Pixel((l - v.CentreL) * v.Scale + v.ImageWidth / 2);
}

int32_t PixelY(const SectionViewSettings& v, double h) {
  // Screen y grows downward, so the height is negated, and VerticalRatio stretches heights only.
  // Example: CentreH 50, Scale 2, ratio 5, height 600 puts H 51 at 300 - 10 = 290.
  return Pixel(-(h - v.CentreH) * v.Scale * v.VerticalRatio + v.ImageHeight / 2);
}

double OffsetOfPixel(const SectionViewSettings& v, int32_t x) {
  // Inverse of PixelX, up to the truncation in Pixel.
  return static_cast<double>(x - v.ImageWidth / 2) / v.Scale + v.CentreL;
}

double HeightOfPixel(const SectionViewSettings& v, int32_t y) {
  // Inverse of PixelY, undoing the vertical ratio and the flip of the y axis.
  return static_cast<double>(v.ImageHeight / 2 - y) / v.Scale / v.VerticalRatio + v.CentreH;
}

bool ViewTransformUsable(const SectionViewSettings& v) {
  // Scale and VerticalRatio are divisors in the inverse maps and in VisibleRangeOf, so both must
  // be finite and positive.
  return std::isfinite(v.Scale) && v.Scale > 0.0 && std::isfinite(v.VerticalRatio) && v.VerticalRatio > 0.0 &&
         std::isfinite(v.CentreL) && std::isfinite(v.CentreH);
}

double AcceptableViewScale(double scale) {
  // NaN tells callers to keep the old scale; any finite positive value is clamped into range
  // rather than refused.
  if (!std::isfinite(scale) || scale <= 0.0) return std::nan("");
  return std::clamp(scale, kMinViewScale, kMaxViewScale);
}

double VisibleRange::SpanL() const { return std::fabs(LLeft - LRight); }
double VisibleRange::SpanH() const { return std::fabs(HTop - HBottom); }

VisibleRange VisibleRangeOf(const SectionViewSettings& v) {
  const double halfW = v.ImageWidth / 2;
  const double halfV = v.ImageHeight / 2;
  VisibleRange r;
  // The image edges in section units; HTop is above CentreH because the y axis is flipped.
  r.LLeft = -halfW / v.Scale + v.CentreL;
  r.LRight = halfW / v.Scale + v.CentreL;
  r.HTop = halfV / v.Scale / v.VerticalRatio + v.CentreH;
  r.HBottom = -halfV / v.Scale / v.VerticalRatio + v.CentreH;
  return r;
}

GridStep FindGridStep(double span, double fewest, double most) {
  GridStep s;
  if (!std::isfinite(span) || span <= 0.0) return s;
  // m in {1, 2, 2.5, 5} times 10^p; every change of m moves the count by a
  // factor of at most 2.5, so the search settles within a few rounds per
  // decade of the span.
  double m = 1.0;
  int p = 0;
  // The round and exponent limits end the loop if no step fits, for example when the window
  // between fewest and most is narrower than one change of m and the search oscillates; Valid then
  // stays false.
  for (int round = 0; round < 4000 && p > -320 && p < 320; ++round) {
    const double e = std::pow(10.0, p);
    const double n = span / m / e;
    // Too few lines: step down 5 to 2.5 to 2 to 1 to 0.5 of the next lower decade.
    if (n < fewest) {
      if (m < 1.1) {
        m = 5.0;
        --p;
      } else if (m < 2.1) {
        m = 1.0;
      } else if (m < 2.6) {
        m = 2.0;
      } else {
        m = 2.5;
      }
    } else if (n > most) {
      // Too many lines: step up 1 to 2 to 2.5 to 5 to 1 of the next decade.
      if (m < 1.1) {
        m = 2.0;
      } else if (m < 2.1) {
        m = 2.5;
      } else if (m < 2.6) {
        m = 5.0;
      } else {
        m = 1.0;
        ++p;
      }
    } else {
      s.Step = m * e;
      // Major holds the minor steps per major line, so majors fall every 10^(p+1) for each m.
      // Example: span 60 along L starts at 1 (60 lines, too many), moves to 2 (30 lines, inside
      // 15-37), giving Step 2, Major 5, a major line every 10 m.
      s.Major = m < 1.1 ? 10 : m < 2.1 ? 5 : m < 2.6 ? 4 : 2;
      s.Valid = std::isfinite(s.Step) && s.Step > 0.0;
      return s;
    }
  }
  return s;
}

GridStep GridStepAlongL(double span) { return FindGridStep(span, 15.0, 37.0); }
GridStep GridStepAlongH(double span) { return FindGridStep(span, 10.0, 25.0); }

std::string CursorReadout(const SectionViewSettings& v, int32_t x, int32_t y) {
  return platform::Format("L=%4.3f H=%4.3f", OffsetOfPixel(v, x), HeightOfPixel(v, y));
}

// ---- Renderer -------------------------------------------------------------------

SectionViewRenderer::SectionViewRenderer(SectionDocument& doc, const EditorState& editor, platform::Canvas& canvas)
    : doc_(doc), editor_(editor), canvas_(canvas) {}

int SectionViewRenderer::ClearView() {
  canvas_.SetBrush(kViewBackground);
  canvas_.FillRect(0, 0, canvas_.Width(), canvas_.Height());
  // The canvas size is stored in View so the transforms centre on the current image.
  doc_.View.ImageWidth = canvas_.Width();
  doc_.View.ImageHeight = canvas_.Height();
  return 0;
}

void SectionViewRenderer::EmptyHighlight() {
  highlight_.clear();
  doc_.View.HighlightCount = 0;
}

void SectionViewRenderer::AddHighlight(int32_t x, int32_t y, int32_t pen) {
  // Entries past kHighlightCacheSize are dropped; the View arrays mirror only the first
  // kHighlightCapacity.
  if (static_cast<int>(highlight_.size()) >= kHighlightCacheSize) return;
  highlight_.push_back({x, y, pen});
  // The data file keeps the first 999 entries, as it always has.
  SectionViewSettings& v = doc_.View;
  const int k = static_cast<int>(highlight_.size()) - 1;
  if (k < kHighlightCapacity) {
    v.HighlightX[static_cast<std::size_t>(k)] = x;
    v.HighlightY[static_cast<std::size_t>(k)] = y;
    v.HighlightPen[static_cast<std::size_t>(k)] = pen;
    v.HighlightCount = k + 1;
  }
}

void SectionViewRenderer::EraseHighlight() {
  canvas_.brush.style = platform::BrushStyle::Clear;
  canvas_.SetPen(platform::clBlack);
  // Replays the recorded path in black: pen 3 starts a new stroke, any other pen continues it.
  for (const HighlightEntry& e : highlight_) {
    if (e.pen == 3) canvas_.MoveTo(e.x, e.y);
    else canvas_.LineTo(e.x, e.y);
  }
  EmptyHighlight();
}

int SectionViewRenderer::RedrawView() {
  ClearView();
  EmptyHighlight();
  if (!ViewTransformUsable(doc_.View)) return 0;
  DrawAxesAndGrid();

  const SectionWorkingCopy& w = doc_.WorkingSection;
  const ConversionSettings& conv = doc_.Conversion;
  for (int j = kExtentLineCount - 1; j >= 0; --j) {
    const LayerLine& line = w.Lines[static_cast<std::size_t>(j)];
    if (line.Empty() || !conv.LayerInUse(j)) continue;
    canvas_.SetPen(static_cast<TColor>(doc_.View.Colours[static_cast<std::size_t>(j)]));
    WalkLine(line, nullptr);
  }
  const LayerLine& plan = w.Lines[kPlanLine];
  if (!plan.Empty() && conv.LayerInUse(kPlanLine)) DrawRoadDeduction(plan);

  const int32_t mode = editor_.UiMode;
  const int layer = w.CurrentLayer;
  // Mouse editing highlights the current layer in the highlight colour, layout modes draw frame
  // outlines, tablet reading highlights in the layer's own colour and adds the tablet overlay;
  // each callback runs only when set.
  if (mode >= kUiMouseEditing && mode < kUiDrawingLayout) {
    if (layer >= 0) HighlightLayerLine(layer, kViewHighlight);
  } else if (mode >= kUiDrawingLayout && mode < kUiTabletReading) {
    if (DrawFrameOutlines) DrawFrameOutlines();
  } else if (mode == kUiTabletReading) {
    // Colours is indexed only below kViewColourCount.
    if (layer >= 0 && layer < kViewColourCount)
      HighlightLayerLine(layer, static_cast<TColor>(doc_.View.Colours[static_cast<std::size_t>(layer)]));
    if (DrawTabletOverlay) DrawTabletOverlay();
  }
  return 0;
}

// visit receives each drawn point's pixel and whether it began a new stroke.
void SectionViewRenderer::WalkLine(const LayerLine& line, const std::function<void(int32_t, int32_t, bool)>& visit) {
  bool penUp = true;
  for (const SectionPoint& p : line.Points()) {
    if (!Drawable(p)) {
      penUp = true;
      continue;
    }
    const int32_t x = PixelX(doc_.View, p.L);
    const int32_t y = PixelY(doc_.View, p.H);
    if (penUp) canvas_.MoveTo(x, y);
    else canvas_.LineTo(x, y);
    if (visit) visit(x, y, penUp);
    penUp = false;
  }
}

// At each point a vertical runs from H minus the previous point's road to H minus its own, so a
// change of thickness shows as a step. Example at H 10: road 0.3 then 0.5 moves to 10, draws to
// 9.7, then to 9.7 and down to 9.5. The pen takes colour 12.
void SectionViewRenderer::DrawRoadDeduction(const LayerLine& plan) {
  canvas_.SetPen(static_cast<TColor>(doc_.View.Colours[12]));
  double previous = 0.0;
  bool penUp = true;
  for (const SectionPoint& p : plan.Points()) {
    if (!Drawable(p)) {
      penUp = true;
      continue;
    }
    const int32_t x = PixelX(doc_.View, p.L);
    const int32_t y1 = PixelY(doc_.View, p.H - previous);
    const int32_t y2 = PixelY(doc_.View, p.H - p.Road);
    if (penUp) canvas_.MoveTo(x, y1);
    else canvas_.LineTo(x, y1);
    if (y1 != y2) canvas_.LineTo(x, y2);
    penUp = false;
    previous = p.Road;
    if (previous < kThicknessEpsilon) penUp = true;
  }
}

int SectionViewRenderer::DrawAxesAndGrid() {
  // Checked here too, since VisibleRangeOf divides by the scale.
  if (!ViewTransformUsable(doc_.View)) return 0;
  const VisibleRange r = VisibleRangeOf(doc_.View);
  const GridStep alongL = GridStepAlongL(r.SpanL());
  const GridStep alongH = GridStepAlongH(r.SpanH());
  canvas_.SetPen(kViewGrid);
  canvas_.SetFont(kGridFont, kGridFontHeight, kViewGrid);
  if (alongL.Valid) DrawGridLines(true, r.LLeft, r.LRight, alongL);
  if (alongH.Valid) DrawGridLines(false, r.HTop, r.HBottom, alongH);
  canvas_.SetPen(kViewGrid);
  return 0;
}

namespace {

// The grid lines from one step below the lower end to one step above the
// upper end, as line indexes: line i lies at i x step. Empty when the count
// would be absurd (a step below the resolution of the coordinates).
bool GridIndexes(double lo, double hi, double step, double& first, double& last) {
  // Example: lo 3.2, hi 17.5, step 2 give first 0 and last 10, lines at 0, 2, ..., 18.
  first = std::floor(lo / step) - 1.0;
  last = std::ceil(hi / step) + 1.0;  // exclusive
  // The 9e15 bound keeps indexes below 2^53, where adding 1.0 in the loop still advances.
  return std::isfinite(first) && std::isfinite(last) && last - first <= kMaxGridLines &&
         std::fabs(first) < 9.0e15 && std::fabs(last) < 9.0e15;
}

// With Step 2 and Major 5, indexes 0, 5, 10 fall every 10 m.
bool IsMajor(double index, int major) { return std::fmod(std::fabs(index), static_cast<double>(major)) == 0.0; }

// A label goes on a major line at a whole number of metres.
bool Integral(double value) { return std::fabs(value - std::round(value)) < 0.0001; }

}  // namespace

// Along L the lines are vertical and labelled at top and bottom; along H they are horizontal and
// labelled left and right. The L label is shifted left by about half its width, taking a character
// as half the font height.
void SectionViewRenderer::DrawGridLines(bool alongL, double lo, double hi, const GridStep& s) {
  double first = 0, last = 0;
  // HTop exceeds HBottom, so the ends are ordered before the index search.
  if (!GridIndexes(Smaller(lo, hi), std::max(lo, hi), s.Step, first, last)) return;
  const int32_t w = canvas_.Width();
  const int32_t v = canvas_.Height();
  const int32_t extent = alongL ? w : v;
  const int h = kGridFontHeight;
  for (double i = first; i < last; i += 1.0) {
    const double m = i * s.Step;
    const int32_t p = alongL ? PixelX(doc_.View, m) : PixelY(doc_.View, m);
    // Lines on or beyond the canvas edge are skipped.
    if (p <= 0 || p >= extent) continue;
    canvas_.pen.width = 1;
    if (IsMajor(i, s.Major)) {
      canvas_.pen.width = 2;
      if (Integral(m)) {
        const std::string label = platform::Format("%1.0f", m);
        const int length = static_cast<int>(label.size());
        if (alongL) {
          const int32_t lx = p - h * (length + 1) / 4;
          canvas_.TextOut(lx, 0, label);
          canvas_.TextOut(lx, v - h, label);
        } else {
          canvas_.TextOut(h / 2, p - h, label);
          canvas_.TextOut(w - h * (length + 1) / 2, p - h, label);
        }
      }
    }
    canvas_.MoveTo(alongL ? p : 0, alongL ? 0 : p);
    canvas_.LineTo(alongL ? p : w, alongL ? v : p);
  }
}

// The previous highlight is erased first; each drawable point gets two small circles and is
// recorded so EraseHighlight can replay the path.
int SectionViewRenderer::HighlightLayerLine(int layer, TColor colour) {
  EraseHighlight();
  if (layer < 0 || layer >= kLayerLineCount || !ViewTransformUsable(doc_.View)) return 0;
  canvas_.SetPen(colour);
  WalkLine(doc_.WorkingSection.Lines[static_cast<std::size_t>(layer)], [&](int32_t x, int32_t y, bool first) {
    canvas_.SetPen(kViewPointMark);
    canvas_.Ellipse(x - 1, y - 1, x + 1, y + 1);
    canvas_.Ellipse(x - 2, y - 2, x + 2, y + 2);
    canvas_.SetPen(colour);
    AddHighlight(x, y, first ? 3 : 2);
  });
  return 0;
}

int SectionViewRenderer::DrawEditorPreview(const PointGrid& grid, TColor colour) {
  EraseHighlight();
  if (!ViewTransformUsable(doc_.View)) return 0;
  canvas_.SetPen(colour);
  bool penUp = true;
  // A row missing L or H, or with a height beyond the draw limit, breaks the stroke.
  for (int row = 1; row <= kGridPointRows; ++row) {
    double l = 0.0, h = 0.0;
    if (grid.IsEmpty(kGridColumnL, row) || grid.IsEmpty(kGridColumnH, row)) {
      penUp = true;
      continue;
    }
    grid.GetGridCellValue(kGridColumnL, row, l);
    grid.GetGridCellValue(kGridColumnH, row, h);
    if (std::fabs(h) > kDrawnHeightLimit) {
      penUp = true;
      continue;
    }
    const int32_t x = PixelX(doc_.View, l);
    const int32_t y = PixelY(doc_.View, h);
    if (penUp) canvas_.MoveTo(x, y);
    else canvas_.LineTo(x, y);
    AddHighlight(x, y, penUp ? 3 : 2);
    penUp = false;
  }
  return 0;
}

int SectionViewRenderer::DrawXorRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // With an Xor pen, drawing the same rectangle twice restores the pixels, so repeating the call
  // removes it.
  canvas_.SetPen(platform::clYellow, 1, platform::PenStyle::Solid, platform::PenMode::Xor);
  canvas_.brush.style = platform::BrushStyle::Clear;
  canvas_.Rectangle(x1, y1, x2, y2);
  canvas_.SetPen(kViewGrid);
  return 0;
}

// ---- View changes -------------------------------------------------------------

namespace {

// A step of 0 would make stepping the bar a no-op.
int32_t AtLeastOne(int32_t v) { return v == 0 ? 1 : v; }

constexpr int32_t kBarLimit = 1000000000;

int32_t BarValue(double v) { return platform::SaturatingTrunc(v, kBarLimit); }

}  // namespace

void SectionViewRenderer::SetBarPosition(bool alongL, int32_t position) {
  const ScrollBarState& bar = alongL ? ScrollBar1 : ScrollBar2;
  // The handler runs only on a real move, so an unchanged position causes no redraw.
  position = std::clamp(position, bar.Min, bar.Max);
  if (position == bar.Position) return;
  if (alongL) ScrollBar1Change(position);
  else ScrollBar2Change(position);
}

int SectionViewRenderer::ShowWholeSection() {
  doc_.RecomputeWorkingExtents();
  SectionWorkingCopy& w = doc_.WorkingSection;
  // An empty extent (max below min after recomputation) falls back to -100..100.
  if (w.LMax < w.LMin) {
    w.LMax = 100.0;
    w.LMin = -100.0;
  }
  if (w.HMax < w.HMin) {
    w.HMax = 100.0;
    w.HMin = -100.0;
  }
  SectionViewSettings& v = doc_.View;
  v.ImageWidth = canvas_.Width();
  v.ImageHeight = canvas_.Height();
  // Each span gets a 10 m margin. Example: width 800 and L 0..150 give sL = 800 / 160 = 5;
  // ChooseScale keeps the smaller of sL and sH times VerticalRatio.
  const double sL = v.ImageWidth / (w.LMax - w.LMin + 10.0);
  const double sH = v.ImageHeight / (w.HMax - w.HMin + 10.0) / v.VerticalRatio;
  const double scale = AcceptableViewScale(ChooseScale(sL, sH, v.VerticalRatio));
  if (!std::isnan(scale)) {
    v.CentreL = (w.LMax + w.LMin) * 0.5;
    v.CentreH = (w.HMax + w.HMin) * 0.5;
    v.Scale = scale;
  }

  // Each bar covers the extent plus one span on either side. Example: L -50..50 gives range
  // -150..150, LargeChange 33, SmallChange 3.
  auto range = [](ScrollBarState& bar, double lo, double hi) {
    const double span = hi - lo;
    bar.Min = BarValue(lo - span);
    bar.Max = std::max(bar.Min, BarValue(hi + span));
    bar.LargeChange = AtLeastOne(BarValue(span / 3.0));
    bar.SmallChange = AtLeastOne(BarValue(span / 30.0));
    bar.Position = std::clamp(bar.Position, bar.Min, bar.Max);
  };
  // The bars' ranges change without moving the view; only a new position
  // moves the centre onto the bar (as the bar's change handler does).
  const int32_t old1 = ScrollBar1.Position, old2 = ScrollBar2.Position;
  range(ScrollBar1, w.LMin, w.LMax);
  range(ScrollBar2, w.HMin, w.HMax);
  // New positions are the extent centres, truncated and clamped into the new ranges; through the
  // handler CentreL then lands on a whole metre.
  const int32_t new1 = std::clamp(BarValue((w.LMax + w.LMin) * 0.5), ScrollBar1.Min, ScrollBar1.Max);
  const int32_t new2 = std::clamp(BarValue((w.HMax + w.HMin) * 0.5), ScrollBar2.Min, ScrollBar2.Max);
  ScrollBar1.Position = old1;
  ScrollBar2.Position = old2;
  if (new1 != old1) ScrollBar1Change(new1);
  if (new2 != old2) ScrollBar2Change(new2);
  RedrawView();
  return 0;
}

bool SectionViewRenderer::ZoomBy(double factor) {
  const double scale = doc_.View.Scale * factor;
  // An out-of-range zoom is refused with no redraw, unlike AcceptableViewScale, which clamps.
  if (!std::isfinite(scale) || scale < kMinViewScale || scale > kMaxViewScale) return false;
  doc_.View.Scale = scale;
  RedrawView();
  return true;
}

void SectionViewRenderer::ScrollBar1Change(int32_t position) {
  ScrollBar1.Position = position;
  doc_.View.CentreL = position;
  RedrawView();
}

void SectionViewRenderer::ScrollBar2Change(int32_t position) {
  ScrollBar2.Position = position;
  // The vertical bar is mirrored in its range. Example: Min -150, Max 150, position 40 gives
  // CentreH -40.
  doc_.View.CentreH = static_cast<double>(ScrollBar2.Max) + ScrollBar2.Min - position;
  RedrawView();
}

void SectionViewRenderer::StepScrollBar(bool alongL, int sign) {
  const ScrollBarState& bar = alongL ? ScrollBar1 : ScrollBar2;
  // BarValue saturates the sum before SetBarPosition clamps it to the bar.
  SetBarPosition(alongL, BarValue(static_cast<double>(bar.Position) + sign * static_cast<double>(bar.LargeChange)));
}

void SectionViewRenderer::StepScrollBar1(int sign) { StepScrollBar(true, sign); }
void SectionViewRenderer::StepScrollBar2(int sign) { StepScrollBar(false, sign); }

bool SectionViewRenderer::ZoomToRectangle(bool zoomIn, const PickRect& r) {
  SectionViewSettings& v = doc_.View;
  if (!ViewTransformUsable(v)) return false;
  const double l1 = OffsetOfPixel(v, r.X1), h1 = HeightOfPixel(v, r.Y1);
  const double l2 = OffsetOfPixel(v, r.X2), h2 = HeightOfPixel(v, r.Y2);
  double sL = 0.0, sH = 0.0;
  // Zooming in fits the picked area plus 10 m to the image; zooming out fits the whole visible
  // range into the rectangle's pixel size. The rectangle's centre becomes the new centre either
  // way.
  if (zoomIn) {
    sL = v.ImageWidth / (std::fabs(l1 - l2) + 10.0);
    sH = v.ImageHeight / (std::fabs(h1 - h2) + 10.0);
  } else {
    const VisibleRange whole = VisibleRangeOf(v);
    sL = std::abs(static_cast<double>(r.X1) - r.X2) / (whole.SpanL() + 10.0);
    sH = std::abs(static_cast<double>(r.Y1) - r.Y2) / (whole.SpanH() + 10.0) / v.VerticalRatio;
  }
  const double scale = AcceptableViewScale(ChooseScale(sL, sH, v.VerticalRatio));
  const double centreL = (l1 + l2) * 0.5;
  const double centreH = (h1 + h2) * 0.5;
  if (std::isnan(scale) || !std::isfinite(centreL) || !std::isfinite(centreH)) return false;
  v.Scale = scale;
  v.CentreL = centreL;
  v.CentreH = centreH;

  auto place = [](const ScrollBarState& bar, double value) {
    // Values outside the bar are pinned to its ends before truncation, so a far centre cannot
    // overflow.
    if (bar.Min > value) return bar.Min;
    if (bar.Max < value) return bar.Max;
    return BarValue(value);
  };
  SetBarPosition(true, place(ScrollBar1, centreL));
  // The vertical bar is mirrored, so the centre height is reflected before placing it.
  SetBarPosition(false, place(ScrollBar2, static_cast<double>(ScrollBar2.Max) + ScrollBar2.Min - centreH));
  RedrawView();
  return true;
}

}  // namespace tindel
