// Typed views of the option blocks of the grid-point drawings.
//
// KhDrawSettings and KhvDrawSettings (404 bytes, 101 little-endian int32):
//
//   offset   field
//   0        item state[slots]   the slots' on states at the last close
//   124      draw form           KhvDrawSettings only: 0 lower right, 1 around
//   128      x[slots]            slot positions, layout units
//   256      y[slots]
//   384      character size      per cent of a mesh
//   388      digits              half-width characters per value
//   392      grid lines          作図枠 格子点
//   396      mesh lines          ﾒｯｼｭ境界
//   400      block lines         ﾌﾞﾛｯｸ境界
//
// The grid-point height drawing has 16 slots, the earth-volume calculation
// drawing 17.
//
// KhcbDrawSettings (24 bytes): character size, digits, layout code (the
// layout index, plus 10 when the plan height is not shown), grid, mesh and
// block lines.
#pragma once

#include <cstdint>

#include "brasko/model/DialogSettings.h"

namespace brasko {

class HeightDrawSettingsView {
 public:
  HeightDrawSettingsView(OptionBlock<404>& block, int slotCount) : b_(block), w_(&block), slots_(slotCount) {}
  HeightDrawSettingsView(const OptionBlock<404>& block, int slotCount) : b_(block), slots_(slotCount) {}

  int Slots() const { return slots_; }
  int32_t ItemState(int i) const { return Valid(i) ? b_.I32(4 * i) : 0; }
  int32_t DrawForm() const { return b_.I32(124); }
  int32_t X(int i) const { return Valid(i) ? b_.I32(128 + 4 * i) : 0; }
  int32_t Y(int i) const { return Valid(i) ? b_.I32(256 + 4 * i) : 0; }
  int32_t CharSize() const { return b_.I32(384); }
  int32_t Digits() const { return b_.I32(388); }
  int32_t GridLines() const { return b_.I32(392); }
  int32_t MeshLines() const { return b_.I32(396); }
  int32_t BlockLines() const { return b_.I32(400); }

  void SetItemState(int i, int32_t v) { if (Valid(i) && w_) w_->SetI32(4 * i, v); }
  void SetDrawForm(int32_t v) { if (w_) w_->SetI32(124, v); }
  void SetX(int i, int32_t v) { if (Valid(i) && w_) w_->SetI32(128 + 4 * i, v); }
  void SetY(int i, int32_t v) { if (Valid(i) && w_) w_->SetI32(256 + 4 * i, v); }
  void SetCharSize(int32_t v) { if (w_) w_->SetI32(384, v); }
  void SetDigits(int32_t v) { if (w_) w_->SetI32(388, v); }
  void SetGridLines(int32_t v) { if (w_) w_->SetI32(392, v); }
  void SetMeshLines(int32_t v) { if (w_) w_->SetI32(396, v); }
  void SetBlockLines(int32_t v) { if (w_) w_->SetI32(400, v); }

 private:
  bool Valid(int i) const { return i >= 0 && i < slots_; }
  const OptionBlock<404>& b_;
  OptionBlock<404>* w_ = nullptr;
  int slots_;
};

constexpr int kGridPointSlots = 16;
constexpr int kVolumeCalcSlots = 17;

inline HeightDrawSettingsView KhDrawView(DialogSettings& s) { return {s.KhDrawSettings, kGridPointSlots}; }
inline HeightDrawSettingsView KhDrawView(const DialogSettings& s) { return {s.KhDrawSettings, kGridPointSlots}; }
inline HeightDrawSettingsView KhvDrawView(DialogSettings& s) { return {s.KhvDrawSettings, kVolumeCalcSlots}; }
inline HeightDrawSettingsView KhvDrawView(const DialogSettings& s) { return {s.KhvDrawSettings, kVolumeCalcSlots}; }

class CutHeightDrawSettingsView {
 public:
  explicit CutHeightDrawSettingsView(OptionBlock<24>& block) : b_(block), w_(&block) {}
  explicit CutHeightDrawSettingsView(const OptionBlock<24>& block) : b_(block) {}

  int32_t CharSize() const { return b_.I32(0); }
  int32_t Digits() const { return b_.I32(4); }
  int32_t LayoutCode() const { return b_.I32(8); }
  int32_t GridLines() const { return b_.I32(12); }
  int32_t MeshLines() const { return b_.I32(16); }
  int32_t BlockLines() const { return b_.I32(20); }

  void SetCharSize(int32_t v) { if (w_) w_->SetI32(0, v); }
  void SetDigits(int32_t v) { if (w_) w_->SetI32(4, v); }
  void SetLayoutCode(int32_t v) { if (w_) w_->SetI32(8, v); }
  void SetGridLines(int32_t v) { if (w_) w_->SetI32(12, v); }
  void SetMeshLines(int32_t v) { if (w_) w_->SetI32(16, v); }
  void SetBlockLines(int32_t v) { if (w_) w_->SetI32(20, v); }

 private:
  const OptionBlock<24>& b_;
  OptionBlock<24>* w_ = nullptr;
};

inline CutHeightDrawSettingsView KhcbDrawView(DialogSettings& s) { return CutHeightDrawSettingsView(s.KhcbDrawSettings); }
inline CutHeightDrawSettingsView KhcbDrawView(const DialogSettings& s) {
  return CutHeightDrawSettingsView(s.KhcbDrawSettings);
}

}  // namespace brasko
