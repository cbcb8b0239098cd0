// Wiring of the platform services to Qt, done once by each program right
// after it creates its application object:
//
//   platform::GuardedApplication app(argc, argv);
//   std::setlocale(LC_NUMERIC, "C");
//   auto services = platform::WireQtPlatform();          // Tindel: WireQtPlatform(TFrm_Msg::Layout::Tindel)
//   ... create the forms; services->messages.SetParent(mainWindow); ...
//   return app.exec();                                    // services unwire when they go out of scope
#pragma once

#include <QApplication>
#include <QTranslator>
#include <memory>
#include <vector>

#include "platform/core/ProgramRunner.h"
#include "platform/core/SerialLine.h"
#include "platform/qt/ProgressWindow.h"
#include "platform/qt/QtMessages.h"

namespace platform {

// Installs the Qt message boxes, file dialogs, the progress window, the
// QProcess launcher, the QSerialPort line and the event pump of the program runner
// (KeepWindowsPainted), the hourglass
// cursor and the screen's pixels per inch as the current services, and Qt's
// own Japanese translations (LoadQtJapanese), so that the standard file,
// print and message dialogs speak the language of the forms; the destructor
// puts back what was installed before and destroys the progress window.
// Create after the QApplication, destroy before it.
class QtPlatform {
 public:
  explicit QtPlatform(TFrm_Msg::Layout progressLayout = TFrm_Msg::Layout::Brasko);
  ~QtPlatform();
  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

  QtMessages messages;
  QtFileDialogs files;
  std::unique_ptr<TFrm_Msg> progress;  // Frm_Msg

 private:
  std::unique_ptr<QTranslator> translator_;
  MessageService* prevMessages_;
  FileDialogService* prevFiles_;
  ProgressSink* prevProgress_;
  LauncherFactory prevLauncher_;
  SerialLineFactory prevSerial_;
  std::function<void()> prevPump_;
  std::function<void()> prevCursorShow_, prevCursorRestore_;
  int prevPixelsPerInch_;
};

std::unique_ptr<QtPlatform> WireQtPlatform(TFrm_Msg::Layout progressLayout = TFrm_Msg::Layout::Brasko);

// Loads Qt's Japanese catalogue of its standard texts (button captions,
// file and print dialogs) from Qt's translation folder (Debian's
// qt6-translations-l10n), with the few texts of Qt 6 it leaves in English,
// installs it in the application and makes Japanese the default locale (the
// file dialogs' type names). Null when the catalogue is not installed.
std::unique_ptr<QTranslator> LoadQtJapanese();

// Qt takes the system locale, which the file dialogs show their dates
// (更新日) and sizes in, from the environment as the application object
// starts; under an English or C locale they read "15 Dec 2025 17:20:50"
// and "160 bytes". Made before the application object, this has Qt take
// Japanese ones, where the user has not chosen them (LC_ALL, LC_MESSAGES,
// LC_TIME); Restore(), once the application object is made, puts the
// environment back (the programs the program starts see the user's) and
// gives the C library the user's locale again.
class JapaneseSystemLocale {
 public:
  JapaneseSystemLocale();
  void Restore();

 private:
  std::vector<const char*> set_;
};

// Lets the window system deliver paint, timer and window events, but no
// mouse or keyboard input (which stays queued).
void PumpEventsWithoutInput();
// Paints every visible window of the application now, with its children.
void RepaintOpenWindows();
// The program runner's pump while it waits for a program: the two above, so
// that every window of ours, not only the one that started the program,
// keeps its picture where the program's window does not cover it.
void KeepWindowsPainted();

// Centres a window on the screen by its own size:
// top = (screen height - height) / 2, left = (screen width - width) / 2,
// now and again each time it is shown, after the form's own show handling
// (which may change its texts and so its size): a window the program never
// sized is first made as large as its layout asks.
void CentreOnScreen(QWidget* window);

// The application object with a last line of defence: an exception that
// escapes an event handler is shown as an error message instead of ending
// the program. Handlers still guard their own work with GuardCommand.
// It starts with Qt's system locale Japanese (JapaneseSystemLocale).
class GuardedApplication : private JapaneseSystemLocale, public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform
