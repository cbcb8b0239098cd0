// The section view: the current section drawn as offset L across and height
// H up, with its grid and labels, the layer lines, the road-deduction line
// and the overlay of the main window's mode; the transform between metres
// and pixels, the fit of the whole section, zoom and scroll, and the
// transient marks (highlight of the edited line, the table editor's preview,
// the rubber band of the rectangle zoom).
//
// Everything is drawn on a platform Canvas (the main window's image), so the
// view can be drawn and checked without a window. Transient marks are drawn
// over the picture and removed by drawing them again: the rubber band with an
// exclusive-or pen, the highlighted line in black.
//
// The view never hangs or converts out of range: a span that is not above
// zero, or a scale or ratio that is not a finite positive number, keeps the
// old view (nothing is drawn but the background); the grid walks by line
// index with a bounded count; every pixel is clamped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Canvas.h"
#include "tindel/core/EditorModes.h"
#include "tindel/core/SectionDocument.h"

namespace tindel {

class PointGrid;

// Colours of the view (0x00BBGGRR).
constexpr platform::TColor kViewBackground = platform::clBlack;
constexpr platform::TColor kViewGrid = platform::clGray;
constexpr platform::TColor kViewHighlight = platform::clYellow;
constexpr platform::TColor kViewPointMark = platform::clRed;

// The scale (pixels per metre) stays within these bounds, whatever zoom or
// fit asks for.
constexpr double kMinViewScale = 1e-6;
constexpr double kMaxViewScale = 1e6;
// Pixels are clamped to +-this value before they reach the canvas.
constexpr int32_t kViewPixelLimit = 10000000;
// Points with |H| above this are marks, not drawn.
constexpr double kDrawnHeightLimit = 9000.0;
// The highlight cache holds a whole line in memory; the data file keeps its
// first 999 entries.
constexpr int kHighlightCacheSize = kMaxLinePoints;

// ---- Transform -----------------------------------------------------------------
// With W/2 and V/2 the integer halves of the image size:
//   pixel x = trunc((L - centre L) * scale + W/2)
//   pixel y = trunc(-(H - centre H) * scale * ratio + V/2)
int32_t PixelX(const SectionViewSettings& v, double l);
int32_t PixelY(const SectionViewSettings& v, double h);
double OffsetOfPixel(const SectionViewSettings& v, int32_t x);
double HeightOfPixel(const SectionViewSettings& v, int32_t y);
// Scale and vertical ratio are finite and above zero.
bool ViewTransformUsable(const SectionViewSettings& v);
// A scale the view accepts: finite and above zero, clamped to the bounds;
// NaN for anything else.
double AcceptableViewScale(double scale);

// The metres the whole image covers.
struct VisibleRange {
  double LLeft = 0, LRight = 0, HTop = 0, HBottom = 0;
  double SpanL() const;
  double SpanH() const;
};
VisibleRange VisibleRangeOf(const SectionViewSettings& v);

// The grid step m x 10^p (m in 1, 2, 2.5, 5) that gives between `fewest` and
// `most` lines over the span, and the number of steps between major lines
// (10, 5, 4, 2: majors fall on multiples of 10 x 10^p). Not valid for a span
// that is not a finite number above zero.
struct GridStep {
  bool Valid = false;
  double Step = 0.0;
  int Major = 0;
};
GridStep FindGridStep(double span, double fewest, double most);
// Along L the view wants 15 to 37 lines, along H 10 to 25.
GridStep GridStepAlongL(double span);
GridStep GridStepAlongH(double span);

// The cursor read-out "L=%4.3f H=%4.3f" of a pixel.
std::string CursorReadout(const SectionViewSettings& v, int32_t x, int32_t y);

// A scroll bar as the view keeps it; the window shows it.
struct ScrollBarState {
  int32_t Min = 0;
  int32_t Max = 100;
  int32_t Position = 0;
  int32_t LargeChange = 1;
  int32_t SmallChange = 1;
  friend bool operator==(const ScrollBarState&, const ScrollBarState&) = default;
};

// The rubber band's corners in pixels: the first corner, then the second.
struct PickRect {
  int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  friend bool operator==(const PickRect&, const PickRect&) = default;
};

class SectionViewRenderer {
 public:
  SectionViewRenderer(SectionDocument& doc, const EditorState& editor, platform::Canvas& canvas);

