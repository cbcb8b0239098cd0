#include "platform/qt/QtPlatform.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QCursor>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <cmath>

#include "platform/core/CommandGuard.h"
#include "platform/core/Screen.h"
#include "platform/qt/QtProcessLauncher.h"
#include "platform/qt/QtSerialLine.h"

namespace platform {

void PumpEventsWithoutInput() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void RepaintOpenWindows() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && !window->isMinimized()) window->repaint();
}

void KeepWindowsPainted() {
  PumpEventsWithoutInput();
  RepaintOpenWindows();
}

void CentreOnScreen(QWidget* window) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || !window) return;
  const QRect s = screen->geometry();
  window->move(s.x() + (s.width() - window->width()) / 2, s.y() + (s.height() - window->height()) / 2);
}

std::unique_ptr<QTranslator> LoadQtJapanese() {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return nullptr;
  QCoreApplication::installTranslator(translator.get());
  return translator;
}

QtPlatform::QtPlatform(TFrm_Msg::Layout progressLayout) : progress(std::make_unique<TFrm_Msg>(progressLayout)) {
  translator_ = LoadQtJapanese();
  prevMessages_ = SetMessages(&messages);
  prevFiles_ = SetFileDialogs(&files);
  prevProgress_ = SetProgress(progress.get());
  prevLauncher_ = SetLauncherFactory([] { return std::make_unique<QtProcessLauncher>(); });
  prevSerial_ = SetSerialLineFactory([] { return std::make_unique<QtSerialLine>(); });
  prevPump_ = SetEventPump(&KeepWindowsPainted);
  SetBusyCursorHooks([] { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); },
                     [] { QApplication::restoreOverrideCursor(); }, &prevCursorShow_, &prevCursorRestore_);
  QScreen* screen = QGuiApplication::primaryScreen();
  prevPixelsPerInch_ = screen ? SetScreenPixelsPerInch(static_cast<int>(std::lround(screen->logicalDotsPerInch())))
                              : ScreenPixelsPerInch();
}

QtPlatform::~QtPlatform() {
  SetMessages(prevMessages_);
  SetFileDialogs(prevFiles_);
  SetProgress(prevProgress_);
  SetLauncherFactory(std::move(prevLauncher_));
  SetSerialLineFactory(std::move(prevSerial_));
  SetEventPump(std::move(prevPump_));
  SetBusyCursorHooks(std::move(prevCursorShow_), std::move(prevCursorRestore_));
  SetScreenPixelsPerInch(prevPixelsPerInch_);
  if (translator_) QCoreApplication::removeTranslator(translator_.get());
}

std::unique_ptr<QtPlatform> WireQtPlatform(TFrm_Msg::Layout progressLayout) {
  return std::make_unique<QtPlatform>(progressLayout);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  GuardCommand([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace platform
