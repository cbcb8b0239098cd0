// TFrm_CsvIn (ＣＳＶ入力): the import of one kind of CSV data. The command of
// the CSV入力 menu sets the kind and shows the form; the form asks how to
// merge (追加 / 置換) and which of two equal records wins (前ﾃﾞｰﾀ / 後ﾃﾞｰﾀ),
// both back at 置換 and 後ﾃﾞｰﾀ on every show, explains the choice, and on
// OK asks for the file and reads it (brasko/app/CsvMenuCommands.h).
#pragma once

#include <QDialog>
#include <functional>

#include "brasko/app/CsvMenuCommands.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvaro {
struct FileLocations;
}

namespace platform {
class FormBehaviour;
class RadioGroup;
}  // namespace platform

namespace brasko {

struct Project;

class TFrm_CsvIn : public QDialog {
  Q_OBJECT

 public:
  TFrm_CsvIn(Project& project, const kelvaro::FileLocations& files, QWidget* parent = nullptr);

  // What the form calls after an import that stored something: the main
  // window selects the display kind and fits the view as the change says.
  void SetApplyToWindow(std::function<void(const CsvViewChange&)> fn) { applyToWindow_ = std::move(fn); }
  // The kind the next showing imports (the text of Edt_Syurui).
  void SetKind(CsvImportKind kind);

  QLabel* Lbl_Syurui = nullptr;              // "種類"
  QLineEdit* Edt_Syurui = nullptr;           // the kind (disabled)
  QLabel* Lbl_Dai = nullptr;                 // "同じ%sが２度以上出現した場合の選択方法"
  platform::RadioGroup* Rdo_Houhou = nullptr;  // "方法": 追加, 置換
  platform::RadioGroup* Rdo_Yusen = nullptr;   // "優先": 前ﾃﾞｰﾀ, 後ﾃﾞｰﾀ
  QLabel* Lbl_Msg1 = nullptr;
  QLabel* Lbl_Msg2 = nullptr;
  QGroupBox* GroupBox1 = nullptr;  // "警告"
  QLabel* Label3 = nullptr;
  QPushButton* Btn_Ok = nullptr;      // "OK"
  QPushButton* Btn_Cancel = nullptr;  // "ｷｬﾝｾﾙ"

 public slots:
  void FormShow();
  void Rdo_HouhouClick();
  void Rdo_YusenClick();
  void Btn_OkClick();
  void Btn_CancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CsvImportTexts Texts() const;

  Project& project_;
  const kelvaro::FileLocations& files_;
  std::function<void(const CsvViewChange&)> applyToWindow_;
  platform::FormBehaviour* form_;
};

}  // namespace brasko
