// TFrm_Sysek (集積ﾌﾞﾛｯｸ): adds, corrects or deletes one accumulation block
// (pick mode 67) with its volume per soil item; the total 集積土計 is the
// sum of the items and is shown only.
#pragma once

#include <array>

#include "brasko/ui/CarryDialogFrame.h"

namespace brasko {

class TFrm_Sysek : public CarryDialogFrame {
  Q_OBJECT

 public:
  TFrm_Sysek(Project& project, EditorState& editor, PlanMarks marks, QWidget* parent = nullptr);

  // Edt_H1 .. Edt_H13 by SoilItemCode, and Edt_H15 the total.
  std::array<QLineEdit*, 16> Edt_H{};

 protected:
  QWidget* VolumeFocus() override { return Edt_H[1]; }

};

}  // namespace brasko
