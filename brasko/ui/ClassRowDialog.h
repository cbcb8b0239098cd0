// TFrm_EnvBI (分類条件入力): one row of a classification table, shown by
// TFrm_EnvB for adding, correcting or deleting it. It labels, focuses and
// reformats its fields; TFrm_EnvB fills it and reads it back.
#pragma once

#include <QDialog>

#include "brasko/app/ClassConditions.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class FormBehaviour;
}

namespace brasko {

class TFrm_EnvBI : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 10113;  // the help topic of the form

  explicit TFrm_EnvBI(QWidget* parent = nullptr);

  // Before showing: the caption of the range, the row, and the mode (0 add,
  // 1 correct, 2 delete: the fields are locked and the question is shown).
  void Prepare(const std::string& caption, const ClassRow& row, int mode);
  // After OK: the row typed (every field was checked on leaving it or by OK).
  ClassRow Row() const;

  QLabel* Lbl_Bunrui = nullptr;
  QLineEdit* Edt_From = nullptr;
  QLabel* Lbl_From = nullptr;  // "～"
  QLineEdit* Edt_To = nullptr;
  QLabel* Lbl_Keisu = nullptr;  // "重み付け係数"
  QLineEdit* Edt_Keisu = nullptr;
  QLabel* Lbl_Msg = nullptr;  // the delete question, red
  QPushButton* Btn_Ok = nullptr;
  QPushButton* Btn_Cancel = nullptr;

  void FormShow();
  bool Edt_FromExit();
  bool Edt_ToExit();
  bool Edt_KeisuExit();
  void Btn_OkClick();
  void Btn_CancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:

  platform::FormBehaviour* form_;
  int mode_ = 0;
};

}  // namespace brasko
