#include "brasko/ui/FormStyle.h"

#include <QPalette>
#include <QPushButton>

namespace brasko {

void MakeRed(QWidget* w) {
  QPalette pal = w->palette();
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

}  // namespace brasko
