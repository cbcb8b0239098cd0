// TPrint_Frm (帳票印刷): the sections to report and their order, their
// chainages kept or renumbered, the reports (shape check list, average
// end-area volume reports on three bases) and the print width. 印刷 writes
// the reports and waits for the print viewer; the dialog stays open and
// deletes the reports when it closes.
#pragma once

#include <QDialog>
#include <memory>

class QCheckBox;
class QListWidget;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class FormBehaviour;
class RepaintRegistration;
}  // namespace platform

namespace tindel {

class SectionDocument;
class SectionReportFiles;

class TPrint_Frm : public QDialog {
  Q_OBJECT

 public:
  // digits: the digits dialog 桁・丸めの設定 opens (not owned).
  TPrint_Frm(SectionDocument& doc, QDialog* digits, QWidget* parent = nullptr);
  ~TPrint_Frm() override;

  QListWidget* ListBox1 = nullptr;  // every section
  QListWidget* ListBox2 = nullptr;  // the chosen sections in report order
  QPushButton* Button6 = nullptr;   // 全追加
  QPushButton* Button1 = nullptr;   // 追加→
  QPushButton* Button2 = nullptr;   // ←削除
  QPushButton* Button7 = nullptr;   // 全削除
  QPushButton* Button8 = nullptr;   // 反転↑↓
  QRadioButton* RadioButton1 = nullptr;  // 断面追加距離を使用する
  QRadioButton* RadioButton2 = nullptr;  // 断面追加距離を振り直す
  QLineEdit* Edit5 = nullptr;  // 開始追加距離
  QLineEdit* Edit6 = nullptr;  // 断面間隔
  QCheckBox* CheckBox1 = nullptr;  // 横断形状チェックリスト
  QCheckBox* CheckBox2 = nullptr;  // 地山
  QCheckBox* CheckBox3 = nullptr;  // 換算
  QCheckBox* CheckBox4 = nullptr;  // 運搬中
  QLineEdit* Edit1 = nullptr;      // データ印刷幅
  QPushButton* Button3 = nullptr;  // 桁・丸めの設定
  QPushButton* Button4 = nullptr;  // 印刷
  QPushButton* Button5 = nullptr;  // 取り消し

  void FormShow();
  void ListBox1Click();
  void ListBox2Click();
  void RadioButton1Click();
  void CheckBox2Click();
  void Button4Click();
  void FormClose();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  SectionDocument& doc_;
  QDialog* digits_;
  platform::FormBehaviour* form_;
  std::unique_ptr<SectionReportFiles> files_;
  std::unique_ptr<platform::RepaintRegistration> keepPainted_;
};

}  // namespace tindel
