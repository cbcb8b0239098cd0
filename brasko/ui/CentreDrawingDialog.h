// The block and mesh centre drawings' dialogs (TBP_Draw, TMP_Draw): one
// class set up for blocks or for meshes. Both keep their slots, sizes and
// volume kind in the fields of BtDrawSettings they share with the
// block-internal haul drawing; 工区境界 is not stored and keeps its state
// while the dialog lives.
#pragma once

#include "brasko/ui/LabelDrawingDialog.h"

namespace brasko {

class CentreDrawingDialog : public LabelDrawingDialog {
  Q_OBJECT

 public:
  QCheckBox* SectionBox = nullptr;  // 工区境界 (CheckBox24)
  bool ForBlocks() const { return blocks_; }

 protected:
  CentreDrawingDialog(Project& project, kelvaro::FileLocations& locations, bool blocks, QWidget* parent);

  void ShowOptions() override;
  void StoreOptions() override;
  DrawingRunPlan RunPlan() override;

 private:
  bool blocks_;
};

}  // namespace brasko
