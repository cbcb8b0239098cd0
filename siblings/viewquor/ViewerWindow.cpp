/*
 * Shows the loaded documents in a list beside a zoomable page view and keeps the two in step. List
 * rows are built in docs_ order, so a row number is a docs_ index. Changing the row calls
 * ShowDocument, which opens page 0 through ShowPage, the one place that sets page_, points the
 * view at the page and refreshes the title and status bar. doc_ is -1 while nothing is shown, and
 * the paging methods return early then. Saving to PDF and printing always take every document, not
 * only the one on screen.
 */
#include "siblings/viewquor/ViewerWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/qt/ApplicationPrinter.h"
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <new>

#include "platform/core/CommandGuard.h"
#include "platform/core/Cp932.h"
#include "siblings/common/StandIn.h"
#include "siblings/common/Warnings.h"
#include "siblings/viewquor/PageRenderer.h"

namespace viewquor {

PageView::PageView(QWidget* parent) : siblings::ZoomView(parent) { setMinimumSize(480, 340); }

// A null document leaves the paper size as it was, and HasPaper then reports no paper; the
// viewport update repaints in either case.
void PageView::SetPage(const Document* doc, int index) {
  doc_ = doc;
  index_ = index;
  if (doc_) SetPaperSize(QSizeF(doc_->geometry.paperWidth, doc_->geometry.paperHeight));
  viewport()->update();
}

void PageView::PaintPaper(QPainter& p, double scale, QPointF origin) { PaintPage(p, *doc_, index_, scale, origin); }

// printerName_ is read once here, so a printer chosen later elsewhere is not seen until the window
// is built again.
ViewerWindow::ViewerWindow(std::vector<Document> docs, std::vector<std::string> notShown, QWidget* parent)
    : QMainWindow(parent),
      docs_(std::move(docs)),
      notShown_(std::move(notShown)),
      printerName_(platform::StoredPrinterName()) {
  setWindowTitle(QStringLiteral("ViewQuor"));
  auto* split = new QSplitter(this);
  list_ = new QListWidget(split);
  view_ = new PageView(split);
  split->addWidget(list_);
  split->addWidget(view_);
  split->setStretchFactor(1, 1);
  setCentralWidget(split);
  for (const Document& d : docs_) {
    const QString name = QFileInfo(QString::fromStdString(d.path)).fileName();
    list_->addItem(QStringLiteral("%1  %2").arg(name, QString::fromStdString(platform::ToUtf8(d.title))));
  }
  auto* bar = addToolBar(QStringLiteral("操作"));
  QAction* prev = bar->addAction(QStringLiteral("前頁"));
  QAction* next = bar->addAction(QStringLiteral("次頁"));
  bar->addSeparator();
  QAction* pdf = bar->addAction(QStringLiteral("PDF保存..."));
  QAction* print = bar->addAction(QStringLiteral("印刷..."));
  bar->addSeparator();
  view_->AddZoomActions(bar);
  pdf->setObjectName(QStringLiteral("savePdf"));
  print->setObjectName(QStringLiteral("print"));
  bar->addSeparator();
  QAction* close = bar->addAction(QStringLiteral("閉じる"));
  prev->setShortcut(QKeySequence(Qt::Key_PageUp));
  next->setShortcut(QKeySequence(Qt::Key_PageDown));
  connect(prev, &QAction::triggered, this, &ViewerWindow::PreviousPage);
  connect(next, &QAction::triggered, this, &ViewerWindow::NextPage);
  connect(pdf, &QAction::triggered, this, &ViewerWindow::SavePdf);
  connect(print, &QAction::triggered, this, &ViewerWindow::Print);
  connect(close, &QAction::triggered, this, &QWidget::close);
  // Connected before setCurrentRow(0) below, so selecting the first row already calls
  // ShowDocument(0).
  connect(list_, &QListWidget::currentRowChanged, this, &ViewerWindow::ShowDocument);
  pageLabel_ = new QLabel(this);
  statusBar()->addPermanentWidget(pageLabel_);
  resize(1200, 860);
  if (!docs_.empty()) list_->setCurrentRow(0);
}

void ViewerWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The after-show steps run once; a later show, such as after a hide, skips them.
  if (shown_) return;
  shown_ = true;
  siblings::PrepareAfterShow(this, save_);
  siblings::TellNotShownAfterShow(this, notShown_);
}

