// ブロック間運土矢線図 (TAT_Draw): the drawing frame with four item boxes, no
// item combo and no digits box (every item has a fixed place), 運土種別
// (RadioGroup2) and the manual-haul group (shown only for 手動運土).
#pragma once

#include "brasko/app/InterBlockDrawSettings.h"
#include "brasko/ui/DrawingDialog.h"

namespace brasko {

class TAT_Draw : public DrawingDialog {
  Q_OBJECT

 public:
  TAT_Draw(Project& project, kelvaro::FileLocations& locations, QWidget* parent = nullptr);

  platform::RadioGroup* RadioGroup2 = nullptr;  // 運土種別
  QLabel* Label7 = nullptr;                     // "運土グループ"
  QComboBox* GroupCombo = nullptr;              // the group list, kept sorted as text
  QLabel* Label17 = nullptr;

  AtDrawControls Controls() const;

 public slots:
  void RadioGroup2Click();

 protected:
  std::vector<int32_t> SlotStates() const override;
  void ShowOptions() override;
  void StoreOptions() override;
  DrawingRunPlan RunPlan() override;
};

}  // namespace brasko
