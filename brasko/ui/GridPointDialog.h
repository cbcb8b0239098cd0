// TFrm_Koshi (格子点標高): adds, corrects or deletes one grid point. Opened
// by 格子点 追加 (EditSubMode 0, stays open until 戻る) and by the grid-point
// pick (1 correct, 2 delete). Its logic is GridPointEditor.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "brasko/app/GridPointEdit.h"
#include "brasko/ui/FieldBinding.h"

namespace platform {
class FormBehaviour;
}

namespace brasko {

class TFrm_Koshi : public QDialog {
  Q_OBJECT

 public:
  TFrm_Koshi(Project& project, EditorState& editor, PlanMarks marks, QWidget* parent = nullptr);

  GridPointEditor& editor() { return editor_; }

  QLineEdit* Edt_KI = nullptr;
  QLineEdit* Edt_KJ = nullptr;
  // Edt_H0, Edt_H1, Edt_H2 .. Edt_H13, Edt_H16, Edt_H17 by value row.
  std::array<QLineEdit*, kGridValueRows> ValueEdits{};
  QLabel* Lbl_Msg = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QPushButton* Btn_Ok = nullptr;
  QPushButton* Btn_Cancel = nullptr;

  void FormShow();
  void Btn_OkClick();
  void Btn_CancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Push();
  void ApplyFocus();
  bool Run(bool (GridPointEditor::*handler)());

  GridPointEditor editor_;
  FieldBinding binding_;
  platform::FormBehaviour* form_;
};

}  // namespace brasko
