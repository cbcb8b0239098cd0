// Placing height and soil labels on the contour and cut/fill maps by hand
// (ｺﾝﾀ図 > 標高・土質の記入/削除): the list of index levels the user chooses
// from, the level a label level is drawn as, and the click that places or
// removes one label.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brasko/calc/ContourView.h"
#include "platform/core/Canvas.h"

namespace brasko {

struct Project;

inline constexpr const char* kContourLabelFullMessage =
    "コンタ記入位置が最大値( %d )に達しています。これ以上の追加はできません。";
inline constexpr const char* kCutFillLabelFullMessage =
    "土質記入位置が最大値( %d )に達しています。これ以上の追加はできません。";
inline constexpr const char* kLabelPrompt = "記入/削除する位置を指定して下さい。";

enum class LevelListResult {
  NoLivePoints,  // no live grid point: no mode
  Empty,         // no index level within the heights, or no usable index interval: no mode
  Listed,
};

// The label levels of map kind 0 (plan heights) or 1 (ground heights)
// (ContourLabelLevels) as the texts of the level combo: "%1.0f" when the
// index interval is a whole number, else "%2.1f".
LevelListResult BuildContourLevelList(const Project& p, int kind, std::vector<std::string>& texts);

// The index interval of the kind when it can draw levels (finite, above 0).
bool UsableIndexInterval(const Project& p, int kind, double& indexInterval);
// The level of a text of the level list; false for anything but a number.
bool ParseLevelText(const std::string& text, double& level);

enum class LabelPick {
  Nothing,  // outside the grid, no single crossing, a label of another level holds the cell
  Placed,
  Removed,
  Full,     // the table holds 1024 records: message shown, the mode is to end
};

// A left click of label placement on cell (I, J) with the level `level`:
// places or removes the label of the map kind, sets ModifiedFlag and draws
// the one label (yellow or white when placed, black when removed). At the
// limit the message is shown and the level drawn again unhighlighted; the
// caller ends the mode.
LabelPick PickLabelPosition(Project& p, const ContourViewport& view, platform::Canvas& canvas, int32_t I, int32_t J,
                            double level);

}  // namespace brasko
