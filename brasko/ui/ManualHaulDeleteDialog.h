// TFrm_UndSD (手動運土の削除): removes many manual hauls at once: all of
// them (全工区), every group of the section shown (全ｸﾞﾙｰﾌﾟ) or one group
// of it. Each removed haul gives its soil back to the remaining tables.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace platform {
class FormBehaviour;
}

namespace brasko {

struct Project;

class TFrm_UndSD : public QDialog {
  Q_OBJECT

 public:
  explicit TFrm_UndSD(Project& project, QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;          // "ｸﾞﾙｰﾌﾟ番号"
  QComboBox* Cbo_GroupNo = nullptr;  // 全工区, 全ｸﾞﾙｰﾌﾟ, then the groups of the section
  QGroupBox* GroupBox2 = nullptr;    // "警告"
  QLabel* Label18 = nullptr;
  QPushButton* Btn_Ok = nullptr;
  QPushButton* Btn_Cancel = nullptr;

  void FormShow();
  void Btn_OkClick();
  void Btn_CancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Project& project_;
  platform::FormBehaviour* form_;
};

}  // namespace brasko
