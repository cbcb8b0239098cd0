// TFrm_EnvB (分類条件設定): the distance and gradient class tables of the
// automatic haul (logic in brasko/app/ClassConditions.h). Opened modally by
// 条件設定 > 分類条件; every edit works on a copy that only OK, with both
// tables valid, stores in the project.
#pragma once

#include <QDialog>

#include "brasko/app/ClassConditions.h"

class QListWidget;
class QPushButton;
class QTabBar;

namespace platform {
class FormBehaviour;
}

namespace brasko {

struct Project;
class TFrm_EnvBI;

class TFrm_EnvB : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 10113;  // the help topic of the form

  explicit TFrm_EnvB(Project& project, QWidget* parent = nullptr);

  QTabBar* TabControl1 = nullptr;  // 運搬距離, 勾配
  QListWidget* ListBox1 = nullptr;
  QPushButton* Btn_Tuika = nullptr;    // 追加
  QPushButton* Btn_Teisei = nullptr;   // 訂正
  QPushButton* Btn_Sakujyo = nullptr;  // 削除
  QPushButton* Btn_Ok = nullptr;
  QPushButton* Btn_Cancel = nullptr;
  TFrm_EnvBI* Frm_EnvBI = nullptr;  // the row dialog

  const ClassConditionsEditor& Editor() const { return editor_; }

  void FormShow();
  void RefreshClassList();
  void TabControl1Change();
  void Btn_TuikaClick();
  void Btn_TeiseiClick();
  void Btn_SakujyoClick();
  void Btn_OkClick();
  void Btn_CancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Shows the row dialog with `row` in `mode`; true when it returned OK.
  bool EditRow(const ClassRow& row, int mode);
  void Select(int row);

  Project& project_;
  platform::FormBehaviour* form_;
  ClassConditionsEditor editor_;
};

}  // namespace brasko
