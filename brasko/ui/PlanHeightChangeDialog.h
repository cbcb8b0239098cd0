// TFrm_KekC (計画高変更): sets every grid point of the selected plan region
// to one height (pick mode 87) or moves them all by one amount (88), shows
// the cut, fill and area of the section and of the region, and keeps the
// change on OK; every other way of closing puts the heights at show back.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "brasko/app/EditorState.h"
#include "brasko/app/PlanHeightEdit.h"
#include "brasko/ui/PlanHeightPanels.h"

namespace platform {
class FormBehaviour;
}

namespace brasko {

struct Project;

class TFrm_KekC : public QDialog {
  Q_OBJECT

 public:
  // (x, y): the site point the region was selected with.
  TFrm_KekC(Project& project, EditorState& editor, double x, double y, QWidget* parent = nullptr);
  ~TFrm_KekC() override;

  QLabel* Label1 = nullptr;  // "指定標高" / "標高変更量"
  QLineEdit* Edt_H = nullptr;
  PlanHeightVolumePanels Panels;
  QPushButton* Btn_Cal = nullptr;     // "再計算"
  QPushButton* Btn_Ok = nullptr;      // "OK"
  QPushButton* Btn_Cancel = nullptr;  // "ｷｬﾝｾﾙ"

 public slots:
  void FormShow();
  bool Edt_HExit();
  void Btn_CalClick();
  void Btn_OkClick();
  void Btn_CancelClick();
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The typed value, or a message and nothing.
  std::optional<double> TypedValue();
  void FillPanels();

  Project& project_;
  EditorState& editor_;
  double x_, y_;
  std::unique_ptr<PlanHeightBackup> backup_;
  platform::FormBehaviour* form_;
};

}  // namespace brasko
