// Typed views of the option blocks of the haul drawings and the haul table:
//
// AtDrawSettings (ブロック間運土矢線図, 152 bytes, int32):
//   0 item state[32] (Block No, 迂回点No, 工区境界, 障害線), 128 char size,
//   132 grid lines, 136 mesh lines, 140 block lines, 144 haul kind
//   (0 automatic, 1 manual), 148 haul group (0 all).
// MtDrawSettings (メッシュ内運土矢線図, 152 bytes, int32):
//   0 distance text, 4 volume text, 8..127 spare, 128 char size, 132 digits,
//   136 volume basis, 140 grid lines, 144 mesh lines, 148 block lines.
// AtTableSettings (ブロック間運土一覧表, 168 bytes, packed):
//   0 item state[32] (運搬土量, 運搬距離, 運搬勾配, 仕事量), 128 volume basis,
//   132 digits, 136 max columns, 140 text size (double), 148 spacing
//   (double), 156 rows, 160 haul kind (0 automatic, 1 manual with a new
//   column per group, 2 manual with the groups running on), 164 spare.
#pragma once

#include <cstdint>

#include "brasko/model/DialogSettings.h"

namespace brasko {

template <std::size_t N>
class OptionView {
 public:
  explicit OptionView(OptionBlock<N>& b) : r_(b), w_(&b) {}
  explicit OptionView(const OptionBlock<N>& b) : r_(b) {}

 protected:
  int32_t Get(std::size_t offset) const { return r_.I32(offset); }
  void Set(std::size_t offset, int32_t v) {
    if (w_) w_->SetI32(offset, v);
  }
  double GetF(std::size_t offset) const { return r_.F64(offset); }
  void SetF(std::size_t offset, double v) {
    if (w_) w_->SetF64(offset, v);
  }

 private:
  const OptionBlock<N>& r_;
  OptionBlock<N>* w_ = nullptr;
};

class AtDrawView : public OptionView<152> {
 public:
  using OptionView::OptionView;
  static constexpr int kItems = 4;
  int32_t ItemState(int i) const { return i >= 0 && i < kItems ? Get(4 * i) : 0; }
  void SetItemState(int i, int32_t v) { if (i >= 0 && i < kItems) Set(4 * i, v); }
  int32_t CharSize() const { return Get(128); }
  void SetCharSize(int32_t v) { Set(128, v); }
  int32_t GridLines() const { return Get(132); }
  void SetGridLines(int32_t v) { Set(132, v); }
  int32_t MeshLines() const { return Get(136); }
  void SetMeshLines(int32_t v) { Set(136, v); }
  int32_t BlockLines() const { return Get(140); }
  void SetBlockLines(int32_t v) { Set(140, v); }
  int32_t HaulKind() const { return Get(144); }
  void SetHaulKind(int32_t v) { Set(144, v); }
  int32_t HaulGroup() const { return Get(148); }
  void SetHaulGroup(int32_t v) { Set(148, v); }
};

class MtDrawView : public OptionView<152> {
 public:
  using OptionView::OptionView;
  int32_t DistanceText() const { return Get(0); }
  void SetDistanceText(int32_t v) { Set(0, v); }
  int32_t VolumeText() const { return Get(4); }
  void SetVolumeText(int32_t v) { Set(4, v); }
  int32_t CharSize() const { return Get(128); }
  void SetCharSize(int32_t v) { Set(128, v); }
  int32_t Digits() const { return Get(132); }
  void SetDigits(int32_t v) { Set(132, v); }
  int32_t VolumeBasis() const { return Get(136); }
  void SetVolumeBasis(int32_t v) { Set(136, v); }
  int32_t GridLines() const { return Get(140); }
  void SetGridLines(int32_t v) { Set(140, v); }
  int32_t MeshLines() const { return Get(144); }
  void SetMeshLines(int32_t v) { Set(144, v); }
  int32_t BlockLines() const { return Get(148); }
  void SetBlockLines(int32_t v) { Set(148, v); }
};

class AtTableView : public OptionView<168> {
 public:
  using OptionView::OptionView;
  static constexpr int kItems = 4;
  int32_t ItemState(int i) const { return i >= 0 && i < kItems ? Get(4 * i) : 0; }
  void SetItemState(int i, int32_t v) { if (i >= 0 && i < kItems) Set(4 * i, v); }
  int32_t VolumeBasis() const { return Get(128); }
  void SetVolumeBasis(int32_t v) { Set(128, v); }
  int32_t Digits() const { return Get(132); }
  void SetDigits(int32_t v) { Set(132, v); }
  int32_t MaxColumns() const { return Get(136); }
  void SetMaxColumns(int32_t v) { Set(136, v); }
  double TextSize() const { return GetF(140); }
  void SetTextSize(double v) { SetF(140, v); }
  double Spacing() const { return GetF(148); }
  void SetSpacing(double v) { SetF(148, v); }
  int32_t Rows() const { return Get(156); }
  void SetRows(int32_t v) { Set(156, v); }
  int32_t HaulKind() const { return Get(160); }
  void SetHaulKind(int32_t v) { Set(160, v); }
};

}  // namespace brasko
