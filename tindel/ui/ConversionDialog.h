// TCnv_Frm (データ変換): the orientation of the sections on Brasko's grid,
// the vertical-step rule, the grid interval and the outputs with their file
// names; OK converts the chosen sections into the files.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class FormBehaviour;
class RadioGroup;
}  // namespace platform

namespace tindel {

class SectionDocument;
class TDan_Frm;
class TKeta_Frm;
class OrientationPicture;

class TCnv_Frm : public QDialog {
  Q_OBJECT

 public:
  TCnv_Frm(SectionDocument& doc, TKeta_Frm* digits, QWidget* parent = nullptr);

  QComboBox* ComboBox1 = nullptr;        // 横断の変換方向
  OrientationPicture* Image1 = nullptr;  // the orientations, the chosen one framed
  QPlainTextEdit* Memo1 = nullptr;       // how to read the orientations
  platform::RadioGroup* RadioGroup1 = nullptr;  // vertical-step rule
  QLineEdit* Edit1 = nullptr;            // grid interval
  QPushButton* Button7 = nullptr;        // 桁・丸めの設定
  QCheckBox* CheckBox1 = nullptr;        // grid-point output
  QLineEdit* Edit2 = nullptr;
  QPushButton* Button1 = nullptr;
  QCheckBox* CheckBox2 = nullptr;        // mesh-volume output
  QLineEdit* Edit3 = nullptr;
  QPushButton* Button2 = nullptr;
  QCheckBox* CheckBox3 = nullptr;        // arbitrary-point output
  QLineEdit* Edit8 = nullptr;
  QPushButton* Button6 = nullptr;
  QLineEdit* Edit4 = nullptr;            // chosen count (disabled)
  QPushButton* Button5 = nullptr;        // 断面設定
  QPushButton* Button3 = nullptr;        // OK
  QPushButton* Button4 = nullptr;        // 取り消し
  TDan_Frm* Dan_Frm = nullptr;

  void FormShow();
  void CheckBoxClick();  // the enabling of every output
  void Browse(QLineEdit* edit, const char* title, const char* filter, const char* ext);
  void Button5Click();
  void Button3Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  SectionDocument& doc_;
  TKeta_Frm* digits_;
  platform::FormBehaviour* form_;
};

}  // namespace tindel
