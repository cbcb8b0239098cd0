// Parts the manual-haul forms share: the red 警告 box with its one note and
// the OK / ｷｬﾝｾﾙ row at the foot of a form.
#pragma once

class QBoxLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace brasko {

// The group box "警告" (GroupBox2) holding `text` in red, a sentence a line
// (Label18).
QGroupBox* HaulWarningBox(QWidget* form, const char* text, QLabel*& label);
// Btn_Ok and Btn_Cancel, right-aligned in a row.
QBoxLayout* HaulOkCancelRow(QWidget* form, QPushButton*& ok, QPushButton*& cancel);

}  // namespace brasko
