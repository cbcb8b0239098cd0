// ブロック土量図: the block volume drawing's dialog.
#pragma once

#include "brasko/ui/VolumeDrawingDialog.h"

namespace brasko {

class TBV_Draw : public VolumeDrawingDialog {
  Q_OBJECT

 public:
  TBV_Draw(Project& project, kelvaro::FileLocations& locations, QWidget* parent = nullptr);

 protected:
  void ShowOptions() override;
  void StoreOptions() override;
  DrawingRunPlan RunPlan() override;
};

}  // namespace brasko
