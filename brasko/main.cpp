// Brasko: the main program of Kelvaro. Reads no arguments; the folder it is
// started from is its start folder (template pirndata.ini, filepath.env,
// checklist.txt and the working files of the drawings and reports).
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <clocale>
#include <filesystem>
#include <memory>
#include <string>

#include "brasko/ui/MainWindow.h"
#include "platform/core/CommandGuard.h"
#include "platform/qt/HelpWindow.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPlatform.h"

int main(int argc, char** argv) {
  platform::GuardedApplication app(argc, argv);
  // Qt set the numeric locale from the environment; every number the
  // program reads or writes uses the "C" conventions.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Kelvaro");
  QApplication::setFont(platform::MakeQFont("ＭＳ Ｐゴシック", 12));
  auto services = platform::WireQtPlatform();

  std::error_code ec;
  const std::filesystem::path current = std::filesystem::current_path(ec);
  const std::string startFolder = ec ? std::string(".") : current.native();

  // Frm_Menu, the main window. A failure while it is built (memory, a
  // damaged start folder) is shown like any other, and the program ends.
  std::unique_ptr<brasko::TFrm_Menu> menu;
  if (!platform::GuardCommand([&] { menu = std::make_unique<brasko::TFrm_Menu>(startFolder); })) return 0;
  services->messages.SetParent(menu.get());
  services->files.SetParent(menu.get());
  // F1 in any window opens the help section of its context.
  platform::InstallHelpKey(menu->HelpDocument(), &brasko::TFrm_Menu::FormHelpContext);
  // Maximised by its constructor; without a window manager to honour
  // that, the window takes the screen's work area itself.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) menu->setGeometry(screen->availableGeometry());
  menu->show();
  const int rc = app.exec();
  (void)rc;
  return 0;
}
