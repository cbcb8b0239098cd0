/*
 * Shows one non-modal help dialog for the whole program: an HTML document read from CP932 and
 * scrolled to a numbered section. ShowHelp keeps a guarded pointer to that window and makes and
 * loads a new one only when none is open or another document is asked for, then scrolls to the
 * section; each failure is reported in a notice box. An application-wide event filter gives each
 * top-level window its context number when it is polished, and turns F1 in that window into a
 * ShowHelp call for the number. ShowSection relies on the HTML text that a successful Load keeps.
 */
#include "platform/qt/HelpWindow.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <iterator>
#include <new>
#include <sstream>

#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/InputFile.h"
#include "platform/core/MessageBox.h"

namespace platform {

namespace {

// The window is deleted on close, and the QPointer then reads null, so the next ShowHelp builds a
// fresh window.
QPointer<HelpWindow> g_window;

void Tell(const std::string& text) { ShowMessage(text, kCaptionNotice, MsgButtons::Ok, MsgIcon::Exclamation); }

class HelpKeyFilter : public QObject {
 public:
  HelpKeyFilter(std::string document, std::function<int32_t(const QWidget*)> contextOf, QObject* parent)
      : QObject(parent), document_(std::move(document)), contextOf_(std::move(contextOf)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    // A number already set, by the form or by an earlier polish, is kept; a zero answer leaves the
    // property unset, so contextOf is asked again at the next polish.
    if (event->type() == QEvent::Polish && widget->isWindow() && !widget->property(kHelpContextProperty).isValid()) {
      const int32_t number = contextOf_(widget);
      if (number != 0) widget->setProperty(kHelpContextProperty, number);
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
      QWidget* window = widget->window();
      const int32_t number = window->property(kHelpContextProperty).toInt();
      // F1 in the help window itself, or in a window whose number is 0, is passed on untouched.
      if (number != 0 && !qobject_cast<HelpWindow*>(window)) {
        ShowHelp(document_, number, window);
        return true;
      }
    }
    return false;
  }

 private:
  std::string document_;
  std::function<int32_t(const QWidget*)> contextOf_;
};

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("HelpWindow");
  setWindowTitle(QString::fromUtf8("ﾍﾙﾌﾟ"));
  setModal(false);
  browser_ = new QTextBrowser(this);
  browser_->setObjectName("HelpBrowser");
  browser_->setOpenLinks(true);
  browser_->setOpenExternalLinks(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  resize(640, 560);
}

bool HelpWindow::Load(const std::string& path, const char** why) {
  // Any failure not named below, including a failed CP932 conversion, reports the unreadable
  // message.
  const char* failure = kHelpUnreadableMessage;
  try {
    std::string bytes;
    OpenOutcome outcome = OpenOutcome::Opened;
    if (!platform::ReadWholeFile(path, bytes, kLargestHelpDocument, &outcome)) {
      if (outcome == OpenOutcome::Missing || outcome == OpenOutcome::TooLarge) failure = kHelpMissingMessage;
      if (outcome == OpenOutcome::NotAFile) failure = kHelpNotAFileMessage;
    } else if (std::string utf8; Cp932ToUtf8(bytes, utf8)) {
      browser_->setHtml(QString::fromStdString(utf8));
      path_ = path;
      html_ = std::move(utf8);
      return true;
    }
  } catch (const std::bad_alloc&) {
    // No memory for the document: it cannot be read.
  }
  // On success *why is left as the caller set it.
  if (why) *why = failure;
  return false;
}

bool HelpWindow::ShowSection(int32_t context) {
  const std::string anchor = context == 0 ? std::string("contents") : Format("%d", context);
  // The section test is a plain text search of the HTML: context 10135 looks for id="10135". When
  // it is absent, the view goes to the contents and false is returned.
  if (html_.find("id=\"" + anchor + "\"") == std::string::npos) {
    browser_->scrollToAnchor("contents");
    return false;
  }
  browser_->scrollToAnchor(QString::fromStdString(anchor));
  return true;
}

bool ShowHelp(const std::string& documentPath, int32_t context, QWidget* parent) {
  // The same document already open is reused without being read again.
  if (!g_window || g_window->Document() != documentPath) {
    auto* window = new HelpWindow(parent ? parent->window() : nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    const char* why = kHelpMissingMessage;
    if (!window->Load(documentPath, &why)) {
      delete window;
      Tell(Format(why, documentPath.c_str()));
      return false;
    }
    // The old window is closed only after the new one has loaded, so a failed load leaves it in
    // place.
    if (g_window) g_window->close();
    g_window = window;
  }
  g_window->show();
  g_window->raise();
  // On a missing section the window stays shown at the contents, and the message is given as well.
  if (!g_window->ShowSection(context)) {
    Tell(Format(kHelpTopicMissingMessage, context));
    return false;
  }
  return true;
}

HelpWindow* CurrentHelpWindow() { return g_window.data(); }

void InstallHelpKey(std::string documentPath, std::function<int32_t(const QWidget*)> contextOf) {
  qApp->installEventFilter(new HelpKeyFilter(std::move(documentPath), std::move(contextOf), qApp));
}

}  // namespace platform
