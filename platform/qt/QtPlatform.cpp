#include "platform/qt/QtPlatform.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <clocale>
#include <cmath>
#include <cstdlib>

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

namespace {

// The window's frame where the window system has told its size (the
// position moves the frame), else the window alone.
void MoveToCentre(QWidget* window) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect s = screen->geometry();
  const QSize size = window->frameGeometry().size();
  window->move(s.x() + (s.width() - size.width()) / 2, s.y() + (s.height() - size.height()) / 2);
}

// Centres its window each time the window is shown, by the size it is shown
// at. A form's own show handler often sets its texts and shows or hides its
// parts after Qt has sized the window to its layout (and Qt's sizing also
// comes after the form's constructor), so the window is sized and centred
// last, when its native window is about to appear: the native window's show
// comes after every handler of the widget's show has run.
class CentreWhenShown : public QObject {
 public:
  static constexpr const char* kName = "kelvaro_centre_when_shown";

  explicit CentreWhenShown(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QLatin1String(kName));
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    if (watched == window_) {
      // The native window exists from the first show on; it may be made anew.
      QWindow* handle = window_->windowHandle();
      if (handle && handle != handle_) {
        if (handle_) handle_->removeEventFilter(this);
        handle_ = handle;
        handle->installEventFilter(this);
      }
    } else if (watched == handle_ && window_->isWindow() &&
               !(window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
      // What the handlers changed reaches the layout now, not at the next
      // round of the event loop. A window the program never sized is as
      // large as its layout asks, as Qt makes it before the form's handlers
      // ran (Qt's own sizing leaves it marked as not sized, so the next show
      // sizes it again).
      if (QLayout* layout = window_->layout()) layout->activate();
      if (!window_->testAttribute(Qt::WA_Resized)) {
        window_->adjustSize();
        window_->setAttribute(Qt::WA_Resized, false);
      }
      MoveToCentre(window_);
    }
    return false;
  }

 private:
  QWidget* window_;
  QPointer<QWindow> handle_;
};

}  // namespace

void CentreOnScreen(QWidget* window) {
  if (!window) return;
  MoveToCentre(window);
  if (!window->findChild<QObject*>(QLatin1String(CentreWhenShown::kName), Qt::FindDirectChildrenOnly))
    new CentreWhenShown(window);
}

namespace {

// Qt's Japanese catalogue, with the few texts it leaves in English: Qt 6
// asks for the file dialogs' type names ("Folder", "Drive", ...) under a
// context of their own, which the catalogue still holds under the file
// dialog's, and the print dialog's page list ("Pages") is new to Qt 6.
class JapaneseCatalogue : public QTranslator {
 public:
  bool Load() {
    return catalogue_.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  }

  QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
    QString text = catalogue_.translate(context, source, disambiguation, n);
    if (!text.isEmpty()) return text;
    if (qstrcmp(context, "QAbstractFileIconProvider") == 0)
      return catalogue_.translate("QFileDialog", source, disambiguation, n);
    if (qstrcmp(context, "QPrintSettingsOutput") == 0 && qstrcmp(source, "Pages") == 0)
      return QStringLiteral("ページ指定");
    return {};
  }

  bool isEmpty() const override { return catalogue_.isEmpty(); }

 private:
  QTranslator catalogue_;
};

}  // namespace

std::unique_ptr<QTranslator> LoadQtJapanese() {
  auto translator = std::make_unique<JapaneseCatalogue>();
  if (!translator->Load()) return nullptr;
  QCoreApplication::installTranslator(translator.get());
  // The file dialogs name a file's type by the shared MIME database, in the
  // language of the default locale.
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  return translator;
}

JapaneseSystemLocale::JapaneseSystemLocale() {
  if (std::getenv("LC_ALL")) return;
  for (const char* category : {"LC_MESSAGES", "LC_TIME"}) {
    if (std::getenv(category)) continue;
    setenv(category, "ja_JP.UTF-8", 1);
    set_.push_back(category);
  }
}

void JapaneseSystemLocale::Restore() {
  if (set_.empty()) return;
  for (const char* category : set_) unsetenv(category);
  set_.clear();
  std::setlocale(LC_ALL, "");
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) { Restore(); }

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
