/*
 * Runs the section check each time the dialog is opened, lists its findings in Memo1, and offers
 * to repair, close or print them. FormShow fills Memo1 from CheckSections. Button1 closes the
 * dialog, then runs RepairSections, reports the section it could not repair and calls redraw_ so
 * the caller can show the changed document. Printing places the lines in columns as wide as
 * kColumnSample. FormResize places every control in pixels from the dialog's size and runs from
 * the constructor and on each resize.
 */
#include "tindel/ui/SectionCheckDialog.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStringList>
#include <string>
#include <vector>

#include "platform/core/CommandGuard.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Progress.h"
#include "platform/qt/ApplicationPrinter.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPlatform.h"
#include "tindel/core/SectionCheck.h"
#include "tindel/core/SectionDocument.h"

namespace tindel {

namespace {

constexpr int kFormWidth = 503;
constexpr int kFormHeight = 505;
// The widest finding, with its "%d", sets the column width of the print.
constexpr const char* kColumnSample = "    土層(%d)に層厚マイナスがあるため、0.0に修正";

void SetTextColour(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Text, colour);
  p.setColor(QPalette::WindowText, colour);
  p.setColor(QPalette::ButtonText, colour);
  w->setPalette(p);
}

}  // namespace

TCheck_Frm::TCheck_Frm(SectionDocument& doc, std::function<void()> redraw, QWidget* parent)
    : QDialog(parent), doc_(doc), redraw_(std::move(redraw)) {
  setObjectName("Check_Frm");
  setWindowTitle(QStringLiteral("断面チェック"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFont(platform::MakeQFont("ＭＳ ゴシック", 13));
  // The dialog's own text is red; Memo1 is set to blue just below.
  SetTextColour(this, Qt::red);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setFont(platform::MakeQFont("ＭＳ ゴシック", 13));
  SetTextColour(Memo1, Qt::blue);

  Memo2 = new QPlainTextEdit(this);
  Memo2->setObjectName("Memo2");
  Memo2->setReadOnly(true);
  Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo2->setPlainText(QStringLiteral(
      "断面形状をチェックしました。\n"
      "断面を自動修正する場合は[登録]を押してください。\n"
      "自動修正しない場合は[取り消し]を押してください。\n"
      "オーバーハングや部分複写・土層の逆転がある場合は、\n"
      "自動修正するよりも手作業で断面形状を修正する方が確実です。"));
  Memo2->setFixedHeight(100);

  Button1 = new QPushButton(QStringLiteral("登　　録"), this);
  Button1->setObjectName("Button1");
  Button2 = new QPushButton(QStringLiteral("取り消し"), this);
  Button2->setObjectName("Button2");
  Button3 = new QPushButton(QStringLiteral("印　　刷"), this);
  Button3->setObjectName("Button3");
  for (QPushButton* b : {Button1, Button2, Button3}) {
    b->setAutoDefault(false);
    b->resize(81, 25);
  }
  // Focus entering either memo is passed on to Button1 through eventFilter and Memo1Enter.
  for (QWidget* memo : {static_cast<QWidget*>(Memo1), static_cast<QWidget*>(Memo2)}) memo->installEventFilter(this);

  connect(Button1, &QPushButton::clicked, this, [this] { platform::GuardCommand([this] { Button1Click(); }); });
  // Closes with the same result as Button1 but leaves the document unchanged; only Button1 runs
  // the repair.
  connect(Button2, &QPushButton::clicked, this, [this] { done(1); });
  connect(Button3, &QPushButton::clicked, this, [this] { platform::GuardCommand([this] { Button3Click(); }); });

  // printDialog_ can be replaced; this one runs a modal print dialog and prints only when it is
  // accepted.
  printDialog_ = [this](QPrinter& printer) {
    QPrintDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
  };
  resize(kFormWidth, kFormHeight);
  platform::CentreOnScreen(this);
  Memo1->move(8, 8);
  // Only the x matters here; FormResize sets Memo2's y from the height.
  Memo2->move(8, 0);
  FormResize();
}

void TCheck_Frm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a show the program asks for, not one the window system sends, reruns the check, so the
  // list is rebuilt each time the dialog is opened.
  if (!event->spontaneous()) platform::GuardCommand([this] { FormShow(); });
}

void TCheck_Frm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

bool TCheck_Frm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && (watched == Memo1 || watched == Memo2)) Memo1Enter();
  return QDialog::eventFilter(watched, event);
}

