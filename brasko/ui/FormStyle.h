// Looks the report and drawing dialogs share.
#pragma once

#include <initializer_list>

class QFrame;
class QPushButton;
class QWidget;

namespace brasko {

// Red text (the notes on the boxes, 戻る).
void MakeRed(QWidget* w);

// The run and back buttons at the foot of a report or drawing dialog:
// 戻る in red, both at least 96 pixels wide, and neither takes Return from a
// box (Enter in a width box must not run or close).
void PrepareFooterButtons(QPushButton* run, QPushButton* back);

// A framed panel of red hint lines (UTF-8) beside a box.
QFrame* HintPanel(QWidget* parent, std::initializer_list<const char*> lines);

}  // namespace brasko
