// TFrm_Cnt (コンタ図の作図条件): chooses the map the contour display shows
// and draws (plan contours, ground contours, cut/fill map) and edits that
// map's settings (ContourConditions.h). Opened from ｺﾝﾀ図 > 作図条件.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "brasko/app/ContourConditions.h"

namespace platform {
class FormBehaviour;
class RadioGroup;
}  // namespace platform

namespace brasko {

struct Project;

class TFrm_Cnt : public QDialog {
  Q_OBJECT

 public:
  explicit TFrm_Cnt(Project& project, QWidget* parent = nullptr);
  ~TFrm_Cnt() override;

  // What OK calls after storing, with whether anything was stored: the main
  // window switches to the contour display or redraws it.
  void SetShowContourMap(std::function<void(bool stored)> fn) { showContourMap_ = std::move(fn); }

  platform::RadioGroup* Rdo_Syurui = nullptr;  // 作図する図面
  QLabel* Lbl_Size = nullptr;
  QLineEdit* Edt_Size = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Lbl_Int = nullptr;
  QLabel* Lbl_Int1 = nullptr;
  QLineEdit* Edt_Msh1 = nullptr;  // 細線
  QLabel* Lbl_Int1m = nullptr;
  QLabel* Lbl_Int2 = nullptr;
  QLineEdit* Edt_Msh2 = nullptr;  // 太線
  QLabel* Lbl_Int2m = nullptr;
  QLabel* Pnl_Int = nullptr;
  QLabel* Lbl_Ext = nullptr;
  QLineEdit* Edt_From = nullptr;
  QLabel* Lbl_Extfm = nullptr;
  QLabel* Lbl_Extft = nullptr;
  QLineEdit* Edt_To = nullptr;
  QLabel* Lbl_Exttm = nullptr;
  QLabel* Pnl_Ext = nullptr;
  QGroupBox* Pnl_ExtH = nullptr;
  QLabel* Lbl_ExtP = nullptr;
  QLabel* Lbl_From = nullptr;
  QLabel* Lbl_To = nullptr;
  QPushButton* Btn_Ok = nullptr;
  QPushButton* Btn_Cancel = nullptr;

 public slots:
  void FormShow();
  void Rdo_SyuruiClick();
  void ShowKindSettings();
  void Edt_SizeExit();
  void Edt_Msh1Exit();
  void Edt_Msh2Exit();
  void Edt_FromExit();
  void Edt_ToExit();
  void Btn_OkClick();
  void Btn_CancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Reads a field as "%.1f" writes it back; false (text kept) when it is not a number.
  bool ReadField(QLineEdit* edit, double& value);

  Project& project_;
  std::unique_ptr<ContourConditionsModel> model_;
  std::function<void(bool)> showContourMap_;
  platform::FormBehaviour* form_;
};

}  // namespace brasko
