// 格子点標高土量計算図: the earth-volume calculation drawing's dialog.
#pragma once

#include "brasko/ui/LabelDrawingDialog.h"

namespace brasko {

// The earth-volume calculation drawing's dialog: LabelDrawingDialog with its four overrides filled
// in for the 切盛高 layout and its run plan.
class TKHV_Draw : public LabelDrawingDialog {
  Q_OBJECT

 public:
  TKHV_Draw(Project& project, kelvaro::FileLocations& locations, QWidget* parent = nullptr);

 protected:
  void UpdateLayout() override;
  void ShowOptions() override;
  void StoreOptions() override;
  DrawingRunPlan RunPlan() override;
};

}  // namespace brasko
