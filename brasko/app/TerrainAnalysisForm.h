// The logic of the terrain-analysis dialog (TTKI_Draw, 地形分析図): the
// texts it shows, the formats of its edits, the chaining of neighbouring
// class bounds, the arrow images and the store on closing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "brasko/app/TerrainAnalysisDrawing.h"

namespace brasko {

struct Project;
struct TerrainAnalysisSettings;

// A numeric edit left with something that is not a number.
inline constexpr const char* kTerrainNotNumberMessage = "数値を入力して下さい。";
// A symbol holds at most this many CP932 bytes (and its terminating zero).
inline constexpr int kTerrainSymbolMaxBytes = 7;

// The number formats of the dialog's edits.
enum class TerrainEditFormat {
  kArrowLength,  // "%3.2f"
  kTextSize,     // "%2.1f"
  kDecimals,     // "%d"
  kTwoDecimals,  // "%3.2f": direction centres and ranges, elevation bounds
  kFourDecimals, // "%3.4f": gradient bounds
};

std::string FormatTerrainValue(double value, TerrainEditFormat format);
// The text an edit shows after leaving it: the value read strictly and
// written back in its format; nothing when the text is not a number.
std::optional<std::string> ReformatTerrainEdit(std::string_view text, TerrainEditFormat format);

// "現況標高の範囲\nfrom: %8.3f m\nto  : %8.3f m" over the ground heights of the
// live grid points (999999.0 and -999999.0 when there is none).
std::string GroundRangeMemo(const Project& p);

// The arrow unit label (Label2) and the gradient heading (Label15).
std::string ArrowUnitLabel(int32_t gradientUnit);
std::string GradientHeading(int32_t gradientUnit);

// A line of an arrow image, integer pixels, y downwards.
struct PixelLine {
  int x1, y1, x2, y2;
};
// The three lines of the 20 x 20 image of direction class k (1..8): the
// shaft to the tip, then the two strokes of the head from the tip.
std::array<PixelLine, 3> ArrowImageLines(int k);

// Chaining of neighbouring classes, on the values of one group's edits.
// Direction class k (1..8) left: the centres of classes k + 1 and k - 1 are
// set 2 x range away from its centre (no wrap from 8 to 1).
void ChainDirectionClass(DirectionClasses& d, int k);
// The from edit of class k (1..9) left: the to of class k - 1 follows it,
// and the to of class k when it lies below.
void ChainFromBound(ValueClasses& c, int k);
// The to edit of class k left: the from of class k when it lies above, and
// the from of class k + 1.
void ChainToBound(ValueClasses& c, int k);

// The dialog's values as stored (symbols as their CP932 text).
TerrainRunInputs TerrainInputsOf(const TerrainAnalysisSettings& t);

// Closing: stores each value that differs (Edit3 exactly, other numbers by
// more than 1e-7, symbols byte for byte, cut to 7 bytes at a character
// boundary) and sets ModifiedFlag when any did. True when anything changed.
bool StoreTerrainInputs(Project& p, const TerrainRunInputs& in);

}  // namespace brasko
