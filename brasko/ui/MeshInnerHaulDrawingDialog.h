// メッシュ内運土矢線図 (TMT_Draw): the drawing frame with two item boxes
// (運搬距離, 運搬土量) whose texts have fixed places along the arrow, so no
// item combo and no mouse placing; 土量の種別 (RadioGroup2) and 工区境界,
// which is not stored and keeps its state while the dialog lives.
#pragma once

#include "brasko/app/InnerHaulDrawSettings.h"
#include "brasko/ui/DrawingDialog.h"

namespace brasko {

class TMT_Draw : public DrawingDialog {
  Q_OBJECT

 public:
  TMT_Draw(Project& project, kelvaro::FileLocations& locations, QWidget* parent = nullptr);

  platform::RadioGroup* RadioGroup2 = nullptr;  // 土量の種別
  QCheckBox* SectionBox = nullptr;              // 工区境界 (CheckBox24)

  MtDrawControls Controls() const;

 protected:
  void ShowOptions() override;
  void StoreOptions() override;
  DrawingRunPlan RunPlan() override;
};

}  // namespace brasko
