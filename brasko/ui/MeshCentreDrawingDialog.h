// メッシュ中心プロット図: the mesh centre drawing's dialog.
#pragma once

#include "brasko/ui/CentreDrawingDialog.h"

namespace brasko {

class TMP_Draw : public CentreDrawingDialog {
  Q_OBJECT

 public:
  TMP_Draw(Project& project, kelvaro::FileLocations& locations, QWidget* parent = nullptr)
      : CentreDrawingDialog(project, locations, false, parent) {}
};

}  // namespace brasko
