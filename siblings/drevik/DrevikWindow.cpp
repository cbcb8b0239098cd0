/*
 * The window owns the pages, and the list's current row chooses which of them the PageView points
 * at. The view holds a pointer into pages_, which nothing here resizes after construction. Saving
 * and printing run through GuardWindowCommand, so a failed allocation is reported in a box while
 * the window stays open. The first showEvent prepares the save dialog and reports the files that
 * are not shown.
 */
#include "siblings/drevik/DrevikWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "platform/qt/ApplicationPrinter.h"
#include "siblings/common/StandIn.h"
#include "siblings/common/Warnings.h"

namespace drevik {

PageView::PageView(QWidget* parent) : siblings::ZoomView(parent) { setMinimumSize(400, 300); }

void PageView::SetPage(const PlotPage* page) {
  page_ = page;
  // Setting the size for every page refits only when the size differs, and also lets a page that
  // failed to paint be tried again.
  if (page_) SetPaperSize(SheetRect(*page_, options_).size());
  viewport()->update();
}

void PageView::PaintPaper(QPainter& p, double scale, QPointF origin) {
  // The sheet's rectangle is derived from the page and the options on every paint.
  const QRectF sheet = SheetRect(*page_, options_);
  PaintPage(p, *page_, sheet, SheetTransform(sheet, scale, origin), options_);
}

DrevikWindow::DrevikWindow(std::vector<PlotPage> pages, std::vector<std::string> notShown, QWidget* parent)
    : QMainWindow(parent),
      pages_(std::move(pages)),
      notShown_(std::move(notShown)),
      printerName_(platform::StoredPrinterName()) {
  setWindowTitle(QStringLiteral("Drevik"));
  auto* split = new QSplitter(this);
  list_ = new QListWidget(split);
  view_ = new PageView(split);
  split->addWidget(list_);
  split->addWidget(view_);
  // Index 1 is the page view, so it takes the space the list does not need.
  split->setStretchFactor(1, 1);
  setCentralWidget(split);
  for (std::size_t k = 0; k < pages_.size(); ++k) {
    QString name = QFileInfo(QString::fromStdString(pages_[k].source)).fileName();
    list_->addItem(QStringLiteral("%1  %2").arg(name, QString::fromStdString(pages_[k].titleUtf8)));
  }
  auto* bar = addToolBar(QStringLiteral("操作"));
  QAction* pdf = bar->addAction(QStringLiteral("PDF保存..."));
  QAction* png = bar->addAction(QStringLiteral("PNG保存..."));
  QAction* print = bar->addAction(QStringLiteral("印刷..."));
  bar->addSeparator();
  view_->AddZoomActions(bar);
  bar->addSeparator();
  QAction* close = bar->addAction(QStringLiteral("終了"));
  pdf->setObjectName(QStringLiteral("savePdf"));
  png->setObjectName(QStringLiteral("savePng"));
  print->setObjectName(QStringLiteral("print"));
  close->setObjectName(QStringLiteral("close"));
  connect(print, &QAction::triggered, this, &DrevikWindow::Print);
  connect(pdf, &QAction::triggered, this, &DrevikWindow::SavePdf);
  connect(png, &QAction::triggered, this, &DrevikWindow::SavePng);
  connect(close, &QAction::triggered, this, &QWidget::close);
  // This is connected before setCurrentRow, so selecting row 0 shows the first page through
  // ShowPage.
  connect(list_, &QListWidget::currentRowChanged, this, &DrevikWindow::ShowPage);
  resize(1100, 800);
  // With no pages, no row is selected and the view has no sheet, so it shows only grey.
  if (!pages_.empty()) list_->setCurrentRow(0);
}

void DrevikWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only the first show prepares the dialog and shows the box.
  if (shown_) return;
  shown_ = true;
  siblings::PrepareAfterShow(this, save_);
  siblings::TellNotShownAfterShow(this, notShown_);
}

