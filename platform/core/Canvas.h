// A drawing surface with the rules of the GDI drawing calls (colours, pen
// modes, text cells), so that the plan view, the section view, contour
// labels and previews can be drawn and tested without a window.
//
// Rules every implementation keeps:
// - Colours are TColor values 0x00BBGGRR (red is 0x0000FF).
// - A one-pixel line from A to B leaves out the pixel at B, so the segments of
//   a path meet without drawing their shared corner twice.
// - Rectangle, FillRect and Ellipse take (left, top, right, bottom) and leave
//   out the right column and the bottom row.
// - Pen mode Xor (14) combines the pen colour with the picture by exclusive
//   or: the same call made twice leaves the picture exactly as it was (rubber
//   bands). Copy (4) paints the colour.
// - A dotted pen paints its gaps in the brush colour when the brush is solid
//   (through the same pen mode) and leaves them untouched under a clear brush.
//   Pens wider than one pixel are always solid.
// - Rectangle, Ellipse and Polygon fill their inside with a solid brush and
//   outline it with the pen, both through the pen mode. FillRect paints the
//   brush colour and ignores the pen.
// - Text is UTF-8 (convert CP932 record text with platform::ToUtf8). TextOut
//   places the top-left corner of the text cell at (x, y), turned by
//   font.angle tenths of a degree counter-clockwise around that corner. A solid
//   brush paints the cell behind the text; a clear brush leaves it. Text is
//   always painted in copy mode.
// - Font height is the cell height in pixels (ascent + descent), as a positive
//   GDI font height gives it. Faces named "ＭＳゴシック", "ＭＳ ゴシック" and
//   "ＭＳ Ｐゴシック" map to an installed Japanese Gothic face.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Colour value 0x00BBGGRR.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

constexpr int RedOf(TColor c) { return c & 0xFF; }
constexpr int GreenOf(TColor c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(TColor c) { return (c >> 16) & 0xFF; }
constexpr TColor RGBColor(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// 0x00RRGGBB (the order of image pixels) from and to a TColor.
constexpr std::uint32_t ToRgb(TColor c) {
  return (static_cast<std::uint32_t>(RedOf(c)) << 16) | (static_cast<std::uint32_t>(GreenOf(c)) << 8) |
         static_cast<std::uint32_t>(BlueOf(c));
}
constexpr TColor FromRgb(std::uint32_t rgb) {
  return RGBColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

// Pen modes by their Windows numbers, so that callers can pass the numbers
// 4 and 14 they were written with: PenMode(14) is Xor. Any value other than
// Xor draws as Copy.
enum class PenMode : int { Copy = 4, Xor = 14 };
enum class PenStyle { Solid, Dot, Clear };
enum class BrushStyle { Solid, Clear };

struct Pen {
  TColor color = clBlack;
  int width = 1;
  PenStyle style = PenStyle::Solid;
  PenMode mode = PenMode::Copy;
  bool operator==(const Pen&) const = default;
};

struct Brush {
  TColor color = clWhite;
  BrushStyle style = BrushStyle::Solid;
  bool operator==(const Brush&) const = default;
};

struct Font {
  std::string name = "ＭＳゴシック";
  int height = 12;  // cell height in pixels
  TColor color = clBlack;
  bool bold = false;
  int angle = 0;  // tenths of a degree, counter-clockwise
  bool operator==(const Font&) const = default;
};

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Drawing state, read by every call that follows (set them like the
  // properties of a canvas: canvas.pen.color = clYellow).
  Pen pen;
  Brush brush;
  Font font;

  // Convenience setters for the common combinations.
  void SetPen(TColor color, int width = 1, PenStyle style = PenStyle::Solid, PenMode mode = PenMode::Copy) {
    pen = Pen{color, width, style, mode};
  }
  void SetBrush(TColor color, BrushStyle style = BrushStyle::Solid) { brush = Brush{color, style}; }
  void SetFont(std::string_view name, int height, TColor color, int angle = 0, bool bold = false) {
    font = Font{std::string(name), height, color, bold, angle};
  }

  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // Pen position and lines from it.
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  Point PenPos() const { return penPos_; }

  // Connected segments through the points; the last point is left out, so a
  // closed path (last point equal to the first) draws every pixel once.
  // The pen position does not change.
  virtual void Polyline(std::span<const Point> points) = 0;
  // A closed figure: filled with the brush, outlined with the pen.
  virtual void Polygon(std::span<const Point> points) = 0;
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
  virtual void FillRect(int left, int top, int right, int bottom) = 0;
  virtual void Ellipse(int left, int top, int right, int bottom) = 0;

  // One pixel (always copy mode). Outside the canvas: ignored on write, black
  // on read.
  virtual void SetPixel(int x, int y, TColor color) = 0;
  virtual TColor Pixel(int x, int y) const = 0;

  virtual void TextOut(int x, int y, std::string_view utf8) = 0;
  // Advance width and cell height of the text in the current font.
  virtual int TextWidth(std::string_view utf8) const = 0;
  virtual int TextHeight(std::string_view utf8) const = 0;

  // Paints the whole canvas in one colour (brush and pen are unchanged).
  void Clear(TColor color);

 protected:
  // A line from `from` to `to` (to left out for a one-pixel pen). The pen
  // position is updated by the caller.
  virtual void DrawLine(Point from, Point to) = 0;
  // Told of every MoveTo (for recording); nothing to do for drawing.
  virtual void OnMoveTo(Point) {}

 private:
  Point penPos_;
};

// Width of a text in a fixed-pitch Japanese Gothic face of the given cell
// height: half the height for every one-byte character of CP932 (ASCII and
// half-width katakana), the whole height for every other character. This is
// the metric of "ＭＳゴシック" and of its stand-in; canvases without a font
// engine use it.
int FixedPitchTextWidth(std::string_view utf8, int height);

// The installed font family that stands in for a Windows face name:
// "ＭＳゴシック"/"ＭＳ ゴシック"/"MS Gothic" -> "IPAGothic", the proportional
// "ＭＳ Ｐゴシック" -> "IPAPGothic", the Mincho faces -> "IPAMincho" /
// "IPAPMincho"; any other name is returned as it is.
std::string StandInFontFamily(std::string_view faceName);

}  // namespace platform
