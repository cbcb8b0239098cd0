// TFrm_Block (ﾒｯｼｭ土量 / ﾌﾞﾛｯｸ土量): overwrites the volumes, totals and
// centroids of one mesh or block, opened by the mesh and block volume picks.
// Its logic is VolumeEditor.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "brasko/app/VolumeEdit.h"
#include "brasko/ui/FieldBinding.h"

namespace platform {
class FormBehaviour;
}

namespace brasko {

class TFrm_Block : public QDialog {
  Q_OBJECT

 public:
  TFrm_Block(Project& project, EditorState& editor, PlanMarks marks, QWidget* parent = nullptr);

  VolumeEditor& editor() { return editor_; }

  // Edt_H1 .. Edt_H19 by SoilItemCode (no 14; 15 and 19 display only).
  std::array<QLineEdit*, 20> Edt_H{};
  QLineEdit *Edt_KiriX = nullptr, *Edt_KiriY = nullptr, *Edt_KiriZ = nullptr;
  QLineEdit *Edt_MoriX = nullptr, *Edt_MoriY = nullptr, *Edt_MoriZ = nullptr;
  QGroupBox* Grp_Mesh = nullptr;
  QLineEdit *Edt_KoukuM = nullptr, *Edt_MI = nullptr, *Edt_MJ = nullptr;
  QGroupBox* Grp_Block = nullptr;
  QLineEdit *Edt_KoukuB = nullptr, *Edt_BlkNo = nullptr, *Edt_SFrom = nullptr, *Edt_STo = nullptr;
  QLineEdit *Edt_Kubun = nullptr, *Edt_Zengo = nullptr;
  QLabel *Label37 = nullptr, *Label38 = nullptr;
  QPushButton* Btn_Ok = nullptr;
  QPushButton* Btn_Cancel = nullptr;

  void FormShow();
  void Btn_OkClick();
  void Btn_CancelClick();
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Push();
  bool Run(const std::function<bool()>& handler);

  VolumeEditor editor_;
  FieldBinding binding_;
  platform::FormBehaviour* form_;
  bool pushing_ = false;
  bool alwaysEnabled_ = true;
};

}  // namespace brasko
