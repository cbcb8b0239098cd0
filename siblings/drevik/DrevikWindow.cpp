#include "siblings/drevik/DrevikWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

namespace drevik {

PageView::PageView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(400, 300);
  setAutoFillBackground(false);
}

void PageView::SetPage(const PlotPage* page) {
  page_ = page;
  update();
}

void PageView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
  if (!page_) return;
  const QRectF sheet = SheetRect(*page_, options_);
  const double margin = 8;
  const double sx = (width() - 2 * margin) / sheet.width();
  const double sy = (height() - 2 * margin) / sheet.height();
  const double scale = std::max(1e-6, std::min(sx, sy));
  const QPointF origin((width() - sheet.width() * scale) / 2, (height() - sheet.height() * scale) / 2);
  PaintPage(p, *page_, sheet, SheetTransform(sheet, scale, origin), options_);
}

DrevikWindow::DrevikWindow(std::vector<PlotPage> pages, QWidget* parent)
    : QMainWindow(parent), pages_(std::move(pages)) {
  setWindowTitle(QStringLiteral("Drevik"));
  auto* split = new QSplitter(this);
  list_ = new QListWidget(split);
  view_ = new PageView(split);
  split->addWidget(list_);
  split->addWidget(view_);
  split->setStretchFactor(1, 1);
  setCentralWidget(split);
  for (std::size_t k = 0; k < pages_.size(); ++k) {
    QString name = QFileInfo(QString::fromStdString(pages_[k].source)).fileName();
    list_->addItem(QStringLiteral("%1  %2").arg(name, QString::fromStdString(pages_[k].titleUtf8)));
  }
  auto* bar = addToolBar(QStringLiteral("操作"));
  QAction* pdf = bar->addAction(QStringLiteral("PDF保存..."));
  QAction* png = bar->addAction(QStringLiteral("PNG保存..."));
  QAction* close = bar->addAction(QStringLiteral("終了"));
  pdf->setObjectName(QStringLiteral("savePdf"));
  png->setObjectName(QStringLiteral("savePng"));
  close->setObjectName(QStringLiteral("close"));
  connect(pdf, &QAction::triggered, this, &DrevikWindow::SavePdf);
  connect(png, &QAction::triggered, this, &DrevikWindow::SavePng);
  connect(close, &QAction::triggered, this, &QWidget::close);
  connect(list_, &QListWidget::currentRowChanged, this, &DrevikWindow::ShowPage);
  resize(1100, 800);
  if (!pages_.empty()) list_->setCurrentRow(0);
}

void DrevikWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  siblings::PrepareAfterShow(this, save_);
}

void DrevikWindow::ShowPage(int index) {
  if (index < 0 || index >= static_cast<int>(pages_.size())) {
    view_->SetPage(nullptr);
    return;
  }
  const PlotPage& page = pages_[index];
  view_->SetPage(&page);
  setWindowTitle(QStringLiteral("Drevik - ") + QString::fromStdString(page.titleUtf8));
  QString note;
  if (!page.warnings.empty()) {
    note = QStringLiteral("注意 %1 件: ").arg(page.warnings.size()) +
           QString::fromStdString(page.warnings.front());
  }
  statusBar()->showMessage(note);
}

void DrevikWindow::SavePdf() {
  const QString file = save_.Ask(QStringLiteral("PDF保存"), QStringLiteral("plot.pdf"), QStringLiteral("PDF (*.pdf)"));
  if (file.isEmpty()) return;
  QString error;
  if (!WritePdf(pages_, file, options_, &error))
    QMessageBox::warning(this, QStringLiteral("ｴﾗｰ"), error);
}

void DrevikWindow::SavePng() {
  const QString file = save_.Ask(QStringLiteral("PNG保存"), QStringLiteral("plot.png"), QStringLiteral("PNG (*.png)"));
  if (file.isEmpty()) return;
  const int count = static_cast<int>(pages_.size());
  for (int k = 0; k < count; ++k) {
    QString error;
    if (!WritePng(pages_[k], PageFileName(file, k, count), 8.0, options_, &error)) {
      QMessageBox::warning(this, QStringLiteral("ｴﾗｰ"), error);
      return;
    }
  }
}

}  // namespace drevik
