// The save dialog of a stand-in's window: one file dialog, built once while
// the window is idle after it first shows and kept for every save, so that a
// click on a save command brings the dialog up at once instead of after the
// second it takes to build the dialog and read the folder.
#pragma once

#include <QPointer>
#include <QString>

class QFileDialog;
class QWidget;

namespace siblings {

class SaveDialog {
 public:
  explicit SaveDialog(QWidget* window) : window_(window) {}

  // Builds the dialog now, when it is not built yet (the window calls this
  // from its first show, through the event loop).
  void Prepare();
  // Asks for the file to write: "" when the user cancels.
  QString Ask(const QString& title, const QString& suggested, const QString& filter);
  // The dialog, or null before Prepare or Ask.
  QFileDialog* Dialog() const;

 private:
  QWidget* window_;
  QPointer<QFileDialog> dialog_;
};

// Lets `dialog` build itself once the window's first show has been handled.
void PrepareAfterShow(QWidget* window, SaveDialog& dialog);

}  // namespace siblings
