// A canvas that computes its pixels itself, so every rule of Canvas.h holds
// exactly (left-out end pixels, exclusive or, dotted pens, exclusive right
// and bottom edges) whatever paints them on screen. Pixels are stored as
// 0xFFRRGGBB words, the layout of a 32-bit RGB image, so a window can show
// the same memory.
//
// Glyphs come from a TextEngine (the Qt face supplies one); without one, text
// is measured with the fixed-pitch Gothic metric and only its background is
// painted.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Canvas.h"

namespace platform {

class TextEngine {
 public:
  virtual ~TextEngine() = default;
  virtual int Width(const Font& font, std::string_view utf8) = 0;
  virtual int Height(const Font& font, std::string_view utf8) = 0;
  // Appends the pixels covered by the glyphs of the text, drawn with the top
  // left corner of its cell at (x, y) and turned by font.angle. Pixels may lie
  // outside the canvas; a pixel may appear more than once.
  virtual void Rasterize(const Font& font, int x, int y, std::string_view utf8, std::vector<Point>& out) = 0;
};

class RasterCanvas : public Canvas {
 public:
  // A canvas with its own pixel memory, filled with `fill`.
  explicit RasterCanvas(int width = 0, int height = 0, TColor fill = clBlack);

  // New size; the whole picture is filled with `fill`.
  virtual void Resize(int width, int height, TColor fill = clBlack);

  int Width() const override { return ConstSurface().width; }
  int Height() const override { return ConstSurface().height; }

  // The engine that shapes text (not owned); nullptr for none.
  void SetTextEngine(TextEngine* engine) { textEngine_ = engine; }
  TextEngine* textEngine() const { return textEngine_; }

  void Polyline(std::span<const Point> points) override;
  void Polygon(std::span<const Point> points) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void FillRect(int left, int top, int right, int bottom) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void SetPixel(int x, int y, TColor color) override;
  TColor Pixel(int x, int y) const override;
  void TextOut(int x, int y, std::string_view utf8) override;
  int TextWidth(std::string_view utf8) const override;
  int TextHeight(std::string_view utf8) const override;

  // Every pixel as 0x00RRGGBB, row by row: a picture tests can compare.
  std::vector<std::uint32_t> Snapshot() const;

 protected:
  struct Surface {
    std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // pixels from one row to the next
  };
  struct ConstSurfaceView {
    const std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
  };
  // The memory drawn into. A subclass that keeps its pixels elsewhere (an
  // image of the window system) overrides both; MutableSurface is called once
  // at the start of every drawing call.
  virtual Surface MutableSurface();
  virtual ConstSurfaceView ConstSurface() const;

  void DrawLine(Point from, Point to) override;

 private:
  struct Span {
    int y, x0, x1;  // x1 exclusive
  };
  void StrokePath(std::span<const Point> points, bool closed);
  void AddLine(Point a, Point b, bool includeEnd, long long& step);
  void AddPenPixel(int x, int y, long long step);
  void FillPolygonSpans(const std::vector<std::pair<double, double>>& pts);
  void AddSpan(int y, int x0, int x1);
  // Rectangle's outline with a solid one-pixel pen in copy mode and no
  // brush (the cell frames of a map draw thousands): the same pixels as the
  // general path, written directly.
  void StrokeThinFrame(int left, int top, int right, int bottom);
  // A solid one-pixel pen in copy mode: what lines and outlines drawn with
  // it set does not depend on the order of their pixels.
  bool ThinSolidCopyPen() const;
  void Apply(TColor penColor, bool xorMode);
  void ClearScratch();
  bool TextMayShow(int x, int y, std::string_view utf8) const;

  TextEngine* textEngine_ = nullptr;
  std::vector<std::uint32_t> own_;
  int ownWidth_ = 0;
  int ownHeight_ = 0;

  // Scratch of one drawing call: pen pixels, dotted-pen gap pixels, brush spans.
  std::vector<Point> penOn_;
  std::vector<Point> penGap_;
  std::vector<Span> spans_;
  int clipW_ = 0;
  int clipH_ = 0;
  // While set, one-pixel pen pixels go straight to the surface.
  struct DirectPen {
    std::uint32_t* bits = nullptr;
    int stride = 0;
    std::uint32_t rgb = 0;
  };
  DirectPen direct_;
};

}  // namespace platform
