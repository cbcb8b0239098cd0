// TFrm_khcsv (格子点(土層指定)CSV入力): the grid-point CSV read field by
// field into the heights the user chooses. Each of the fields 3 to 18 has an
// editable combo box naming the height it goes to ("--------": not read);
// 方法 says whether only existing grid points change or new ones are made
// too. The choices stay from one showing to the next while the program
// runs. OK checks the choices, asks for the file and reads it
// (brasko/app/CsvMenuCommands.h).
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "brasko/app/CsvMenuCommands.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kelvaro {
struct FileLocations;
}

namespace platform {
class FormBehaviour;
}

namespace brasko {

struct Project;

class TFrm_khcsv : public QDialog {
  Q_OBJECT

 public:
  TFrm_khcsv(Project& project, const kelvaro::FileLocations& files, QWidget* parent = nullptr);

  // What the form calls after an import that stored something.
  void SetApplyToWindow(std::function<void(const CsvViewChange&)> fn) { applyToWindow_ = std::move(fn); }

  // ComboBox1 .. ComboBox16: the height fields 3 to 18 go to.
  std::array<QComboBox*, kLayerComboCount> ComboBoxes{};
  QComboBox* ComboBox(int k) const { return ComboBoxes[static_cast<std::size_t>(k - 1)]; }
  QGroupBox* GroupBox1 = nullptr;        // "方法"
  QRadioButton* RadioButton1 = nullptr;  // "既存データへ" / "追加のみ"
  QRadioButton* RadioButton2 = nullptr;  // "新規データも" / "有効にする"
  QGroupBox* GroupBox2 = nullptr;        // "警告"
  QPushButton* Btn_Ok = nullptr;         // "Ｏ　　　　Ｋ"
  QPushButton* Btn_Cancel = nullptr;     // "キャンセル"

 public slots:
  void FormShow();
  void Btn_OkClick();
  void Btn_CancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Project& project_;
  const kelvaro::FileLocations& files_;
  std::function<void(const CsvViewChange&)> applyToWindow_;
  platform::FormBehaviour* form_;
};

}  // namespace brasko
