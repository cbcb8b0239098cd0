// ブロック内運土矢線図 (TBT_Draw): the drawing frame with five item boxes,
// Block No, 切土 and 盛土 placed by position and 運搬距離, 運搬土量 standing
// at fixed places along each arrow, so the mouse picks among the first three
// only; 土量の種別 (RadioGroup2) and 工区境界, which is not stored and keeps
// its state while the dialog lives. Its slots, sizes and volume kind are the
// fields of BtDrawSettings the centre drawings share.
#pragma once

#include "brasko/ui/LabelDrawingDialog.h"

namespace brasko {

class TBT_Draw : public LabelDrawingDialog {
  Q_OBJECT

 public:
  TBT_Draw(Project& project, kelvaro::FileLocations& locations, QWidget* parent = nullptr);

  QCheckBox* SectionBox = nullptr;  // 工区境界 (CheckBox24)

 protected:
  void ShowOptions() override;
  void StoreOptions() override;
  DrawingRunPlan RunPlan() override;
};

}  // namespace brasko