  // ScrollBar1 moves along L, ScrollBar2 along H (its top is the highest H).
  ScrollBarState ScrollBar1;
  ScrollBarState ScrollBar2;

  // Overlays of later modes: the drawing frames (UiMode 300) and the points
  // read from the tablet (UiMode 400, after the highlight). Empty: nothing.
  std::function<void()> DrawFrameOutlines;
  std::function<void()> DrawTabletOverlay;

  // ---- Drawing (each returns 0) ----------------------------------------------
  // Fills the image black and records its size.
  int ClearView();
  // The whole view for the current mode: background, grid, layer lines 11
  // down to 0, road-deduction line, mode overlay. Empties the highlight cache.
  int RedrawView();
  int DrawAxesAndGrid();
  // Erases the cached polyline (drawing it again in black), then draws the
  // working line in `colour` with red point marks and caches it.
  int HighlightLayerLine(int layer, platform::TColor colour);
  // Erases the cached polyline and draws the line the table editor's grid
  // holds (rows 1-999 whose L and H are filled and |H| <= 9000), caching it.
  int DrawEditorPreview(const PointGrid& grid, platform::TColor colour);
  // The rubber band: a yellow rectangle drawn with an exclusive-or pen, so
  // drawing it twice restores the image.
  int DrawXorRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // Forgets the cached polyline without drawing.
  void EmptyHighlight();
  int HighlightCount() const { return static_cast<int>(highlight_.size()); }

  // ---- View changes -------------------------------------------------------------
  // Fits scale and centre to the working section (an empty one to +-100 m),
  // sets the scroll bars' ranges and redraws.
  int ShowWholeSection();
  // Scale x factor (zoom in 1.5, zoom out 2/3), then redraw. False, and the
  // view unchanged, when the result would leave the scale's bounds or not be
  // a number.
  bool ZoomBy(double factor);
  // The scroll bars' change handlers: the centre follows the bar's position
  // (for H: maximum + minimum - position) and the view is redrawn.
  void ScrollBar1Change(int32_t position);
  void ScrollBar2Change(int32_t position);
  // Moves a bar by its large change within its range (the table editor's
  // arrow buttons); a change runs its change handler.
  void StepScrollBar1(int sign);
  void StepScrollBar2(int sign);
  // The new view of a finished rectangle zoom (in, or out) between the
  // rectangle's corners: centre, scale, bar positions, redraw. False, and
  // nothing changed, when the rectangle gives no usable scale (a zoom-out
  // rectangle of zero width or height).
  bool ZoomToRectangle(bool zoomIn, const PickRect& r);

  platform::Canvas& canvas() { return canvas_; }
  const SectionViewSettings& settings() const { return doc_.View; }

 private:
  struct HighlightEntry {
    int32_t x, y, pen;  // pen 3: move to, 2: draw to
  };
  void EraseHighlight();
  void AddHighlight(int32_t x, int32_t y, int32_t pen);
  // Draws the line's drawable points joined in runs (a mark breaks a run)
  // with the current pen; `visit` sees each point's pixel and whether it
  // began a run.
  void WalkLine(const LayerLine& line, const std::function<void(int32_t, int32_t, bool)>& visit);
  void DrawRoadDeduction(const LayerLine& plan);
  // The grid lines across L (alongL) or across H between lo and hi metres,
  // with the labels of the major lines at whole metres.
  void DrawGridLines(bool alongL, double lo, double hi, const GridStep& s);
  // Sets a bar's position (ScrollBar1 when alongL, else ScrollBar2); runs
  // its change handler when it moved.
  void SetBarPosition(bool alongL, int32_t position);
  void StepScrollBar(bool alongL, int sign);

  SectionDocument& doc_;
  const EditorState& editor_;
  platform::Canvas& canvas_;
  std::vector<HighlightEntry> highlight_;
};

}  // namespace tindel
