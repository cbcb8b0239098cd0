// Typed views of the option blocks of the block and mesh volume drawings
// (BvDrawSettings, MvDrawSettings: 412 bytes, 103 little-endian int32 each):
//
//   offset   field
//   0        item state[slots]   the slots' on states at the last close
//   128      x[slots]            slot positions, layout units
//   256      y[slots]
//   384      character size      per cent of a mesh (of a block)
//   388      digits              half-width characters per value
//   392      haul stage          0 before, 1 after the internal haul
//   396      volume basis        0 ground, 1 converted, 2 in transit
//   400      grid lines          作図枠 格子点
//   404      mesh lines          ﾒｯｼｭ境界
//   408      block lines         ﾌﾞﾛｯｸ境界
//
// The block drawing has 21 slots, the mesh drawing 20; the words between
// the arrays are spare and never written.
#pragma once

#include <cstdint>

#include "brasko/model/DialogSettings.h"

namespace brasko {

class VolumeDrawSettingsView {
 public:
  VolumeDrawSettingsView(OptionBlock<412>& block, int slotCount) : b_(block), w_(&block), slots_(slotCount) {}
  // A read-only view: the setters do nothing.
  VolumeDrawSettingsView(const OptionBlock<412>& block, int slotCount) : b_(block), slots_(slotCount) {}

  int Slots() const { return slots_; }
  int32_t ItemState(int i) const { return Valid(i) ? b_.I32(4 * i) : 0; }
  int32_t X(int i) const { return Valid(i) ? b_.I32(128 + 4 * i) : 0; }
  int32_t Y(int i) const { return Valid(i) ? b_.I32(256 + 4 * i) : 0; }
  int32_t CharSize() const { return b_.I32(384); }
  int32_t Digits() const { return b_.I32(388); }
  int32_t HaulStage() const { return b_.I32(392); }
  int32_t VolumeBasis() const { return b_.I32(396); }
  int32_t GridLines() const { return b_.I32(400); }
  int32_t MeshLines() const { return b_.I32(404); }
  int32_t BlockLines() const { return b_.I32(408); }

  void SetItemState(int i, int32_t v) { if (Valid(i) && w_) w_->SetI32(4 * i, v); }
  void SetX(int i, int32_t v) { if (Valid(i) && w_) w_->SetI32(128 + 4 * i, v); }
  void SetY(int i, int32_t v) { if (Valid(i) && w_) w_->SetI32(256 + 4 * i, v); }
  void SetCharSize(int32_t v) { if (w_) w_->SetI32(384, v); }
  void SetDigits(int32_t v) { if (w_) w_->SetI32(388, v); }
  void SetHaulStage(int32_t v) { if (w_) w_->SetI32(392, v); }
  void SetVolumeBasis(int32_t v) { if (w_) w_->SetI32(396, v); }
  void SetGridLines(int32_t v) { if (w_) w_->SetI32(400, v); }
  void SetMeshLines(int32_t v) { if (w_) w_->SetI32(404, v); }
  void SetBlockLines(int32_t v) { if (w_) w_->SetI32(408, v); }

 private:
  bool Valid(int i) const { return i >= 0 && i < slots_; }
  const OptionBlock<412>& b_;
  OptionBlock<412>* w_ = nullptr;
  int slots_;
};

constexpr int kBlockVolumeSlots = 21;
constexpr int kMeshVolumeSlots = 20;

inline VolumeDrawSettingsView BvDrawView(DialogSettings& s) { return {s.BvDrawSettings, kBlockVolumeSlots}; }
inline VolumeDrawSettingsView MvDrawView(DialogSettings& s) { return {s.MvDrawSettings, kMeshVolumeSlots}; }
inline VolumeDrawSettingsView BvDrawView(const DialogSettings& s) { return {s.BvDrawSettings, kBlockVolumeSlots}; }
inline VolumeDrawSettingsView MvDrawView(const DialogSettings& s) { return {s.MvDrawSettings, kMeshVolumeSlots}; }

}  // namespace brasko
