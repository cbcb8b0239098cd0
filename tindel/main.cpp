// Tindel: the cross-section editor of Kelvaro. Reads no arguments; the folder
// it is started from is its working folder (filepath2.env and the working
// files of its drawings and reports).
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <clocale>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/CommandGuard.h"
#include "platform/qt/HelpWindow.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPlatform.h"
#include "tindel/ui/MainWindow.h"

int main(int argc, char** argv) {
  platform::GuardedApplication app(argc, argv);
  // Qt set the numeric locale from the environment; every number the
  // program reads or writes uses the "C" conventions.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Ostrani");
  QApplication::setFont(platform::MakeQFont("ＭＳ Ｐゴシック", 12));
  auto services = platform::WireQtPlatform(platform::TFrm_Msg::Layout::Tindel);

  std::error_code ec;
  const std::filesystem::path current = std::filesystem::current_path(ec);
  const std::string workingFolder = ec ? std::string(".") : current.native();

  std::unique_ptr<tindel::TMain_Frm> main;
  if (!platform::GuardCommand([&] { main = std::make_unique<tindel::TMain_Frm>(workingFolder); })) return 0;
  services->messages.SetParent(main.get());
  services->files.SetParent(main.get());
  // F1 in any window opens the help section of its number.
  platform::InstallHelpKey(main->HelpDocument(), &tindel::TMain_Frm::FormHelpContext);
  // Maximised by its constructor; without a window manager to honour that,
  // the window takes the screen's work area itself.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) main->setGeometry(screen->availableGeometry());
  main->show();
  const int rc = app.exec();
  (void)rc;
  return 0;
}
