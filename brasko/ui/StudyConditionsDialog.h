// TFrm_EnvKe (検討条件設定): the grid, block, coordinate and calculation
// conditions of the study (logic in brasko/app/StudyConditions.h). Opened
// modally by 条件設定 > 検討条件; OK stores what changed, redraws the plan
// view and updates the menu states where that changes what they show.
#pragma once

#include <QDialog>
#include <array>

#include "brasko/app/StudyConditions.h"
#include "brasko/ui/ConditionControls.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform {
class FormBehaviour;
class RadioGroup;
}  // namespace platform

namespace brasko {

struct Project;

class TFrm_EnvKe : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 10111;  // the help topic of the form

  explicit TFrm_EnvKe(Project& project, QWidget* parent = nullptr);
  void SetWindowHooks(ConditionsWindowHooks hooks) { hooks_ = std::move(hooks); }

  // By StudyNumber: Edt_MshI, Edt_MshJ, Edt_Blk_PI, Edt_Blk_PJ, Edt_Blk_SI,
  // Edt_Blk_SJ, Edt_Blk_EI, Edt_Blk_EJ, Edt_KijyunI, Edt_KijyunJ,
  // Edt_KijyunX, Edt_KijyunY, Edt_SyosuTa .. Edt_SyosuKo.
  std::array<QLineEdit*, kStudyNumberCount> Numbers{};
  // By StudyCombo: Cbo_Kakutyo, Cbo_ZahyoK, Cbo_ZahyoZ, Cbo_Doryo, Cbo_Tensu,
  // Cbo_KobaiS, Cbo_KobaiT, Cbo_UndoM, Cbo_UndoB, Cbo_UndoS, Cbo_UndoT,
  // Cbo_Fumi, Cbo_Hyodo.
  std::array<QComboBox*, kStudyComboCount> Combos{};
  QComboBox* Cbo_Doryo = nullptr;
  QComboBox* Cbo_Tensu = nullptr;
  platform::RadioGroup* RadioGroup1 = nullptr;  // 丸め方法
  QPushButton* Btn_Ok = nullptr;
  QPushButton* Btn_Cancel = nullptr;

  int32_t FourPointChoice() const { return fourPointChoice_; }

  void FormShow();
  void Cbo_DoryoChange();
  void ComboExit(int combo);
  bool NumberExit(int number);
  void Btn_OkClick();
  void Btn_CancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  StudyConditionsForm ReadForm() const;

  Project& project_;
  platform::FormBehaviour* form_;
  ConditionsWindowHooks hooks_;
  int32_t fourPointChoice_ = 1;
};

}  // namespace brasko
