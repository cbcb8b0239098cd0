// The one printer of a program: the printer set-up command chooses it and
// everything the program prints goes to it. The choice is kept in the
// user's settings (organisation and application "Kelvaro", key
// Printer/Name), so that it outlasts the run and the stand-in programs,
// which read it when they start, print to the same printer.
#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace platform {

QPrinter& ApplicationPrinter();

// The print dialog on ApplicationPrinter(), modal to parent; an accepted
// choice is stored.
void ShowPrinterSetup(QWidget* parent);

// The printer name the user chose last ("" when none was chosen).
QString StoredPrinterName();
void StorePrinterName(const QString& name);
// Points the printer at the stored choice when there is one.
void ApplyStoredPrinter(QPrinter& printer);

}  // namespace platform
