/*
 * Gives the Canvas base its own behaviour: MoveTo and LineTo keep the pen position and pass each
 * move or segment to the OnMoveTo and DrawLine hooks, and Clear paints through FillRect with a
 * borrowed brush. It also holds two font helpers for canvases without a font engine.
 */
#include "platform/core/Canvas.h"

#include <algorithm>
#include <cctype>

namespace platform {

void Canvas::MoveTo(int x, int y) {
  penPos_ = Point{x, y};
  OnMoveTo(penPos_);
}

// DrawLine must see the old pen position, so the position is updated only after the segment is
// drawn.
void Canvas::LineTo(int x, int y) {
  Point to{x, y};
  DrawLine(penPos_, to);
  penPos_ = to;
}

// The brush is restored afterwards, and FillRect ignores the pen, so Clear leaves the drawing
// state as it found it.
void Canvas::Clear(TColor color) {
  Brush saved = brush;
  brush = Brush{color, BrushStyle::Solid};
  FillRect(0, 0, Width(), Height());
  brush = saved;
}

int FixedPitchTextWidth(std::string_view utf8, int height) {
  const int half = height / 2;
  int width = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // A multibyte sequence cut off by the end of the text, or a stray byte of 0x80 or above,
    // counts as one byte and so as half a cell.
    if (i + len > utf8.size()) len = 1;
    char32_t cp = c;
    if (len > 1) {
      cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
      for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    // ASCII and the half-width katakana block are one byte in CP932.
    bool oneByte = cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F) || (len == 1 && c >= 0x80);
    // At height 12, "Aア" with a full-width katakana is 6 + 12 = 18, while a half-width katakana
    // adds only 6 even though it takes three UTF-8 bytes.
    width += oneByte ? half : height;
    i += len;
  }
  return width;
}

std::string StandInFontFamily(std::string_view faceName) {
  std::string lower;
  // The name is lowercased so that "MS PGothic" matches "pgothic". "ＭＳ Ｐゴシック" holds both "Ｐ" and
  // "ゴシック" and maps to IPAPGothic.
  for (char ch : faceName) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  auto has = [&](std::string_view s) { return lower.find(s) != std::string::npos; };
  bool proportional = has("Ｐ") || has("pgothic") || has("pmincho") || has("ms p ");
  if (has("ゴシック") || has("gothic")) return proportional ? "IPAPGothic" : "IPAGothic";
  if (has("明朝") || has("mincho")) return proportional ? "IPAPMincho" : "IPAMincho";
  return std::string(faceName);
}

}  // namespace platform
