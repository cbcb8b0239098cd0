/*
 * Carries the options of the label drawings' dialogs between their settings blocks and their
 * controls. Presets fill the controls on show, layouts load stored sizes and label positions into
 * a LayoutModel, and stores write back item states, positions taken from the model, numbers,
 * option and frame boxes. Each store uses one LabelFieldChanges, so a single ModifiedFlag decision
 * covers every field it writes. The block and mesh centre drawings and the block-internal haul
 * drawing share BtDrawSettings for slots, sizes and volume kind; the mesh drawing keeps its frame
 * boxes in MtFrameLines.
 */
#include "brasko/app/LabelDrawingSettings.h"

#include "brasko/app/DrawingDialogModel.h"
#include "brasko/model/CentreDrawSettings.h"
#include "brasko/model/HeightDrawSettings.h"
#include "brasko/model/Project.h"
#include "brasko/output/CentreDrawing.h"
#include "brasko/output/GridPointDrawing.h"
#include "brasko/output/InnerHaulDrawing.h"
#include "platform/core/Format.h"

namespace brasko {
namespace {

// Indices into the controls' frame array; PutFrames matches them to GridLines, MeshLines and
// BlockLines.
constexpr int kGridBox = 0, kMeshBox = 1, kBlockBox = 2;

// Writes each field only when it differs and remembers whether any did.
class LabelFieldChanges {
 public:
  template <class Set>
  void Put(int32_t current, int32_t value, const Set& set) {
    // Returning before set means an unchanged field is neither written nor counted as a change.
    if (current == value) return;
    set(value);
    changed_ = true;
  }
  // The digits and size boxes, when they hold whole numbers.
  template <class View>
  void PutNumbers(View& v, const std::string& digitsText, const std::string& charSizeText) {
    int32_t n = 0;
    // A box that does not parse leaves its stored number. The second Put runs only after its own
    // parse, so n from the first box is never stored for the second.
    if (ParseLayoutNumber(digitsText, n)) Put(v.Digits(), n, [&](int32_t x) { v.SetDigits(x); });
    if (ParseLayoutNumber(charSizeText, n)) Put(v.CharSize(), n, [&](int32_t x) { v.SetCharSize(x); });
  }
  template <class View>
  void PutFrames(View& v, const bool frame[3]) {
    Put(v.GridLines(), frame[kGridBox] ? 1 : 0, [&](int32_t x) { v.SetGridLines(x); });
    Put(v.MeshLines(), frame[kMeshBox] ? 1 : 0, [&](int32_t x) { v.SetMeshLines(x); });
    Put(v.BlockLines(), frame[kBlockBox] ? 1 : 0, [&](int32_t x) { v.SetBlockLines(x); });
  }
  // Item states and positions of slots 0..slots-1.
  template <class View>
  void PutSlots(View& v, int slots, const std::vector<int32_t>& itemOn, const LayoutModel& m) {
    for (int i = 0; i < slots; ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      // A slot beyond itemOn counts as unticked. Positions come from the layout model, whose
      // slotTable must hold at least `slots` entries because it is indexed directly.
      Put(v.ItemState(i), k < itemOn.size() && itemOn[k] ? 1 : 0, [&](int32_t x) { v.SetItemState(i, x); });
      Put(v.X(i), m.slotTable[k].x, [&](int32_t x) { v.SetX(i, x); });
      Put(v.Y(i), m.slotTable[k].y, [&](int32_t x) { v.SetY(i, x); });
    }
  }
  // Only sets the flag and never clears it, so an earlier modification survives an unchanged
  // close.
  bool Finish(Project& p) const {
    if (changed_) p.ModifiedFlag = 1;
    return changed_;
  }

