// TFrm_KekS (計画高設定): tries the plan-height models on the selected plan
// region — the inclined plane (pick mode 97) or the water-column model (98)
// — balanced to equal converted cut and fill, shows the section's and the
// region's volumes, searches the inclination with the least converted cut,
// and keeps the heights on OK; every other way of closing puts the heights
// at show back.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>

#include "brasko/ui/PlanHeightDialogFrame.h"

namespace brasko {

class TFrm_KekS : public PlanHeightDialogFrame {
  Q_OBJECT

 public:
  // (x, y): the site point the region was selected with.
  TFrm_KekS(Project& project, EditorState& editor, double x, double y, QWidget* parent = nullptr);

  QLineEdit* Edt_H = nullptr;   // 傾斜方向角 (度); the search's direction step
  QLineEdit* Edt_K = nullptr;   // 傾斜勾配; the gradient model's largest gradient
  QLineEdit* Edt_G = nullptr;   // 勾配許容誤差 (water-column model only)
  QLabel* Label15 = nullptr;    // "勾配許容誤差"
  QLabel* Label17 = nullptr;    // unit of Edt_K
  QLabel* Label18 = nullptr;    // unit of Edt_G
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* Btn_Cal = nullptr;     // "再計算"
  QPushButton* Btn_Min = nullptr;     // "最小"
  QPushButton* Btn_Ok = nullptr;      // "OK"
  QPushButton* Btn_Cancel = nullptr;  // "ｷｬﾝｾﾙ"

 public slots:
  void FormShow() override;
  bool Edt_HExit();
  void Btn_CalClick();
  void Btn_MinClick();
  void Btn_OkClick();
  void Btn_CancelClick();

 private:
  struct Inputs {
    double direction, gradient, tolerance;
  };
  // The three typed numbers (the tolerance only in mode 98), or a message and nothing.
  std::optional<Inputs> TypedInputs();
  bool WaterColumn() const { return editor_.PickMode != 97; }
  // Runs the model and the balance; heights beyond the value limit are
  // replaced by `before` (the region's heights when the button was
  // pressed), with a message.
  void Recalculate(const Inputs& in, const std::vector<double>& before);
};

}  // namespace brasko
