/*
 * Shared logic of the block and mesh volume dialogs. Each public function builds a view
 * (BvDrawView or MvDrawView over DialogSettings) and hands it to Presets, Layout or Store. Those
 * three touch the settings only through the view's accessors, so the two dialogs differ only in
 * the slots ticked on show and the default frame box. Store reads the slot positions from the
 * LayoutModel, so it expects a model laid out from the same view.
 */
#include "brasko/app/VolumeDrawingSettings.h"

#include "brasko/app/DrawingDialogModel.h"
#include "brasko/model/Project.h"
#include "brasko/model/VolumeDrawSettings.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

constexpr int kGridBox = 0, kMeshBox = 1, kBlockBox = 2;

// The soil item whose ItemUsed decides a slot's box, or -1 for a box of its own.
int UsedItemOfSlot(int slot) {
  // Slots 0..12 map to items 1..13 and slots 14..16 to items 16..18. Slot 13 and slots from 17 up
  // have no item.
  if (slot >= 0 && slot <= 12) return slot + 1;
  if (slot >= 14 && slot <= 16) return slot + 2;
  return -1;
}

VolumeDrawControls Presets(const Project& p, const VolumeDrawSettingsView& v, std::initializer_list<int> ticked,
                           int defaultBox) {
  VolumeDrawControls c;
  c.itemOn.assign(static_cast<std::size_t>(v.Slots()), 0);
  for (int i = 0; i < v.Slots(); ++i) {
    const int item = UsedItemOfSlot(i);
    // Only an ItemUsed of exactly 1 ticks a box; slots with no item stay 0 until the ticked list.
    if (item >= 0) c.itemOn[static_cast<std::size_t>(i)] = p.SoilLayers.ItemUsed[item] == 1 ? 1 : 0;
  }
  // The preset list is applied after ItemUsed, so those slots are ticked whatever ItemUsed holds.
  for (int i : ticked) c.itemOn[static_cast<std::size_t>(i)] = 1;
  c.digitsText = platform::Format("%d", v.Digits());
  c.charSizeText = platform::Format("%d", v.CharSize());
  c.displayForm = 0;
  // A basis outside 0..2 falls back to 0, and any stage other than 1 becomes 0.
  c.basis = v.VolumeBasis() >= 0 && v.VolumeBasis() <= 2 ? v.VolumeBasis() : 0;
  c.stage = v.HaulStage() == 1 ? 1 : 0;
  FrameBoxesOnShow(v.GridLines(), v.MeshLines(), v.BlockLines(), defaultBox, c.frame);
  return c;
}

void Layout(const VolumeDrawSettingsView& v, LayoutModel& m) {
  m.Reset(v.Slots(), v.CharSize(), v.Digits());
  for (int i = 0; i < v.Slots(); ++i) {
    m.slotTable[static_cast<std::size_t>(i)].x = v.X(i);
    m.slotTable[static_cast<std::size_t>(i)].y = v.Y(i);
  }
}

bool Store(Project& p, VolumeDrawSettingsView v, const VolumeDrawControls& c, const LayoutModel& m) {
  bool changed = false;
  // put calls the setter only when the value differs, and records that a change happened.
  auto put = [&](int32_t current, int32_t value, auto set) {
    if (current == value) return;
    set(value);
    changed = true;
  };
  for (int i = 0; i < v.Slots(); ++i) {
    // Slots beyond itemOn's size count as unticked, and are stored as 0.
    const int32_t on = static_cast<std::size_t>(i) < c.itemOn.size() && c.itemOn[static_cast<std::size_t>(i)] ? 1 : 0;
    put(v.ItemState(i), on, [&](int32_t x) { v.SetItemState(i, x); });
    // m.slotTable must hold at least v.Slots() entries, since it is indexed by slot.
    const LayoutSlot& s = m.slotTable[static_cast<std::size_t>(i)];
    put(v.X(i), s.x, [&](int32_t x) { v.SetX(i, x); });
    put(v.Y(i), s.y, [&](int32_t x) { v.SetY(i, x); });
  }
  int32_t n = 0;
  // n is reused for both edits. A text that does not parse leaves the stored value as it is, and
  // is not counted as a change.
  if (ParseLayoutNumber(c.digitsText, n)) put(v.Digits(), n, [&](int32_t x) { v.SetDigits(x); });
  if (ParseLayoutNumber(c.charSizeText, n)) put(v.CharSize(), n, [&](int32_t x) { v.SetCharSize(x); });
  put(v.HaulStage(), c.stage, [&](int32_t x) { v.SetHaulStage(x); });
  put(v.VolumeBasis(), c.basis, [&](int32_t x) { v.SetVolumeBasis(x); });
  put(v.GridLines(), c.frame[kGridBox] ? 1 : 0, [&](int32_t x) { v.SetGridLines(x); });
  put(v.MeshLines(), c.frame[kMeshBox] ? 1 : 0, [&](int32_t x) { v.SetMeshLines(x); });
  put(v.BlockLines(), c.frame[kBlockBox] ? 1 : 0, [&](int32_t x) { v.SetBlockLines(x); });
  // ModifiedFlag is set only when some value differed, never cleared.
  if (changed) p.ModifiedFlag = 1;
  return changed;
}

}  // namespace

VolumeDrawControls BvDrawPresets(const Project& p) {
  // 切土計, 盛土計, Block No ticked.
  return Presets(p, BvDrawView(p.DialogSettings), {13, 17, 18}, kBlockBox);
}

VolumeDrawControls MvDrawPresets(const Project& p) {
  // 切土計, 盛土計 ticked.
  return Presets(p, MvDrawView(p.DialogSettings), {13, 17}, kMeshBox);
}

void BvDrawLayout(const Project& p, LayoutModel& m) {
  Layout(BvDrawView(p.DialogSettings), m);
  SetBlockVolumeSlotTexts(p, m);
}

void MvDrawLayout(const Project& p, LayoutModel& m) {
  Layout(MvDrawView(p.DialogSettings), m);
  SetMeshVolumeSlotTexts(p, m);
}

bool StoreBvDrawControls(Project& p, const VolumeDrawControls& c, const LayoutModel& m) {
  return Store(p, BvDrawView(p.DialogSettings), c, m);
}

bool StoreMvDrawControls(Project& p, const VolumeDrawControls& c, const LayoutModel& m) {
  return Store(p, MvDrawView(p.DialogSettings), c, m);
}

VolumeDrawChoice VolumeDrawChoiceOf(const VolumeDrawControls& c, bool sectionBoundaries) {
  VolumeDrawChoice v;
  v.stage = c.stage;
  v.basis = c.basis;
  v.gridLines = c.frame[kGridBox] ? 1 : 0;
  v.meshLines = c.frame[kMeshBox] ? 1 : 0;
  v.blockLines = c.frame[kBlockBox] ? 1 : 0;
  v.sectionBoundaries = sectionBoundaries;
  return v;
}

}  // namespace brasko
