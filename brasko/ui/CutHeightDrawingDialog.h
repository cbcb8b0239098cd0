// 格子点標高切高図: the cut-height drawing's dialog. Its label places are
// fixed: no item combo, and the preview does not react to the mouse; the
// preview shows the layout chosen in レイアウト, while 作図 writes every sheet.
#pragma once

#include "brasko/app/LabelDrawingSettings.h"
#include "brasko/ui/DrawingDialog.h"

namespace brasko {

class TKHCB_Draw : public DrawingDialog {
  Q_OBJECT

 public:
  TKHCB_Draw(Project& project, kelvaro::FileLocations& locations, QWidget* parent = nullptr);

  platform::RadioGroup* RadioGroup2 = nullptr;  // レイアウト
  QCheckBox* CheckBox1 = nullptr;               // (計画高)の作図をする

  CutHeightDrawControls Controls() const;

 protected:
  void UpdateLayout() override;
  void ShowOptions() override;
  void StoreOptions() override;
  DrawingRunPlan RunPlan() override;
};

}  // namespace brasko
