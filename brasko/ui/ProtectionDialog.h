// TFrm_EnvKU (保護条件設定): the two switches that protect computed mesh and
// block volumes from recalculation (logic in brasko/app/ProtectionSettings.h).
// Opened modally by 条件設定 > 保護条件.
#pragma once

#include <QDialog>

#include "brasko/ui/ConditionControls.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace platform {
class FormBehaviour;
}

namespace brasko {

struct Project;

class TFrm_EnvKU : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 10112;  // the help topic of the form

  explicit TFrm_EnvKU(Project& project, QWidget* parent = nullptr);
  void SetWindowHooks(ConditionsWindowHooks hooks) { hooks_ = std::move(hooks); }

  QCheckBox* Chk_CalM = nullptr;  // "ﾒｯｼｭ(内)土量"
  QLabel* Label1 = nullptr;
  QCheckBox* Chk_CalB = nullptr;  // "ﾌﾞﾛｯｸ(内)土量"
  QLabel* Label2 = nullptr;
  QPushButton* Btn_Ok = nullptr;
  QPushButton* Btn_Cancel = nullptr;

  void FormShow();
  void Chk_CalMClick();
  void Chk_CalBClick();
  void Btn_OkClick();
  void Btn_CancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Project& project_;
  platform::FormBehaviour* form_;
  ConditionsWindowHooks hooks_;
};

}  // namespace brasko
