// TFrm_EnvDo (土層条件設定): the job name and remarks, and per soil item its
// name, input method and change rates (logic in
// brasko/app/SoilLayerSettings.h). Opened modally by 条件設定 > 土層条件.
#pragma once

#include <QDialog>
#include <array>

#include "brasko/app/SoilLayerSettings.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform {
class Cp932LineEdit;
class FormBehaviour;
}  // namespace platform

namespace brasko {

struct Project;

class TFrm_EnvDo : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 10110;  // the help topic of the form

  explicit TFrm_EnvDo(Project& project, QWidget* parent = nullptr);

  platform::Cp932LineEdit* Edt_Gyome = nullptr;  // 業務名称, 120 bytes
  platform::Cp932LineEdit* Edt_Bikou = nullptr;  // 備考, 120 bytes
  // By row (EnvDoNameEdits, EnvDoMethodCombos, EnvDoAfterRateEdits,
  // EnvDoInRateEdits): Edt_Dso1.., Cbo_In2.. (rows 1..14), Edt_A1..,
  // Edt_B1.. (rows 0..14).
  std::array<platform::Cp932LineEdit*, kSoilRows> EnvDoNameEdits{};
  std::array<QComboBox*, kSoilRows> EnvDoMethodCombos{};
  std::array<QLineEdit*, kSoilRows> EnvDoAfterRateEdits{};
  std::array<QLineEdit*, kSoilInRateRows> EnvDoInRateEdits{};
  QLineEdit* Edt_In_Dosya = nullptr;  // 土砂: always 標高入力
  QLineEdit* Edt_In_Mori = nullptr;   // 盛土: always 標高入力
  QPushButton* Btn_Ok = nullptr;
  QPushButton* Btn_Cancel = nullptr;

  void FormShow();
  void MethodExit(int row);  // Cbo_In2Exit .. Cbo_In17Exit
  bool RateExit(QLineEdit* edit, bool inHaul);  // Edt_A1Exit .., Edt_B1Exit ..
  void Btn_OkClick();
  void Btn_CancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* FieldWidget(int field) const;

  Project& project_;
  platform::FormBehaviour* form_;
};

}  // namespace brasko
