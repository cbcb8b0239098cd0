// TRS_Frm (RS232Cの設定): the tablet model and the serial line it is on.
// Opened modally from 設定 > タブレット設定.
#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

namespace platform {
class FormBehaviour;
}

namespace tindel {

class SectionDocument;

class TRS_Frm : public QDialog {
  Q_OBJECT

 public:
  explicit TRS_Frm(SectionDocument& doc, QWidget* parent = nullptr);

  QComboBox* ComboBox6 = nullptr;  // 機種名
  QComboBox* ComboBox1 = nullptr;  // 接続ポート
  QComboBox* ComboBox2 = nullptr;  // 通信速度
  QComboBox* ComboBox3 = nullptr;  // パリティ
  QComboBox* ComboBox4 = nullptr;  // データ長
  QComboBox* ComboBox5 = nullptr;  // ストップビット
  QComboBox* ComboBox7 = nullptr;  // ハンドシェーク
  QPushButton* Button1 = nullptr;  // 登録
  QPushButton* Button2 = nullptr;  // 取り消し

  void FormShow();
  void Button1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  SectionDocument& doc_;
  platform::FormBehaviour* form_;
};

}  // namespace tindel