void DrevikWindow::ShowPage(int index) {
  // Row −1, meaning no selection, clears the view.
  if (index < 0 || index >= static_cast<int>(pages_.size())) {
    view_->SetPage(nullptr);
    return;
  }
  const PlotPage& page = pages_[index];
  view_->SetPage(&page);
  setWindowTitle(QStringLiteral("Drevik - ") + QString::fromStdString(page.titleUtf8));
  QString note;
  // The count comes from WarningTotal, which excludes the summary line: 200 kept plus a summary
  // line with 50 left out gives 201 − 1 + 50 = 250.
  if (!page.warnings.empty()) {
    note = QStringLiteral("注意 %1 件: ").arg(siblings::WarningTotal(page.warnings, page.warningsLeftOut)) +
           QString::fromStdString(page.warnings.front());
  }
  statusBar()->showMessage(note);
}

void DrevikWindow::SavePdf() {
  const QString file = save_.Ask(QStringLiteral("PDF保存"), QStringLiteral("plot.pdf"), QStringLiteral("PDF (*.pdf)"));
  if (file.isEmpty()) return;
  QString error;
  bool written = false;
  // A false result means the out-of-memory box has already been shown, so no second box is shown.
  if (!siblings::GuardWindowCommand(this, [&] { written = WritePdf(pages_, file, options_, &error); })) return;
  if (!written) QMessageBox::warning(this, QStringLiteral("ｴﾗｰ"), error);
}

void DrevikWindow::SavePng() {
  const QString file = save_.Ask(QStringLiteral("PNG保存"), QStringLiteral("plot.png"), QStringLiteral("PNG (*.png)"));
  if (file.isEmpty()) return;
  const int count = static_cast<int>(pages_.size());
  // Each page goes to its own file named by PageFileName. The loop stops at the first failure, and
  // pages already written remain on disk.
  for (int k = 0; k < count; ++k) {
    QString error;
    bool written = false;
    if (!siblings::GuardWindowCommand(
            this, [&] { written = WritePng(pages_[k], PageFileName(file, k, count), 8.0, options_, &error); }))
      return;
    if (!written) {
      QMessageBox::warning(this, QStringLiteral("ｴﾗｰ"), error);
      return;
    }
  }
}

int DrevikWindow::CurrentPage() const { return list_->currentRow(); }

std::vector<int> DrevikWindow::PrintedPages(QPrinter::PrintRange range, int from, int to, int current, int count) {
  std::vector<int> pages;
  // A page range with neither end set counts as every page. For example, from 2, to 0 and a count
  // of 5 give the indices 1 to 4, and from 3 to 9 with a count of 5 gives the indices 2 to 4.
  if (range == QPrinter::AllPages || (range == QPrinter::PageRange && from <= 0 && to <= 0)) {
    for (int k = 0; k < count; ++k) pages.push_back(k);
  } else if (range == QPrinter::PageRange) {
    const int first = std::max(1, from), last = std::min(count, to > 0 ? to : count);
    for (int k = first; k <= last; ++k) pages.push_back(k - 1);
  } else if (current >= 0 && current < count) {
    pages.push_back(current);
  }
  return pages;
}

void DrevikWindow::Print() {
  if (pages_.empty()) return;
  QPrinter printer(QPrinter::HighResolution);
  // With the full page, coordinates start at the paper's corner rather than at the printable area.
  printer.setFullPage(true);
  if (!printerName_.isEmpty()) printer.setPrinterName(printerName_);
  // The page shown is offered first; every page or a range on request.
  printer.setPrintRange(QPrinter::CurrentPage);
  QPrintDialog dialog(&printer, this);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setMinMax(1, static_cast<int>(pages_.size()));
  if (dialog.exec() != QDialog::Accepted) return;
  std::vector<const PlotPage*> chosen;
  for (int k : PrintedPages(printer.printRange(), printer.fromPage(), printer.toPage(), CurrentPage(),
                            static_cast<int>(pages_.size())))
    chosen.push_back(&pages_[static_cast<std::size_t>(k)]);
  bool printed = false;
  if (!siblings::GuardWindowCommand(
          this, [&] { printed = PaintPages(printer, printer.resolution() / 25.4, chosen, options_); }))
    return;
  if (!printed) QMessageBox::warning(this, QStringLiteral("ｴﾗｰ"), QStringLiteral("印刷できませんでした。"));
}

}  // namespace drevik
