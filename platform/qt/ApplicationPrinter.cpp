/*
 * Keeps one process-wide printer and the printer name the user last chose in user-scope settings;
 * the printer is pointed at that name on first use, and an accepted print dialog stores the new
 * name.
 */
#include "platform/qt/ApplicationPrinter.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>

namespace platform {

namespace {

constexpr const char* kPrinterKey = "Printer/Name";

QSettings UserSettings() { return QSettings(QSettings::UserScope, "Kelvaro", "Kelvaro"); }

}  // namespace

QPrinter& ApplicationPrinter() {
  static QPrinter printer;
  // The comma expression runs ApplyStoredPrinter only once, when the static is first initialised,
  // so later calls return the same printer without rereading the settings.
  static const bool chosen = (ApplyStoredPrinter(printer), true);
  (void)chosen;
  return printer;
}

void ShowPrinterSetup(QWidget* parent) {
  QPrintDialog dialog(&ApplicationPrinter(), parent);
  if (dialog.exec() == QDialog::Accepted) StorePrinterName(ApplicationPrinter().printerName());
}

QString StoredPrinterName() { return UserSettings().value(kPrinterKey).toString(); }

void StorePrinterName(const QString& name) {
  QSettings settings = UserSettings();
  settings.setValue(kPrinterKey, name);
  settings.sync();
}

void ApplyStoredPrinter(QPrinter& printer) {
  const QString name = StoredPrinterName();
  if (!name.isEmpty()) printer.setPrinterName(name);
}

}  // namespace platform
