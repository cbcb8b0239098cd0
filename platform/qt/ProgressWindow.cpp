/*
 * Builds the progress window, a fixed-size window that cannot be closed, with centred red bold
 * lines of text, and makes Show paint it at once, because the work runs while the event loop is
 * idle.
 */
#include "platform/qt/ProgressWindow.h"

#include <QCoreApplication>

#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPlatform.h"

namespace platform {
namespace {

// Every line is 33 px tall, in a 16 px bold font.
QLabel* MakeLine(QWidget* parent, const char* name, int left, int top, int width) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(left, top, width, 33);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  label->setFont(MakeQFont("ＭＳ ゴシック", 16, true));
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
  label->setPalette(pal);
  return label;
}

}  // namespace

TFrm_Msg::TFrm_Msg(Layout layout, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("Frm_Msg"));
  setWindowTitle(QStringLiteral("メッセージ"));
  setFont(MakeQFont("ＭＳ Ｐゴシック", 12));
  // The two-line layout puts lines at tops 16 and 56; the one-line layout has a wider single label
  // and leaves Label2 null.
  if (layout == Layout::Brasko) {
    setFixedSize(435, 129);
    Label1 = MakeLine(this, "Label1", 8, 16, 417);
    Label2 = MakeLine(this, "Label2", 8, 56, 417);
  } else {
    setFixedSize(481, 65);
    Label1 = MakeLine(this, "Label1", 8, 16, 465);
  }
  Label1->setText(QStringLiteral("計算中"));
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &TFrm_Msg::Timer1Timer);
  // The timer runs from construction, ticking every second into an empty slot.
  Timer1->start();
  // Centres the window now, and again each time it is shown.
  CentreOnScreen(this);
}

void TFrm_Msg::SetLine1(std::string_view text) {
  Label1->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TFrm_Msg::SetLine2(std::string_view text) {
  // In the one-line layout, second-line text is dropped.
  if (Label2) Label2->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TFrm_Msg::Show() {
  show();
  raise();
  activateWindow();
  // Let the window system map the window, then paint the text at once: the
  // event loop does not run while the work goes on.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // repaint paints synchronously, since no later event round will do it while the work runs.
  Label1->repaint();
  setFocus();
}

void TFrm_Msg::Refresh() { repaint(); }

void TFrm_Msg::Hide() { hide(); }

}  // namespace platform
