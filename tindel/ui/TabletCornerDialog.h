// THosei_Frm (４点補正): the range of L and H the tablet's reading area
// stands for, and the tablet readings of its four corners. Opened modally by
// ４点補正 in tablet mode; while it is up it reads the corners from the
// tablet on a port of its own, (1) to (4) and round again.
#pragma once

#include <QDialog>
#include <array>

#include "tindel/core/TabletInput.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QGroupBox;

namespace platform {
class FormBehaviour;
}

namespace tindel {

class SectionDocument;
class TabletReading;

class THosei_Frm : public QDialog {
  Q_OBJECT

 public:
  THosei_Frm(SectionDocument& doc, TabletReading& tablet, QWidget* parent = nullptr);

  QLineEdit* Edit3 = nullptr;  // L-Min
  QLineEdit* Edit4 = nullptr;  // L-Max
  QLineEdit* Edit2 = nullptr;  // H-Max
  QLineEdit* Edit1 = nullptr;  // H-Min
  QWidget* Image1 = nullptr;   // the picture of the reading area
  QGroupBox* GroupBox1 = nullptr;  // タブレット読み取り値
  QLineEdit* Edit5 = nullptr;  // (1)左下の点
  QLineEdit* Edit6 = nullptr;  // (2)右下の点
  QLineEdit* Edit7 = nullptr;  // (3)右上の点
  QLineEdit* Edit8 = nullptr;  // (4)左上の点
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* Button1 = nullptr;  // 登録
  QPushButton* Button2 = nullptr;  // 取り消し

  void FormShow();
  void FormClose();
  void Button1Click();
  // Corner k (1-4) read from the tablet.
  void CornerRead(int k, TabletPoint p);
  // The corners as read so far (shown in Edit5 .. Edit8).
  const std::array<TabletPoint, 4>& Corners() const { return corners_; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* CornerEdit(int k) const;
  bool RangeExit(QLineEdit* edit, const char* caption);

  SectionDocument& doc_;
  TabletReading& tablet_;
  platform::FormBehaviour* form_;
  std::array<TabletPoint, 4> corners_{};
  bool shown_ = false;
};

}  // namespace tindel
