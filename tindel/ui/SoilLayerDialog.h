// TFrm_EnvDo (土層条件設定): the soil layers of the editor: the name of each
// layer, whether it is entered (and so computed), and its two change rates.
// OK also switches layer lines 2-15 on or off. Opened modally by 土層条件.
#pragma once

#include <QDialog>
#include <array>

#include "tindel/core/SoilLayerConditions.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tindel {

class SectionDocument;

class TFrm_EnvDo : public QDialog {
  Q_OBJECT

 public:
  explicit TFrm_EnvDo(SectionDocument& doc, QWidget* parent = nullptr);

  // By slot 0-15: Edt_Dso1 .. Edt_Dso13, Edt_Dso16 .. Edt_Dso18.
  std::array<QLineEdit*, kSoilLayerRows> NameEdits{};
  // Slots 1-14: Cbo_In2 .. Cbo_In13, Cbo_In16, Cbo_In17 (null for 0 and 15).
  std::array<QComboBox*, kSoilLayerRows> MethodBoxes{};
  QLineEdit* Edt_In_Dosya = nullptr;  // slot 0, "標高入力", disabled
  QLineEdit* Edt_In_Mori = nullptr;   // slot 15, "標高入力", disabled
  // Edt_A1 .. and Edt_B1 .. by slot (no in-haul rate for slot 15).
  std::array<QLineEdit*, kSoilLayerRows> RateAfterEdits{};
  std::array<QLineEdit*, kSoilLayerRows> RateInEdits{};
  QGroupBox* GroupBox1 = nullptr;  // "警告"
  QPushButton* Btn_Ok = nullptr;
  QPushButton* Btn_Cancel = nullptr;

  void FormShow();
  void MethodExit(int slot);  // Cbo_In2Exit .. Cbo_In17Exit
  void RateExit(QLineEdit* edit);  // Edt_A1Exit .., Edt_B1Exit ..
  void Btn_OkClick();
  void Btn_CancelClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SectionDocument& doc_;
};

}  // namespace tindel
