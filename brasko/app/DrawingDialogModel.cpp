/*
 * Helpers shared by the drawing dialogs. They parse the digits and size boxes strictly, copy the
 * layout controls into a LayoutModel and recompute its widths, and pick the frame boxes ticked on
 * show.
 */
#include "brasko/app/DrawingDialogModel.h"

#include <string>

#include "platform/core/Format.h"

namespace brasko {

bool ParseLayoutNumber(std::string_view text, int32_t& n) {
  std::size_t first = 0, last = text.size();
  while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
  const std::string_view core = text.substr(first, last - first);
  std::size_t digits = core.size();
  // A lone sign leaves no digits and is refused, as are empty and blank text. " -12 " is accepted.
  if (!core.empty() && (core[0] == '-' || core[0] == '+')) --digits;
  if (digits == 0) return false;
  for (std::size_t i = core.size() - digits; i < core.size(); ++i)
    if (core[i] < '0' || core[i] > '9') return false;
  // Values that do not fit int32_t are left to ParseInt32 to refuse.
  return platform::ParseInt32(core, n);
}

bool ApplyLayoutControls(LayoutModel& m, const LayoutControls& c) {
  for (int i = 0; i < m.params.slotCount; ++i) {
    // Slots beyond the controls' list count as unticked.
    const bool on = static_cast<std::size_t>(i) < c.itemOn.size() && c.itemOn[static_cast<std::size_t>(i)] != 0;
    m.slotTable[static_cast<std::size_t>(i)].on = on ? 1 : 0;
  }
  m.params.displayForm = c.displayForm;
  int32_t digits = 0, size = 0;
  // The on flags and display form are already stored even when this returns false.
  if (!ParseLayoutNumber(c.digitsText, digits) || !ParseLayoutNumber(c.charSizeText, size)) return false;
  m.params.digits = digits;
  m.params.charSize = size;
  // Widths are recomputed only after both numbers are stored.
  m.ApplyWidths();
  return true;
}

void FrameBoxesOnShow(int32_t grid, int32_t mesh, int32_t block, int defaultBox, bool out[3]) {
  out[0] = grid == 1;
  out[1] = mesh == 1;
  out[2] = block == 1;
  // The default box applies only when none of the three fields is 1 and the default is a valid
  // index.
  if (!out[0] && !out[1] && !out[2] && defaultBox >= 0 && defaultBox <= 2) out[defaultBox] = true;
}

}  // namespace brasko
