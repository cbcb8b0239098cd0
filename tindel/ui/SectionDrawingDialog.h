// TZSet_Frm (横断図作図条件設定): the conditions of the section drawing —
// scales, drawing area, grid intervals, text sizes and the line type of every
// layer line, of the grid and of the road-deduction line. Opened modally by
// 作図条件 in drawing mode.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "tindel/core/DrawingConditions.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class FormBehaviour;
}

namespace tindel {

class SectionDocument;

class TZSet_Frm : public QDialog {
  Q_OBJECT

 public:
  // redrawView: the main window's RedrawView, run after 決定 stored.
  TZSet_Frm(SectionDocument& doc, std::function<void()> redrawView, QWidget* parent = nullptr);

  std::array<QLineEdit*, kDrawingFieldCount> Edits{};          // Edit1 .. Edit8
  std::array<QComboBox*, kDrawingLineTypeBoxes> ComboBoxes{};  // ComboBox1 .. ComboBox14
  std::array<QLabel*, kGroundLabelCount> GroundLabels{};       // Label8, Label9, Label17, Label18
  QPushButton* Button1 = nullptr;                              // 決定
  QPushButton* Button2 = nullptr;                              // 取り消し

  void FormShow();
  void EditExit(int field);
  void Button1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  DrawingEntries CurrentEntries() const;
  void ShowGroundLabels();

  SectionDocument& doc_;
  std::function<void()> redrawView_;
  platform::FormBehaviour* form_;
  DrawingForm shown_;
};

}  // namespace tindel
