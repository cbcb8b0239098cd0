// TColor_Frm (表示設定): the vertical ratio of the section view and the
// colours of the layer lines and of the road-deduction line. Opened modally
// by 画面設定; it has no close box, only its two buttons.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tindel {

class SectionDocument;

class TColor_Frm : public QDialog {
  Q_OBJECT

 public:
  // redrawView: the main window's RedrawView, run by OK.
  TColor_Frm(SectionDocument& doc, std::function<void()> redrawView, QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;                  // 表示比率(縦/横)
  std::array<QComboBox*, 13> ComboBoxes{};     // ComboBox1 .. ComboBox13
  QPushButton* Button1 = nullptr;              // OK
  QPushButton* Button2 = nullptr;              // 取消

  void FormShow();
  void Button1Click();
  void Button2Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  SectionDocument& doc_;
  std::function<void()> redrawView_;
};

}  // namespace tindel
