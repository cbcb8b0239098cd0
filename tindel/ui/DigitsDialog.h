// TKeta_Frm (桁・丸めの指定): the decimals of the editor's outputs (grid
// heights, volumes, section areas, average areas) and its rounding rule.
// Opened modally by the conversion and report dialogs.
#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tindel {

class SectionDocument;

class TKeta_Frm : public QDialog {
  Q_OBJECT

 public:
  explicit TKeta_Frm(SectionDocument& doc, QWidget* parent = nullptr);

  QGroupBox* GroupBox1 = nullptr;  // "小数点以下桁数"
  QLineEdit* Edit1 = nullptr;      // 格子点標高（ＣＳＶファイル）
  QLineEdit* Edit2 = nullptr;      // 土量（帳票出力、ＣＳＶファイル）
  QLineEdit* Edit3 = nullptr;      // 断面積（帳票出力）
  QLineEdit* Edit4 = nullptr;      // 平均断面積（帳票出力）
  QGroupBox* RadioGroup1 = nullptr;  // "丸め方法"
  QRadioButton* RuleA = nullptr;     // item 0
  QRadioButton* RuleB = nullptr;     // item 1
  QPushButton* Button3 = nullptr;    // OK
  QPushButton* Button4 = nullptr;    // 取り消し

  void FormShow();
  void EditExit(QLineEdit* edit);  // Edit1Exit .. Edit4Exit
  void Button3Click();
  void Button4Click();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SectionDocument& doc_;
  QButtonGroup* rules_ = nullptr;
};

}  // namespace tindel
