// TFrm_Kouku (工区登録 / 枠登録): the number of the construction section or
// drawing frame just placed on the plan view; OK stores the record in number
// order. Its work on the project is NumberEntry.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "brasko/app/PlanEditing.h"

namespace platform {
class FormBehaviour;
}

namespace brasko {

class TFrm_Kouku : public QDialog {
  Q_OBJECT

 public:
  TFrm_Kouku(PlanEditContext& context, QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edt_KoukuNo = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* Btn_Ok = nullptr;
  QPushButton* Btn_Cancel = nullptr;

  void FormShow();
  bool Edt_KoukuNoExit();
  void Btn_OkClick();
  void Btn_CancelClick();
  void done(int result) override;  // FormClose: every way of closing

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  PlanEditContext& context_;
  std::optional<NumberEntry> entry_;
  platform::FormBehaviour* form_;
};

}  // namespace brasko
