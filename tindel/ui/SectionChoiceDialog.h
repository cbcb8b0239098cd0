// TDan_Frm (断面の設定): the chosen sections in their order, the base section
// with its grid numbers and site coordinates, and the renumbering of the
// chosen sections' chainages. Opened from the conversion dialog.
#pragma once

#include <QDialog>

class QListWidget;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class FormBehaviour;
}

namespace tindel {

class SectionDocument;

class TDan_Frm : public QDialog {
  Q_OBJECT

 public:
  explicit TDan_Frm(SectionDocument& doc, QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;  // 基準ＴＤ
  QLineEdit* Edit2 = nullptr;  // 基準Ｌ
  QLineEdit* Edit3 = nullptr;  // I
  QLineEdit* Edit4 = nullptr;  // J
  QLineEdit* Edit7 = nullptr;  // X
  QLineEdit* Edit8 = nullptr;  // Y
  QRadioButton* RadioButton1 = nullptr;  // 断面追加距離を使用する
  QRadioButton* RadioButton2 = nullptr;  // 断面追加距離を振り直す
  QLineEdit* Edit5 = nullptr;  // 開始追加距離
  QLineEdit* Edit6 = nullptr;  // 断面間隔
  QListWidget* ListBox1 = nullptr;  // every section
  QListWidget* ListBox2 = nullptr;  // the chosen sections in order
  QPushButton* Button6 = nullptr;   // 全追加
  QPushButton* Button1 = nullptr;   // 追加→
  QPushButton* Button2 = nullptr;   // ←削除
  QPushButton* Button7 = nullptr;   // 全削除
  QPushButton* Button8 = nullptr;   // 反転↑↓
  QPushButton* Button4 = nullptr;   // OK
  QPushButton* Button5 = nullptr;   // 取り消し

  void FormShow();
  void ListBox1Click();  // add the selected sections
  void ListBox2Click();  // remove the selected chosen sections
  void RadioButton1Click();
  void Button4Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  SectionDocument& doc_;
  platform::FormBehaviour* form_;
};

}  // namespace tindel