void ViewerWindow::ShowDocument(int index) {
  if (index < 0 || index >= static_cast<int>(docs_.size())) {
    doc_ = -1;
    view_->SetPage(nullptr, 0);
    UpdateStatus();
    return;
  }
  doc_ = index;
  // Keeps the list in step when paging moves to another document; setCurrentRow re-enters
  // ShowDocument with the same index, which finds the row matching and stops, so page 0 is shown
  // twice but there is no further recursion.
  if (list_->currentRow() != index) list_->setCurrentRow(index);
  ShowPage(0);
}

void ViewerWindow::ShowPage(int index) {
  if (doc_ < 0) return;
  const Document& d = docs_[static_cast<std::size_t>(doc_)];
  // Clamps to the document's pages: with 3 pages, 5 gives 2 and -1 gives 0; a document with no
  // pages gives 0.
  page_ = std::clamp(index, 0, std::max(0, static_cast<int>(d.pages.size()) - 1));
  view_->SetPage(&d, page_);
  setWindowTitle(QStringLiteral("ViewQuor - ") + QString::fromStdString(platform::ToUtf8(d.title)));
  UpdateStatus();
}

void ViewerWindow::NextPage() {
  if (doc_ < 0) return;
  if (page_ + 1 < static_cast<int>(docs_[static_cast<std::size_t>(doc_)].pages.size()))
    ShowPage(page_ + 1);
  else if (doc_ + 1 < static_cast<int>(docs_.size()))
    ShowDocument(doc_ + 1);
}

void ViewerWindow::PreviousPage() {
  if (doc_ < 0) return;
  if (page_ > 0) {
    ShowPage(page_ - 1);
  } else if (doc_ > 0) {
    // ShowDocument has already moved doc_ and shown page 0, so the count read next is the previous
    // document's; its last page is shown, and -1 from an empty document clamps to 0.
    ShowDocument(doc_ - 1);
    ShowPage(static_cast<int>(docs_[static_cast<std::size_t>(doc_)].pages.size()) - 1);
  }
}

void ViewerWindow::UpdateStatus() {
  if (doc_ < 0) {
    pageLabel_->clear();
    statusBar()->clearMessage();
    return;
  }
  const Document& d = docs_[static_cast<std::size_t>(doc_)];
  pageLabel_->setText(QStringLiteral("%1 / %2 頁").arg(page_ + 1).arg(d.pages.size()));
  // Only the first warning's text is shown, after the count WarningTotal gives for the kept
  // warnings and warningsLeftOut.
  if (!d.warnings.empty())
    statusBar()->showMessage(QStringLiteral("注意 %1 件: ").arg(siblings::WarningTotal(d.warnings, d.warningsLeftOut)) +
                             QString::fromStdString(d.warnings.front()));
  else
    statusBar()->clearMessage();
}

bool ViewerWindow::SavePdfTo(const QString& file, QString* error) const {
  try {
    return WritePdf(docs_, file, error);
  } catch (const std::bad_alloc&) {
    if (error) *error = QString::fromStdString(platform::CurrentExceptionMessage());
    return false;
  }
}

void ViewerWindow::SavePdf() {
  const QString file = save_.Ask(QStringLiteral("PDF保存"), QStringLiteral("report.pdf"), QStringLiteral("PDF (*.pdf)"));
  if (file.isEmpty()) return;
  QString error;
  if (!SavePdfTo(file, &error)) QMessageBox::warning(this, QStringLiteral("ｴﾗｰ"), error);
}

void ViewerWindow::Print() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setFullPage(true);
  if (!printerName_.isEmpty()) printer.setPrinterName(printerName_);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  bool printed = false;
  // resolution() is in dots per inch, so dividing by 25.4 gives dots per millimetre: 600 dpi gives
  // about 23.6. When the guard returns false the method ends without the message below.
  if (!siblings::GuardWindowCommand(this,
                                    [&] { printed = PaintDocuments(printer, printer.resolution() / 25.4, docs_); }))
    return;
  if (!printed) QMessageBox::warning(this, QStringLiteral("ｴﾗｰ"), QStringLiteral("印刷できませんでした。"));
}

}  // namespace viewquor
