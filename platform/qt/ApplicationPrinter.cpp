#include "platform/qt/ApplicationPrinter.h"

#include <QPrintDialog>
#include <QPrinter>

namespace platform {

QPrinter& ApplicationPrinter() {
  static QPrinter printer;
  return printer;
}

void ShowPrinterSetup(QWidget* parent) {
  QPrintDialog dialog(&ApplicationPrinter(), parent);
  dialog.exec();
}

}  // namespace platform
