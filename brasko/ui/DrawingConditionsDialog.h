// TFrm_EnvZ (作図条件設定): scale, text size, frame size, legend and grid
// squares of the drawings (logic in brasko/app/DrawingConditions.h). Opened
// modally by 条件設定 > 作図条件; OK redraws the plan view when the frame
// size changed while the frames are shown.
#pragma once

#include <QDialog>

#include "brasko/app/DrawingConditions.h"
#include "brasko/ui/ConditionControls.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class FormBehaviour;
class RadioGroup;
}  // namespace platform

namespace brasko {

struct Project;

class TFrm_EnvZ : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 10114;  // the help topic of the form

  explicit TFrm_EnvZ(Project& project, QWidget* parent = nullptr);
  void SetWindowHooks(ConditionsWindowHooks hooks) { hooks_ = std::move(hooks); }

  QLineEdit* Edt_Scl = nullptr;
  QLineEdit* Edt_Size = nullptr;
  QLineEdit* Edt_SzI = nullptr;
  QLineEdit* Edt_SzJ = nullptr;
  QLabel* Lbl_SzI = nullptr;
  QLabel* Lbl_SzJ = nullptr;
  QComboBox* Cbo_Hnrei = nullptr;
  QLineEdit* Edt_Hanare = nullptr;
  platform::RadioGroup* Rdo_Grid = nullptr;
  QPushButton* Btn_Ok = nullptr;
  QPushButton* Btn_Cancel = nullptr;

  int32_t EnvZScale() const { return values_.scale; }

  void FormShow();
  void Edt_SclChange();
  bool Edt_SclExit();
  void Edt_SzIChange();
  void Edt_SzJChange();
  bool Edt_SzIExit();
  bool Edt_SzJExit();
  bool Edt_SizeExit();
  bool Edt_HanareExit();
  void Cbo_HnreiExit();
  void Btn_OkClick();
  void Btn_CancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowMillimetres(QLabel* label, int32_t meshes, double meshWidth);

  Project& project_;
  platform::FormBehaviour* form_;
  ConditionsWindowHooks hooks_;
  DrawingConditionsForm values_;  // EnvZScale, EnvZFrameMeshesI/J, EnvZGridIndexAtShow
};

}  // namespace brasko
