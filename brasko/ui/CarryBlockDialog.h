// TFrm_HanIO (搬入ﾌﾞﾛｯｸ / 搬出ﾌﾞﾛｯｸ): adds, corrects or deletes one carry-in
// (pick mode 65) or carry-out (66) block, opened by the carry-block pick.
#pragma once

#include "brasko/ui/CarryDialogFrame.h"

namespace brasko {

class TFrm_HanIO : public CarryDialogFrame {
  Q_OBJECT

 public:
  TFrm_HanIO(Project& project, EditorState& editor, PlanMarks marks, QWidget* parent = nullptr);

  QLineEdit* Edt_Doryo = nullptr;
  QLabel* Lbl_Doryo = nullptr;

 protected:
  void PushOwn() override;
  QWidget* VolumeFocus() override { return Edt_Doryo; }
};

}  // namespace brasko