 private:
  bool changed_ = false;
};

template <class View>
void LayoutFrom(const View& v, int slots, LayoutModel& m) {
  // The loop writes entries 0..slots-1 after Reset(slots, ...), so it relies on Reset leaving that
  // many entries.
  m.Reset(slots, v.CharSize(), v.Digits());
  for (int i = 0; i < slots; ++i) {
    m.slotTable[static_cast<std::size_t>(i)].x = v.X(i);
    m.slotTable[static_cast<std::size_t>(i)].y = v.Y(i);
  }
}

template <class View>
void NumbersOf(const View& v, std::string& digits, std::string& size) {
  digits = platform::Format("%d", v.Digits());
  size = platform::Format("%d", v.CharSize());
}

// Only the exact value 1 counts as in use.
bool Used(const Project& p, int item) { return p.SoilLayers.ItemUsed[item] == 1; }

// The item boxes of the height slots: slot i shows item i (0..13) or i + 2.
int ItemOfHeightSlot(int slot) { return slot <= 13 ? slot : slot + 2; }

// Example: 3 or -1 shows as 1, and 2 stays 2.
int32_t VolumeKindShown(int32_t v) { return v >= 0 && v <= 2 ? v : 1; }

LabelDrawControls CentrePresets(const Project& p, int32_t grid, int32_t mesh, int32_t block,
                                int slots = kCentreSlots) {
  const BtDrawSettingsView v = BtDrawView(p.DialogSettings);
  LabelDrawControls c;
  // Every slot starts ticked, and stored item states are not read on show. BtDrawPresets passes
  // kBlockHaulSlots instead of the default.
  c.itemOn.assign(static_cast<std::size_t>(slots), 1);
  NumbersOf(v, c.digitsText, c.charSizeText);
  c.option = VolumeKindShown(v.VolumeKind());
  FrameBoxesOnShow(grid, mesh, block, kBlockBox, c.frame);
  return c;
}

void CentreLayout(const Project& p, LayoutModel& m) { LayoutFrom(BtDrawView(p.DialogSettings), kCentreSlots, m); }

// The shared slots, sizes and volume kind of BtDrawSettings.
void PutCentreFields(LabelFieldChanges& f, Project& p, const LabelDrawControls& c, const LayoutModel& m,
                     int slots = kCentreSlots) {
  // Every caller writes to BtDrawSettings here, so the block and mesh centre drawings share slot
  // states, positions, sizes and volume kind.
  BtDrawSettingsView v = BtDrawView(p.DialogSettings);
  f.PutSlots(v, slots, c.itemOn, m);
  f.PutNumbers(v, c.digitsText, c.charSizeText);
  f.Put(v.VolumeKind(), c.option, [&](int32_t x) { v.SetVolumeKind(x); });
}

// The block drawings keep their 作図枠 in BtDrawSettings too.
bool StoreBtDrawFields(Project& p, const LabelDrawControls& c, const LayoutModel& m, int slots) {
  // One tracker spans both writes, so a change in either part sets ModifiedFlag and makes the
  // result true.
  LabelFieldChanges f;
  PutCentreFields(f, p, c, m, slots);
  BtDrawSettingsView v = BtDrawView(p.DialogSettings);
  f.PutFrames(v, c.frame);
  return f.Finish(p);
}

}  // namespace

LabelDrawControls KhDrawPresets(const Project& p) {
  const HeightDrawSettingsView v = KhDrawView(p.DialogSettings);
  LabelDrawControls c;
  c.itemOn.assign(kGridPointSlots, 0);
  for (int i = 0; i < kGridPointSlots; ++i)
    c.itemOn[static_cast<std::size_t>(i)] = i <= 1 || Used(p, ItemOfHeightSlot(i)) ? 1 : 0;
  NumbersOf(v, c.digitsText, c.charSizeText);
  FrameBoxesOnShow(v.GridLines(), v.MeshLines(), v.BlockLines(), kGridBox, c.frame);
  return c;
}

void KhDrawLayout(const Project& p, LayoutModel& m) {
  LayoutFrom(KhDrawView(p.DialogSettings), kGridPointSlots, m);
  SetGridPointSlotTexts(p, m);
}

bool StoreKhDrawControls(Project& p, const LabelDrawControls& c, const LayoutModel& m) {
  HeightDrawSettingsView v = KhDrawView(p.DialogSettings);
  LabelFieldChanges f;
  f.PutSlots(v, kGridPointSlots, c.itemOn, m);
  f.PutNumbers(v, c.digitsText, c.charSizeText);
  f.PutFrames(v, c.frame);
  return f.Finish(p);
}

LabelDrawControls KhvDrawPresets(const Project& p) {
  const HeightDrawSettingsView v = KhvDrawView(p.DialogSettings);
  LabelDrawControls c;
  c.itemOn.assign(kVolumeCalcSlots, 0);
  // Slots 0, 1 and 16 are ticked and 12..15 follow their items' use. Every other slot stays 0 from
  // the assign. Index 16 needs kVolumeCalcSlots above 16.
  c.itemOn[0] = c.itemOn[1] = c.itemOn[16] = 1;
  for (int i = 12; i <= 15; ++i) c.itemOn[static_cast<std::size_t>(i)] = Used(p, ItemOfHeightSlot(i)) ? 1 : 0;
  NumbersOf(v, c.digitsText, c.charSizeText);
  // VolumeFormula 1 disables the option and any other formula enables it; any non-zero DrawForm
  // shows option 1.
  c.optionEnabled = p.Calc.VolumeFormula != 1;
  c.option = v.DrawForm() != 0 ? 1 : 0;
  FrameBoxesOnShow(v.GridLines(), v.MeshLines(), v.BlockLines(), kGridBox, c.frame);
  return c;
}

void KhvDrawLayout(const Project& p, LayoutModel& m) {
  const HeightDrawSettingsView v = KhvDrawView(p.DialogSettings);
  LayoutFrom(v, kVolumeCalcSlots, m);
  SetVolumeCalcSlotTexts(p, m);
  // The flag is 1 only when both hold. Example: formula 1 with DrawForm 1 gives 0.
  m.KhvDrawForm = p.Calc.VolumeFormula != 1 && v.DrawForm() != 0 ? 1 : 0;
}

bool StoreKhvDrawControls(Project& p, const LabelDrawControls& c, const LayoutModel& m) {
  HeightDrawSettingsView v = KhvDrawView(p.DialogSettings);
  LabelFieldChanges f;
  f.PutSlots(v, kVolumeCalcSlots, c.itemOn, m);
  // Only option 1 stores DrawForm 1; any other option stores 0.
  f.Put(v.DrawForm(), c.option == 1 ? 1 : 0, [&](int32_t x) { v.SetDrawForm(x); });
  f.PutNumbers(v, c.digitsText, c.charSizeText);
  f.PutFrames(v, c.frame);
  return f.Finish(p);
}

LabelDrawControls BpDrawPresets(const Project& p) {
  const BtDrawSettingsView v = BtDrawView(p.DialogSettings);
  return CentrePresets(p, v.GridLines(), v.MeshLines(), v.BlockLines());
}

LabelDrawControls MpDrawPresets(const Project& p) {
  const MtFrameLinesView v = MtFrameLines(p.DialogSettings);
  return CentrePresets(p, v.GridLines(), v.MeshLines(), v.BlockLines());
}

void BpDrawLayout(const Project& p, LayoutModel& m) {
  CentreLayout(p, m);
  SetBlockCentreSlotTexts(p, m);
}

void MpDrawLayout(const Project& p, LayoutModel& m) {
  CentreLayout(p, m);
  SetMeshCentreSlotTexts(p, m);
}

bool StoreBpDrawControls(Project& p, const LabelDrawControls& c, const LayoutModel& m) {
  return StoreBtDrawFields(p, c, m, kCentreSlots);
}

// The slots go to BtDrawSettings through PutCentreFields, while the frame boxes go to
// MtFrameLines, all under one tracker.
bool StoreMpDrawControls(Project& p, const LabelDrawControls& c, const LayoutModel& m) {
  LabelFieldChanges f;
  PutCentreFields(f, p, c, m);
  MtFrameLinesView v = MtFrameLines(p.DialogSettings);
  f.PutFrames(v, c.frame);
  return f.Finish(p);
}

LabelDrawControls BtDrawPresets(const Project& p) {
  const BtDrawSettingsView v = BtDrawView(p.DialogSettings);
  return CentrePresets(p, v.GridLines(), v.MeshLines(), v.BlockLines(), kBlockHaulSlots);
}

void BtDrawLayout(const Project& p, LayoutModel& m) {
  LayoutFrom(BtDrawView(p.DialogSettings), kBlockHaulSlots, m);
  SetBlockHaulSlotTexts(p, m);
}

bool StoreBtDrawControls(Project& p, const LabelDrawControls& c, const LayoutModel& m) {
  return StoreBtDrawFields(p, c, m, kBlockHaulSlots);
}

CutHeightDrawControls KhcbDrawPresets(const Project& p) {
  const CutHeightDrawSettingsView v = KhcbDrawView(p.DialogSettings);
  CutHeightDrawControls c;
  NumbersOf(v, c.digitsText, c.charSizeText);
  int32_t code = v.LayoutCode();
  // Codes of 10 and above mean the plan height is hidden. Example: 12 gives plan hidden and layout
  // 2; 13 gives layout 1 because 3 is out of range; -3 gives plan shown and layout 1.
  c.planShown = code < 10;
  if (code >= 10) code -= 10;
  c.layout = code >= 0 && code <= 2 ? code : 1;
  FrameBoxesOnShow(v.GridLines(), v.MeshLines(), v.BlockLines(), kGridBox, c.frame);
  return c;
}

void KhcbDrawLayout(const Project& p, LayoutModel& m) {
  const CutHeightDrawSettingsView v = KhcbDrawView(p.DialogSettings);
  // Zero slots: this drawing keeps only its character size and digits in the model.
  m.Reset(0, v.CharSize(), v.Digits());
}

bool StoreKhcbDrawControls(Project& p, const CutHeightDrawControls& c) {
  CutHeightDrawSettingsView v = KhcbDrawView(p.DialogSettings);
  LabelFieldChanges f;
  // Reverses the presets' decoding: layout 2 with the plan hidden stores 12.
  f.Put(v.LayoutCode(), c.layout + (c.planShown ? 0 : 10), [&](int32_t x) { v.SetLayoutCode(x); });
  f.PutNumbers(v, c.digitsText, c.charSizeText);
  f.PutFrames(v, c.frame);
  return f.Finish(p);
}

}  // namespace brasko
