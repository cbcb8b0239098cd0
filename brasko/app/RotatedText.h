// Rotated Shift-JIS text on the plan view: the contour labels, the soil
// names of the cut/fill map and the label pick all write their text this way.
//
// The text is laid out character by character in a fixed-pitch Gothic face:
// a one-byte character advances half the pitch, a two-byte character the
// whole pitch. (x, y) is the lower-left corner of the first character cell,
// and the text runs at `angle` degrees counter-clockwise (screen y grows
// downward). Each character is written with the canvas text output at its
// cell's top-left corner, both coordinates truncated toward zero.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Canvas.h"

namespace brasko {

// Colour argument of DrawRotatedText.
enum RotatedTextColour : int {
  kRotatedTextWhite = 0,
  kRotatedTextYellow = 1,  // any other value is black
};

// Text whose cell height, in pixels, is above this is not drawn: no screen
// could show one character of it, and no font engine should be asked for it.
constexpr double kRotatedTextMaxHeight = 16384.0;

struct RotatedGlyph {
  int x = 0;           // the character cell's top-left corner
  int y = 0;
  std::string cp932;   // the character's bytes (one or two)
};

// Where each character of the CP932 text goes. Empty when a coordinate, the
// height, the pitch or the angle is not a finite number, or the height is
// above kRotatedTextMaxHeight. A lead byte without its trail byte counts as
// a one-byte character.
std::vector<RotatedGlyph> LayoutRotatedText(double x, double y, double height, double pitch, std::string_view cp932,
                                            double angle);

// The font the text is drawn in: "ＭＳ ゴシック", cell height trunc(height)
// pixels, escapement trunc(angle) × 10 tenths of a degree, in the colour
// (0 white, 1 yellow, any other value black).
platform::Font RotatedTextFont(double height, double angle, int colour);

// Draws the text on the canvas with a clear brush (left clear afterwards) and
// returns the number of bytes of text processed.
int DrawRotatedText(platform::Canvas& canvas, double x, double y, double height, double pitch,
                    std::string_view cp932, double angle, int colour);

}  // namespace brasko
