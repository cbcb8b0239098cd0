// TFrm_Zahyo (座標入力): the X and Y of the point being added or moved in a
// point pick mode (obstacle, detour, section-boundary, plan-boundary points),
// typed instead of clicked. Opened by the main window's 座標入力 button; its
// work on the project is CoordinateEntry.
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

class TFrm_Zahyo : public QDialog {
  Q_OBJECT

 public:
  TFrm_Zahyo(PlanEditContext& context, QWidget* parent = nullptr);

  QLabel* Lbl_Syurui = nullptr;
  QLineEdit* Edt_PNo = nullptr;
  QLabel* Lbl_X = nullptr;
  QLineEdit* Edt_PX = nullptr;
  QLabel* Lbl_Y = nullptr;
  QLineEdit* Edt_PY = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* Btn_Ok = nullptr;
  QPushButton* Btn_Cancel = nullptr;

  void FormShow();
  bool Edt_PXExit();
  bool Edt_PYExit();
  void Btn_OkClick();
  void Btn_CancelClick();
  void done(int result) override;  // FormClose: every way of closing

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  PlanEditContext& context_;
  std::optional<CoordinateEntry> entry_;
  platform::FormBehaviour* form_;
};

// The main window's 座標入力 button: prepares the pending point, shows the
// dialog and returns the pick mode to its first step.
void Btn_ZahyoClick(PlanEditContext& context, QWidget* parent);

}  // namespace brasko
