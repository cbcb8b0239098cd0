// The contour menu's label placement: the list of label levels offered in
// the level combo, and the click that places or removes one label.
//
//   LabelLevelList list = BuildLabelLevelList(project, kind);
//   if (!list.enterMode) ...                      // no live point, no level
//   ... click at cell (I, J):
//   LabelPickResult r = ToggleLabelPosition(project, kind, level, I, J);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brasko {

struct Project;

// The pick mode of label placement.
inline constexpr int32_t kLabelPickMode = 20;

inline constexpr const char* kLabelPlacementPrompt = "記入/削除する位置を指定して下さい。";
// Shown with the limit (1024) when a label table is full.
inline constexpr const char* kContourLabelsFullFormat =
    "コンタ記入位置が最大値( %d )に達しています。これ以上の追加はできません。";
inline constexpr const char* kCutFillLabelsFullFormat =
    "土質記入位置が最大値( %d )に達しています。これ以上の追加はできません。";

// ContourMapKind as the contour commands use it: a value outside 0..2 is 1.
int32_t EffectiveContourMapKind(int32_t kind);

// The levels offered for label placement on contour map `kind` (0 or 1):
// the whole multiples of the index interval between the least and the
// greatest height of the live grid points (rounded to the height decimals),
// narrowed by the kind's range when its two ends differ by more than 0.01.
// Texts "%1.0f" when the index interval is a whole number of metres, else
// "%2.1f". enterMode is false (and the lists empty) when no live point exists,
// the index interval is not a positive number, no level falls inside, or more
// than 10000 would.
struct LabelLevelList {
  bool enterMode = false;
  std::vector<double> levels;
  std::vector<std::string> texts;
};
LabelLevelList BuildLabelLevelList(const Project& p, int32_t kind);

// The index level a chosen level belongs to (the level drawn highlighted):
// floor(level / indexInterval + 1e-7) * indexInterval.
double HighlightedLevel(double level, double indexInterval);

enum class LabelPickResult {
  kNothing,  // the cell cannot carry the label, or another level's label holds it
  kPlaced,
  kRemoved,
  kFull,     // the table holds 1024 records and none is free: the mode ends
};

// A left click on cell (I, J) in label placement. Contour maps (kind 0, 1):
// the level must cross exactly two sides of the cell; a shown label of the
// same level there is freed, one of another level blocks the click, a hidden
// record of the cell or the first free slot is reused, else one is appended.
// Cut/fill map (kind 2): the four corners must be live; the cell's label is
// freed when there is one, else stored in the first free slot or appended.
// ModifiedFlag := 1 when something changed.
LabelPickResult ToggleLabelPosition(Project& p, int32_t kind, double level, int32_t I, int32_t J);

}  // namespace brasko
