/*
 * Carries the inter-block haul dialog's options between AtDrawSettings and the dialog's controls,
 * including a haul group picked from a list built from the project. The presets fill the controls
 * and may correct the stored haul kind, the store writes back changed fields, and the choice turns
 * the controls into drawing parameters.
 */
#include "brasko/app/InterBlockDrawSettings.h"

#include "brasko/app/DrawingDialogModel.h"
#include "brasko/model/HaulDrawSettings.h"
#include "brasko/model/Project.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

// Index of the block-boundary box in frame; it is the box handed to FrameBoxesOnShow.
constexpr int kBlockBox = 2;

const char* GroupText(const AtDrawControls& c) {
  // Any index outside the list, including -1 when the list is empty, gives an empty text.
  if (c.groupIndex < 0 || static_cast<std::size_t>(c.groupIndex) >= c.groups.size()) return "";
  return c.groups[static_cast<std::size_t>(c.groupIndex)].c_str();
}

}  // namespace

AtDrawControls AtDrawPresets(Project& p) {
  AtDrawView v(p.DialogSettings.AtDrawSettings);
  // The correction is written into the settings block itself without setting ModifiedFlag, which
  // is why p is not const here.
  if (v.HaulKind() != 0 && v.HaulKind() != 1) v.SetHaulKind(0);
  AtDrawControls c;
  c.charSizeText = platform::Format("%d", v.CharSize());
  c.haulKind = v.HaulKind();
  c.groups = ManualHaulGroupItems(p);
  if (!c.groups.empty()) {
    c.groupIndex = 0;
    const std::string saved = platform::Format("%d", v.HaulGroup());
    // The loop does not stop at a match, so with duplicate texts the last one wins. With no match
    // the first item stays selected. Example: items 1, 3, 7 with stored group 3 select index 1;
    // stored 9 selects index 0.
    for (std::size_t i = 0; i < c.groups.size(); ++i)
      if (c.groups[i] == saved) c.groupIndex = static_cast<int>(i);
  }
  FrameBoxesOnShow(v.GridLines(), v.MeshLines(), v.BlockLines(), kBlockBox, c.frame);
  return c;
}

void AtDrawLayout(const Project& p, LayoutModel& m) {
  m.Reset(kInterBlockSlots, AtDrawView(p.DialogSettings.AtDrawSettings).CharSize(), 0);
  SetInterBlockSlotTexts(m);
}

std::vector<int32_t> AtDrawSlotStates(const int32_t itemOn[4]) {
  // Example: {1, 0, 1, 1} gives {1, 1, 0, 1, 1}.
  return {itemOn[0], itemOn[0], itemOn[1], itemOn[2], itemOn[3]};
}

int32_t HaulGroupOfText(const std::string& text) {
  int32_t n = 0;
  return ParseLayoutNumber(text, n) ? n : 0;
}

bool StoreAtDrawControls(Project& p, const AtDrawControls& c) {
  AtDrawView v(p.DialogSettings.AtDrawSettings);
  ChangedFields f;
  for (int i = 0; i < AtDrawView::kItems; ++i)
    f.Put(v.ItemState(i), int32_t{c.itemOn[i] ? 1 : 0}, [&](int32_t x) { v.SetItemState(i, x); });
  f.Put(v.HaulKind(), c.haulKind, [&](int32_t x) { v.SetHaulKind(x); });
  f.Put(v.GridLines(), c.frame[0] ? 1 : 0, [&](int32_t x) { v.SetGridLines(x); });
  f.Put(v.MeshLines(), c.frame[1] ? 1 : 0, [&](int32_t x) { v.SetMeshLines(x); });
  f.Put(v.BlockLines(), c.frame[2] ? 1 : 0, [&](int32_t x) { v.SetBlockLines(x); });
  int32_t n = 0;
  if (ParseLayoutNumber(c.charSizeText, n)) f.Put(v.CharSize(), n, [&](int32_t x) { v.SetCharSize(x); });
  // The group counts like every other field, so a changed group is not lost
  // when the program ends without saving.
  f.Put(v.HaulGroup(), HaulGroupOfText(GroupText(c)), [&](int32_t x) { v.SetHaulGroup(x); });
  if (f.changed) p.ModifiedFlag = 1;
  return f.changed;
}

InterBlockDrawChoice AtDrawChoiceOf(const AtDrawControls& c) {
  InterBlockDrawChoice ch;
  // Only 1 selects the manual haul; any other value gives the automatic one.
  ch.haulKind = c.haulKind == 1 ? kManualHaulKind : kAutoHaulKind;
  ch.group = HaulGroupOfText(GroupText(c));
  ch.gridLines = c.frame[0] ? 1 : 0;
  ch.meshLines = c.frame[1] ? 1 : 0;
  ch.blockLines = c.frame[2] ? 1 : 0;
  return ch;
}

}  // namespace brasko
