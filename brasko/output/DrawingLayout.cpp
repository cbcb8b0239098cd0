/*
 * Holds the label layout of a drawing dialog and the mouse picking on its preview. Reset clears
 * the on flags and texts, keeps positions and recomputes widths. Slot is the one bounds check,
 * against the slot count in use rather than the capacity. LayoutMouseDown turns preview pixels
 * into layout units, then either picks the nearest ticked slot or moves the selected one. It
 * shares params.selected with SelectLayoutSlot.
 */
#include "brasko/output/DrawingLayout.h"

namespace brasko {

void LayoutModel::Reset(int32_t slotCount, int32_t charSize, int32_t digits) {
  // Clamping keeps Slot's bound check inside slotTable, so a count above 32 still indexes safely.
  if (slotCount < 0) slotCount = 0;
  if (slotCount > kSlotCapacity) slotCount = kSlotCapacity;
  params.slotCount = slotCount;
  params.charSize = charSize;
  params.digits = digits;
  params.selected = -1;
  params.displayForm = 0;
  for (LayoutSlot& s : slotTable) {
    s.on = 0;
    s.heading.clear();
    s.sample.clear();
  }
  ApplyWidths();
}

void LayoutModel::ApplyWidths() {
  // Worked in 64 bits and clamped to int32: charSize 30 with digits 7 gives 210 / 2 = 105.
  const int64_t w = static_cast<int64_t>(params.charSize) * params.digits / 2;
  const int32_t width = w > INT32_MAX ? INT32_MAX : (w < INT32_MIN ? INT32_MIN : static_cast<int32_t>(w));
  for (LayoutSlot& s : slotTable) s.width = width;
}

LayoutSlot* LayoutModel::Slot(int i) {
  return i >= 0 && i < params.slotCount ? &slotTable[static_cast<std::size_t>(i)] : nullptr;
}
const LayoutSlot* LayoutModel::Slot(int i) const {
  return i >= 0 && i < params.slotCount ? &slotTable[static_cast<std::size_t>(i)] : nullptr;
}

int32_t LayoutUnitOfPixel(int32_t pixel) { return (pixel - 38) / 4; }

int32_t LayoutMouseDown(LayoutModel& m, LayoutButton button, int32_t X, int32_t Y, int32_t pickable) {
  if (button == LayoutButton::Right) {
    m.params.selected = -1;
  } else if (button == LayoutButton::Left) {
    const int32_t u = LayoutUnitOfPixel(X);
    const int32_t v = LayoutUnitOfPixel(Y);
    // Slot gives nullptr for -1 and for a selection at or beyond the slot count, so either case
    // falls through to the search.
    if (LayoutSlot* s = m.Slot(m.params.selected)) {
      s->x = u;
      s->y = v;
    } else {
      // A ticked slot is found only when its squared distance is below 9999999.
      int64_t best = 9999999;
      int32_t found = -1;
      // A pickable outside 0..slotCount-1 searches every slot in use.
      const int32_t searched = pickable >= 0 && pickable < m.params.slotCount ? pickable : m.params.slotCount;
      for (int i = 0; i < searched; ++i) {
        const LayoutSlot& c = m.slotTable[static_cast<std::size_t>(i)];
        if (c.on == 0) continue;
        const int64_t dx = int64_t(c.x) - u, dy = int64_t(c.y) - v;
        const int64_t d = dx * dx + dy * dy;
        // A strict comparison keeps the lowest index among slots at equal distance.
        if (d < best) {
          best = d;
          found = i;
        }
      }
      m.params.selected = found;
    }
  }
  return m.params.selected;
}

bool SelectLayoutSlot(LayoutModel& m, int index) {
  const LayoutSlot* s = m.Slot(index);
  if (!s || s->on == 0) return false;
  m.params.selected = index;
  return true;
}

}  // namespace brasko