void TCheck_Frm::FormShow() {
  Memo1->clear();
  std::vector<std::string> lines;
  {
    // The scope ends before Memo1 is filled, so the progress window is gone by then.
    platform::ProgressScope progress("");
    lines = CheckSections(doc_, [&](const std::string& text) { progress.SetLine1(text); });
  }
  QStringList text;
  for (const std::string& l : lines) text << QString::fromStdString(l);
  Memo1->setPlainText(text.join('\n'));
}

void TCheck_Frm::Button1Click() {
  // The dialog closes before the repair starts, so only the progress window shows while it runs.
  done(1);
  std::string failed;
  bool ok = true;
  {
    platform::ProgressScope progress("");
    ok = RepairSections(doc_, failed, [&](const std::string& text) { progress.SetLine1(text); });
  }
  // failed names the section that could not be repaired; it is converted to UTF-8 for the message.
  if (!ok) {
    platform::ShowMessage(platform::Format(kRepairTooManyPointsMessage, platform::ToUtf8(failed).c_str()),
                          platform::kCaptionErrorWide, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
  }
  // The view is redrawn even when the repair failed, since sections before the failing one may
  // have changed.
  if (redraw_) redraw_();
}

void TCheck_Frm::Button3Click() {
  QPrinter& printer = platform::ApplicationPrinter();
  if (printDialog_ && printDialog_(printer)) PrintList(printer);
  // Focus goes back to Button1 whether or not anything was printed.
  Button1->setFocus();
}

void TCheck_Frm::PrintList(QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) {
    platform::ShowMessage("印刷を開始できませんでした。", platform::kCaptionErrorWide);
    return;
  }
  // The metrics use the printer's resolution, so the text size is in the same pixels as the page
  // rectangle.
  const QFontMetrics metrics(painter.font(), &printer);
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const int tw = metrics.horizontalAdvance(QString::fromUtf8(kColumnSample));
  const int th = metrics.height();
  const QStringList lines = Memo1->toPlainText().split('\n');
  // Place k positions line k; the loop assumes the places come in order of page.
  const std::vector<ListLinePlace> places =
      LayoutListColumns(page.width(), page.height(), tw, th, static_cast<int>(lines.size()));
  int currentPage = 0;
  for (std::size_t k = 0; k < places.size(); ++k) {
    const ListLinePlace& p = places[k];
    // Moving from page 0 to a place on page 2 starts two new pages.
    while (currentPage < p.Page) {
      printer.newPage();
      ++currentPage;
    }
    // A line wider than its column is cut at the column's edge.
    painter.save();
    painter.setClipRect(p.X, p.Y, tw, th);
    // Text is drawn at its baseline, one ascent below the top of its place.
    painter.drawText(p.X, p.Y + metrics.ascent(), lines[static_cast<int>(k)]);
    painter.restore();
  }
  painter.end();
}

void TCheck_Frm::FormResize() {
  const int w = width();
  const int h = height();
  // At the 503 by 505 default Memo1 is 477 by 325; below a height of 180 it shrinks to zero
  // height.
  Memo1->resize(w - 26, std::max(0, h - 180));
  // At height 505 Memo2 lies at y 331, and its 100 px reach to 431, just above the buttons at 435.
  Memo2->setGeometry(Memo2->x(), h - 174, w - 26, Memo2->height());
  // The buttons sit right-aligned as Button3, Button1, Button2, 81 px wide with 7 px between them
  // (278 minus 190 is 88).
  Button1->move(w - 190, h - 70);
  Button2->move(w - 102, h - 70);
  Button3->move(w - 278, h - 70);
}

void TCheck_Frm::Memo1Enter() { Button1->setFocus(); }

}  // namespace tindel
