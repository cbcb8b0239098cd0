// What the drawing dialogs share between their controls and the label
// layout, without the widgets: reading the digits and size boxes, the
// 作図枠 boxes on show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "brasko/output/DrawingLayout.h"

namespace brasko {

// The refusal of 作図 when the digits or size box holds no whole number.
inline constexpr const char* kLayoutNumberMessage = "データ桁数と文字サイズには整数を指定して下さい。";

// A digits or size box read strictly: an optional sign and decimal digits,
// blanks around them allowed; false (n untouched) for anything else.
bool ParseLayoutNumber(std::string_view text, int32_t& n);

// The controls that drive the layout (OnCheck).
struct LayoutControls {
  std::vector<int32_t> itemOn;  // per slot, 1 ticked
  std::string_view digitsText;
  std::string_view charSizeText;
  int32_t displayForm = 0;  // 0 見出し, 1 データ
};

// OnCheck: the on flags, display form, digits, character size and widths
// from the controls. False when a box does not hold a whole number: the
// digits, size and widths then stay as they were.
bool ApplyLayoutControls(LayoutModel& m, const LayoutControls& c);

// The three 作図枠 boxes on show: each ticked when its field is 1; when none
// is, the member's default box (0 格子点, 1 ﾒｯｼｭ境界, 2 ﾌﾞﾛｯｸ境界).
void FrameBoxesOnShow(int32_t grid, int32_t mesh, int32_t block, int defaultBox, bool out[3]);

// The stores of a dialog's close: Put stores `value` through `set` only when
// it differs from `current`, and remembers that something changed.
struct ChangedFields {
  bool changed = false;
  template <class T, class Set>
  void Put(T current, T value, Set set) {
    if (current == value) return;
    set(value);
    changed = true;
  }
};

}  // namespace brasko
