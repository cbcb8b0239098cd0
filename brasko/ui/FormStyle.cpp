/*
 * Gives the report and drawing dialogs their shared look by changing widget palettes and by
 * building child widgets that the given parent owns. MakeRed is the one colouring step, and both
 * the footer buttons and the hint panel go through it.
 */
#include "brasko/ui/FormStyle.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace brasko {

void MakeRed(QWidget* w) {
  QPalette pal = w->palette();
  // Both colour roles are set, so the same call turns labels red (WindowText) and buttons red
  // (ButtonText).
  pal.setColor(QPalette::WindowText, Qt::red);
  pal.setColor(QPalette::ButtonText, Qt::red);
  w->setPalette(pal);
}

void PrepareFooterButtons(QPushButton* run, QPushButton* back) {
  MakeRed(back);
  for (QPushButton* b : {run, back}) {
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setMinimumWidth(96);
  }
}

QFrame* HintPanel(QWidget* parent, std::initializer_list<const char*> lines) {
  auto* panel = new QFrame(parent);
  panel->setFrameShape(QFrame::StyledPanel);
  auto* box = new QVBoxLayout(panel);
  box->setContentsMargins(6, 4, 6, 4);
  box->setSpacing(0);
  for (const char* l : lines) {
    // Each line becomes its own label, so no line runs into the next one; an empty list gives an
    // empty framed panel.
    auto* label = new QLabel(QString::fromUtf8(l), panel);
    MakeRed(label);
    box->addWidget(label);
  }
  return panel;
}

}  // namespace brasko
