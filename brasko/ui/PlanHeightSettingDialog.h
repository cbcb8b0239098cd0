// TFrm_KekS (計画高設定): tries the plan-height models on the selected plan
// region — the inclined plane (pick mode 97) or the water-column model (98)
// — balanced to equal converted cut and fill, shows the section's and the
// region's volumes, searches the inclination with the least converted cut,
// and keeps the heights on OK; every other way of closing puts the heights
// at show back.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>
#include <optional>

#include "brasko/app/EditorState.h"
#include "brasko/app/PlanHeightEdit.h"
#include "brasko/ui/PlanHeightPanels.h"

namespace platform {
class FormBehaviour;
}

namespace brasko {

struct Project;

class TFrm_KekS : public QDialog {
  Q_OBJECT

 public:
  // (x, y): the site point the region was selected with.
  TFrm_KekS(Project& project, EditorState& editor, double x, double y, QWidget* parent = nullptr);
  ~TFrm_KekS() override;

  QLineEdit* Edt_H = nullptr;   // 傾斜方向角 (度); the search's direction step
  QLineEdit* Edt_K = nullptr;   // 傾斜勾配; the gradient model's largest gradient
  QLineEdit* Edt_G = nullptr;   // 勾配許容誤差 (water-column model only)
  QLabel* Label15 = nullptr;    // "勾配許容誤差"
  QLabel* Label17 = nullptr;    // unit of Edt_K
  QLabel* Label18 = nullptr;    // unit of Edt_G
  QPlainTextEdit* Memo1 = nullptr;
  PlanHeightVolumePanels Panels;
  QPushButton* Btn_Cal = nullptr;     // "再計算"
  QPushButton* Btn_Min = nullptr;     // "最小"
  QPushButton* Btn_Ok = nullptr;      // "OK"
  QPushButton* Btn_Cancel = nullptr;  // "ｷｬﾝｾﾙ"

 public slots:
  void FormShow();
  bool Edt_HExit();
  void Btn_CalClick();
  void Btn_MinClick();
  void Btn_OkClick();
  void Btn_CancelClick();
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Inputs {
    double direction, gradient, tolerance;
  };
  // The three typed numbers (the tolerance only in mode 98), or a message and nothing.
  std::optional<Inputs> TypedInputs();
  bool WaterColumn() const { return editor_.PickMode != 97; }
  void FillPanels();
  void Recalculate(const Inputs& in);

  Project& project_;
  EditorState& editor_;
  double x_, y_;
  std::unique_ptr<PlanHeightBackup> backup_;
  platform::FormBehaviour* form_;
};

}  // namespace brasko
