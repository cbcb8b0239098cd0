// The one printer of a program: the printer set-up command chooses it and
// everything the program prints goes to it, for the rest of the run.
#pragma once

class QPrinter;
class QWidget;

namespace platform {

QPrinter& ApplicationPrinter();

// The print dialog on ApplicationPrinter(), modal to parent.
void ShowPrinterSetup(QWidget* parent);

}  // namespace platform
