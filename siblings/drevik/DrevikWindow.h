// The plotter's window: one page per plot file, a list of the pages, the
// page zoomed and moved at will, and commands that save every page as PDF
// and as PNG and print to the printer chosen in the programs' printer set-up.
#pragma once

#include <QMainWindow>
#include <QPrinter>
#include <QWidget>
#include <string>
#include <vector>

#include "siblings/common/SaveDialog.h"
#include "siblings/common/ZoomView.h"
#include "siblings/drevik/PageRenderer.h"
#include "siblings/drevik/PlotFile.h"

class QListWidget;

namespace drevik {

// Shows one page, fitted at first, zoomed and moved as the user asks.
class PageView : public siblings::ZoomView {
  Q_OBJECT
 public:
  explicit PageView(QWidget* parent = nullptr);
  void SetPage(const PlotPage* page);

 protected:
  void PaintPaper(QPainter& painter, double scale, QPointF origin) override;
  bool HasPaper() const override { return page_ != nullptr; }

 private:
  const PlotPage* page_ = nullptr;
  RenderOptions options_;
};

class DrevikWindow : public QMainWindow {
  Q_OBJECT
 public:
  // `notShown`: what was said of each plot file that is not shown (one that
  // cannot be opened or read), told in a box once the window has shown.
  explicit DrevikWindow(std::vector<PlotPage> pages, std::vector<std::string> notShown = {}, QWidget* parent = nullptr);

  // The save dialog (null until the window has first shown and gone idle).
  const siblings::SaveDialog& Saving() const { return save_; }
  PageView* View() const { return view_; }
  int CurrentPage() const;
  // The printer chosen in the programs' printer set-up, read at start-up
  // ("" for the system's default).
  const QString& PrinterName() const { return printerName_; }
  // The pages (indices) a print of `range` gives: every page, pages from
  // `from` to `to` (counted from 1, as the print dialog counts), or the
  // page shown.
  static std::vector<int> PrintedPages(QPrinter::PrintRange range, int from, int to, int current, int count);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowPage(int index);
  void SavePdf();
  void SavePng();
  void Print();

  std::vector<PlotPage> pages_;
  std::vector<std::string> notShown_;
  QListWidget* list_ = nullptr;
  PageView* view_ = nullptr;
  RenderOptions options_;
  QString printerName_;
  siblings::SaveDialog save_{this};
  bool shown_ = false;
};

}  // namespace drevik
