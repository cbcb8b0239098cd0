// What the carry-in / carry-out dialog and the accumulation block dialog
// share: the section box or list, the block number, the position, the name,
// the notes and the buttons, bound to one CarryBlockEditor. The two dialogs
// add their volume fields to `ValueArea`.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "brasko/app/CarryBlockEdit.h"
#include "brasko/ui/FieldBinding.h"

namespace platform {
class Cp932LineEdit;
class FormBehaviour;
}

namespace brasko {

class CarryDialogFrame : public QDialog {
  Q_OBJECT

 public:
  CarryBlockEditor& editor() { return editor_; }

  QLineEdit* Edt_KoukuNo = nullptr;
  QComboBox* Cbo_KoukuNo = nullptr;
  QLineEdit* Edt_BlkNo = nullptr;
  QLineEdit *Edt_X = nullptr, *Edt_Y = nullptr, *Edt_Z = nullptr;
  platform::Cp932LineEdit* Edt_Name = nullptr;
  QLabel* Lbl_Name = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Lbl_Msg = nullptr;
  QLabel* WarningNote = nullptr;
  QPushButton* Btn_Ok = nullptr;
  QPushButton* Btn_Cancel = nullptr;

  void FormShow();
  void Btn_OkClick();
  void Btn_CancelClick();
  void done(int result) override;

 protected:
  CarryDialogFrame(Project& project, EditorState& editor, PlanMarks marks, const char* objectName, QWidget* parent);
  // Lays the form out with the dialog's own value fields in `values`.
  void Finish(QLayout* values);
  // Runs a handler between Pull and Push; its result.
  bool Run(const std::function<bool()>& handler);
  QLineEdit* NumberEdit(const QString& name);
  virtual void PushOwn() {}
  virtual QWidget* VolumeFocus() = 0;
  void showEvent(QShowEvent* event) override;

  CarryBlockEditor editor_;
  FieldBinding binding_;
  platform::FormBehaviour* form_;
  bool pushing_ = false;

 private:
  void Push();
  QHBoxLayout* buttons_ = nullptr;
};

}  // namespace brasko
