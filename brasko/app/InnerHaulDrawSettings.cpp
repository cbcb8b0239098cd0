/*
 * Carries the mesh-internal haul dialog's options between MtDrawSettings, read and written through
 * an MtDrawView, and the dialog's controls. The presets fill the controls on show, the layout
 * starts the label slots, the store writes back each changed field, and the choice hands the
 * ticked options to the drawing.
 */
#include "brasko/app/InnerHaulDrawSettings.h"

#include "brasko/app/DrawingDialogModel.h"
#include "brasko/model/HaulDrawSettings.h"
#include "brasko/model/Project.h"
#include "platform/core/Format.h"

namespace brasko {

MtDrawControls MtDrawPresets(const Project& p) {
  const MtDrawView v(p.DialogSettings.MtDrawSettings);
  MtDrawControls c;
  c.digitsText = platform::Format("%d", v.Digits());
  c.charSizeText = platform::Format("%d", v.CharSize());
  // A stored basis outside 0..2, say 5 or -1, is shown as 1. The stored value stays until a close
  // writes the shown one back.
  c.basis = v.VolumeBasis() >= 0 && v.VolumeBasis() <= 2 ? v.VolumeBasis() : 1;
  // The 1 is the index of the mesh box: frame[1] is what becomes MeshLines on close.
  FrameBoxesOnShow(v.GridLines(), v.MeshLines(), v.BlockLines(), 1, c.frame);
  return c;
}

void MtDrawLayout(const Project& p, LayoutModel& m) {
  const MtDrawView v(p.DialogSettings.MtDrawSettings);
  m.Reset(kMeshHaulSlots, v.CharSize(), v.Digits());
  SetMeshHaulSlotTexts(p, m);
}

bool StoreMtDrawControls(Project& p, const MtDrawControls& c) {
  MtDrawView v(p.DialogSettings.MtDrawSettings);
  ChangedFields f;
  f.Put(v.DistanceText(), c.distanceOn ? 1 : 0, [&](int32_t x) { v.SetDistanceText(x); });
  f.Put(v.VolumeText(), c.volumeOn ? 1 : 0, [&](int32_t x) { v.SetVolumeText(x); });
  int32_t n = 0;
  // A box that does not parse keeps its stored number. Each Put runs only after its own parse
  // succeeded, so the reused n never carries one box's value into the other.
  if (ParseLayoutNumber(c.digitsText, n)) f.Put(v.Digits(), n, [&](int32_t x) { v.SetDigits(x); });
  if (ParseLayoutNumber(c.charSizeText, n)) f.Put(v.CharSize(), n, [&](int32_t x) { v.SetCharSize(x); });
  f.Put(v.VolumeBasis(), c.basis, [&](int32_t x) { v.SetVolumeBasis(x); });
  f.Put(v.GridLines(), c.frame[0] ? 1 : 0, [&](int32_t x) { v.SetGridLines(x); });
  f.Put(v.MeshLines(), c.frame[1] ? 1 : 0, [&](int32_t x) { v.SetMeshLines(x); });
  f.Put(v.BlockLines(), c.frame[2] ? 1 : 0, [&](int32_t x) { v.SetBlockLines(x); });
  if (f.changed) p.ModifiedFlag = 1;
  return f.changed;
}

MeshHaulDrawChoice MtDrawChoiceOf(const MtDrawControls& c, bool sectionBoundaries) {
  MeshHaulDrawChoice ch;
  ch.basis = c.basis;
  ch.gridLines = c.frame[0] ? 1 : 0;
  ch.meshLines = c.frame[1] ? 1 : 0;
  ch.blockLines = c.frame[2] ? 1 : 0;
  ch.sectionBoundaries = sectionBoundaries;
  return ch;
}

}  // namespace brasko
