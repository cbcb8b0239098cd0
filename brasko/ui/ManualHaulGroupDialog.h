// TFrm_CalSC (運土ｸﾞﾙｰﾌﾟ): the haul group new manual hauls go into and the
// plan view shows, and the haul layer settings (which cut layers a haul
// takes, how a volume is split over them). ManualHaulGroups.h holds the
// logic.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <functional>

namespace platform {
class FormBehaviour;
class RadioGroup;
}  // namespace platform

namespace brasko {

struct Project;

class TFrm_CalSC : public QDialog {
  Q_OBJECT

 public:
  explicit TFrm_CalSC(Project& project, QWidget* parent = nullptr);

  // What OK calls when the view changed: the main window's RedrawPlanView.
  void SetRedrawPlanView(std::function<void()> fn) { redrawPlanView_ = std::move(fn); }

  QLabel* Label1 = nullptr;                   // "ｸﾞﾙｰﾌﾟ番号"
  QComboBox* Cbo_GroupNo = nullptr;           // editable, sorted as text
  platform::RadioGroup* Rdo_Shitei = nullptr;  // "土層指定": しない, する
  QGroupBox* Grp_Dosou = nullptr;             // "運搬土層"
  std::array<QCheckBox*, 13> Chk_H{};         // Chk_H1 .. Chk_H13 at index n - 1
  platform::RadioGroup* Rdo_Houhou = nullptr;  // "運搬土量の割当て方法"
  QPushButton* Btn_Ok = nullptr;
  QPushButton* Btn_Cancel = nullptr;

  void FormShow();
  bool Cbo_GroupNoExit();
  void Rdo_ShiteiClick();
  void Btn_OkClick();
  void Btn_CancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Project& project_;
  std::function<void()> redrawPlanView_;
  platform::FormBehaviour* form_;
};

}  // namespace brasko
