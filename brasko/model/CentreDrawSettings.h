// Typed views of the option blocks the centre and internal-haul drawings
// share.
//
// BtDrawSettings (408 bytes, little-endian int32), the block-internal haul
// drawing's block; the block and mesh centre drawings share its first three
// slots, character size, digits and volume kind, so moving a slot in one of
// them moves it in the others:
//
//   offset   field
//   0        item state[32]     the slots' on states at the last close
//   128      x[32]              slot positions, layout units
//   256      y[32]
//   384      character size
//   388      digits
//   392      volume kind        0 地山, 1 換算, 2 運搬中 (others shown as 1)
//   396      grid lines         作図枠 格子点 (block drawings)
//   400      mesh lines         ﾒｯｼｭ境界
//   404      block lines        ﾌﾞﾛｯｸ境界
//
// MtDrawSettings (152 bytes): at 140, 144, 148 the 作図枠 flags of the mesh
// drawings (mesh-internal haul and mesh centres).
#pragma once

#include <cstdint>

#include "brasko/model/DialogSettings.h"

namespace brasko {

class BtDrawSettingsView {
 public:
  static constexpr int kSlots = 32;
  explicit BtDrawSettingsView(OptionBlock<408>& block) : b_(block), w_(&block) {}
  explicit BtDrawSettingsView(const OptionBlock<408>& block) : b_(block) {}

  int32_t ItemState(int i) const { return Valid(i) ? b_.I32(4 * i) : 0; }
  int32_t X(int i) const { return Valid(i) ? b_.I32(128 + 4 * i) : 0; }
  int32_t Y(int i) const { return Valid(i) ? b_.I32(256 + 4 * i) : 0; }
  int32_t CharSize() const { return b_.I32(384); }
  int32_t Digits() const { return b_.I32(388); }
  int32_t VolumeKind() const { return b_.I32(392); }
  int32_t GridLines() const { return b_.I32(396); }
  int32_t MeshLines() const { return b_.I32(400); }
  int32_t BlockLines() const { return b_.I32(404); }

  void SetItemState(int i, int32_t v) { if (Valid(i) && w_) w_->SetI32(4 * i, v); }
  void SetX(int i, int32_t v) { if (Valid(i) && w_) w_->SetI32(128 + 4 * i, v); }
  void SetY(int i, int32_t v) { if (Valid(i) && w_) w_->SetI32(256 + 4 * i, v); }
  void SetCharSize(int32_t v) { if (w_) w_->SetI32(384, v); }
  void SetDigits(int32_t v) { if (w_) w_->SetI32(388, v); }
  void SetVolumeKind(int32_t v) { if (w_) w_->SetI32(392, v); }
  void SetGridLines(int32_t v) { if (w_) w_->SetI32(396, v); }
  void SetMeshLines(int32_t v) { if (w_) w_->SetI32(400, v); }
  void SetBlockLines(int32_t v) { if (w_) w_->SetI32(404, v); }

 private:
  static bool Valid(int i) { return i >= 0 && i < kSlots; }
  const OptionBlock<408>& b_;
  OptionBlock<408>* w_ = nullptr;
};

// The 作図枠 flags of MtDrawSettings.
class MtFrameLinesView {
 public:
  explicit MtFrameLinesView(OptionBlock<152>& block) : b_(block), w_(&block) {}
  explicit MtFrameLinesView(const OptionBlock<152>& block) : b_(block) {}

  int32_t GridLines() const { return b_.I32(140); }
  int32_t MeshLines() const { return b_.I32(144); }
  int32_t BlockLines() const { return b_.I32(148); }
  void SetGridLines(int32_t v) { if (w_) w_->SetI32(140, v); }
  void SetMeshLines(int32_t v) { if (w_) w_->SetI32(144, v); }
  void SetBlockLines(int32_t v) { if (w_) w_->SetI32(148, v); }

 private:
  const OptionBlock<152>& b_;
  OptionBlock<152>* w_ = nullptr;
};

inline BtDrawSettingsView BtDrawView(DialogSettings& s) { return BtDrawSettingsView(s.BtDrawSettings); }
inline BtDrawSettingsView BtDrawView(const DialogSettings& s) { return BtDrawSettingsView(s.BtDrawSettings); }
inline MtFrameLinesView MtFrameLines(DialogSettings& s) { return MtFrameLinesView(s.MtDrawSettings); }
inline MtFrameLinesView MtFrameLines(const DialogSettings& s) { return MtFrameLinesView(s.MtDrawSettings); }

}  // namespace brasko
