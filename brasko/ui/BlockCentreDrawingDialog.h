// ブロック中心プロット図: the block centre drawing's dialog.
#pragma once

#include "brasko/ui/CentreDrawingDialog.h"

namespace brasko {

class TBP_Draw : public CentreDrawingDialog {
  Q_OBJECT

 public:
  TBP_Draw(Project& project, kelvaro::FileLocations& locations, QWidget* parent = nullptr)
      : CentreDrawingDialog(project, locations, true, parent) {}
};

}  // namespace brasko
