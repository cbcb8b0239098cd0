// TFrm_KekC (計画高変更): sets every grid point of the selected plan region
// to one height (pick mode 87) or moves them all by one amount (88), shows
// the cut, fill and area of the section and of the region, and keeps the
// change on OK; every other way of closing puts the heights at show back.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "brasko/ui/PlanHeightDialogFrame.h"

namespace brasko {

class TFrm_KekC : public PlanHeightDialogFrame {
  Q_OBJECT

 public:
  // (x, y): the site point the region was selected with.
  TFrm_KekC(Project& project, EditorState& editor, double x, double y, QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;  // "指定標高" / "標高変更量"
  QLineEdit* Edt_H = nullptr;
  QPushButton* Btn_Cal = nullptr;     // "再計算"
  QPushButton* Btn_Ok = nullptr;      // "OK"
  QPushButton* Btn_Cancel = nullptr;  // "ｷｬﾝｾﾙ"

 public slots:
  void FormShow() override;
  bool Edt_HExit();
  void Btn_CalClick();
  void Btn_OkClick();
  void Btn_CancelClick();

 private:
  // The typed value, or a message and nothing.
  std::optional<double> TypedValue();
  // Applies the value to the region; false after a message when a height
  // would pass the value limit, nothing changed.
  bool Apply(double value);
};

}  // namespace brasko
