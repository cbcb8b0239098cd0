/*
 * Lays out CP932 text one character at a time along a rotated baseline and draws each character
 * with the canvas text output. LayoutRotatedText computes positions only, with no canvas.
 * DrawRotatedText builds the rotated font, writes each glyph at its computed corner, and restores
 * the font the canvas had before.
 */
#include "brasko/app/RotatedText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "brasko/calc/ContourView.h"
#include "platform/core/Cp932.h"

namespace brasko {

namespace {

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

std::vector<RotatedGlyph> LayoutRotatedText(double x, double y, double height, double pitch, std::string_view cp932,
                                            double angle) {
  std::vector<RotatedGlyph> glyphs;
  // Non-finite or oversized inputs give no glyphs, so nothing reaches the trigonometry or the
  // pixel conversion.
  if (!Finite(x) || !Finite(y) || !Finite(height) || !Finite(pitch) || !Finite(angle)) return glyphs;
  if (std::abs(height) > kRotatedTextMaxHeight || std::abs(pitch) > kRotatedTextMaxHeight) return glyphs;
  const double a = angle * std::numbers::pi / 180.0;
  const double a90 = (angle + 90.0) * std::numbers::pi / 180.0;
  // The sine is negated because screen y grows downward. For example, angle 0 gives direction (1,
  // 0), and angle 90 gives (0, -1), straight up the screen.
  const double dirX = std::cos(a), dirY = -std::sin(a);
  // `up` is perpendicular to the run of the text. Moving by `height` along it takes the lower-left
  // cell corner to the top-left corner that TextOut expects.
  const double upX = std::cos(a90), upY = -std::sin(a90);
  // d is the cell space left over when the pitch exceeds the height. For example, pitch 20 and
  // height 16 give d = 4, so a two-byte character shifts 2 along the run and a one-byte character
  // shifts 1.
  const double d = pitch - height;
  double posX = x, posY = y;
  std::size_t at = 0;
  while (at < cp932.size()) {
    // A lead byte at the very end counts as a one-byte character, so substr never reaches past the
    // text.
    const bool twoBytes = platform::IsCp932LeadByte(static_cast<unsigned char>(cp932[at])) && at + 1 < cp932.size();
    const double shift = twoBytes ? 0.5 * d : 0.25 * d;
    const double gx = posX + shift * dirX + height * upX;
    const double gy = posY + shift * dirY + height * upY;
    RotatedGlyph g;
    // Truncated toward zero, within the pixel range of the plan view.
    g.x = SaturatePixel(std::trunc(gx));
    g.y = SaturatePixel(std::trunc(gy));
    g.cp932 = std::string(cp932.substr(at, twoBytes ? 2 : 1));
    glyphs.push_back(std::move(g));
    const double advance = twoBytes ? pitch : 0.5 * pitch;
    posX += advance * dirX;
    posY += advance * dirY;
    at += twoBytes ? 2 : 1;
  }
  return glyphs;
}

platform::Font RotatedTextFont(double height, double angle, int colour) {
  platform::Font f;
  f.name = "ＭＳ ゴシック";
  // Height and angle are clamped before the int conversion so that huge values stay representable.
  // An angle of 36000 degrees becomes an escapement of 360000 tenths.
  const double h = Finite(height) ? std::clamp(std::trunc(height), -kRotatedTextMaxHeight, kRotatedTextMaxHeight) : 0.0;
  f.height = static_cast<int>(h);
  const double deg = Finite(angle) ? std::clamp(std::trunc(angle), -36000.0, 36000.0) : 0.0;
  f.angle = static_cast<int>(deg) * 10;
  f.color = colour == kRotatedTextWhite ? platform::clWhite
            : colour == kRotatedTextYellow ? platform::RGBColor(255, 255, 0)
                                           : platform::clBlack;
  f.bold = false;
  return f;
}

int DrawRotatedText(platform::Canvas& canvas, double x, double y, double height, double pitch,
                    std::string_view cp932, double angle, int colour) {
  canvas.brush.style = platform::BrushStyle::Clear;
  const std::vector<RotatedGlyph> glyphs = LayoutRotatedText(x, y, height, pitch, cp932, angle);
  // The byte count is returned even when nothing is laid out. In that case the font is untouched,
  // but the brush has already been set to clear.
  if (glyphs.empty()) return static_cast<int>(cp932.size());
  // The caller's font is saved here and put back after the loop.
  const platform::Font saved = canvas.font;
  canvas.font = RotatedTextFont(height, angle, colour);
  for (const RotatedGlyph& g : glyphs) {
    const unsigned char first = static_cast<unsigned char>(g.cp932[0]);
    // Plain ASCII is the same in both encodings.
    if (g.cp932.size() == 1 && first < 0x80)
      canvas.TextOut(g.x, g.y, g.cp932);
    else
      canvas.TextOut(g.x, g.y, platform::ToUtf8(g.cp932));
  }
  canvas.font = saved;
  return static_cast<int>(cp932.size());
}

}  // namespace brasko
