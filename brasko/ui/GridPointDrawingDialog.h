// 格子点標高図: the grid-point height drawing's dialog.
#pragma once

#include "brasko/ui/LabelDrawingDialog.h"

namespace brasko {

class TKH_Draw : public LabelDrawingDialog {
  Q_OBJECT

 public:
  TKH_Draw(Project& project, kelvaro::FileLocations& locations, QWidget* parent = nullptr);

 protected:
  void ShowOptions() override;
  void StoreOptions() override;
  DrawingRunPlan RunPlan() override;
};

// The captions of the height items' boxes: 計 画 高, 現 況 高, the layers
// 軟 岩 Ⅰ .. 構 造 物, 踏込沈下, 圧密沈下.
std::vector<QString> HeightItemCaptions();

}  // namespace brasko
