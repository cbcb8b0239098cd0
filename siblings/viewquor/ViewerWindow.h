// The print viewer's window: the data files on the left, one page at a time
// in the view (fitted at first, zoomed and moved at will), and commands to
// page through, save every page as PDF, print, and close.
#pragma once

#include <QMainWindow>
#include <QWidget>
#include <string>
#include <vector>

#include "siblings/common/SaveDialog.h"
#include "siblings/common/ZoomView.h"
#include "siblings/viewquor/Pagination.h"

class QListWidget;
class QLabel;

namespace viewquor {

// Shows one page, fitted at first, zoomed and moved as the user asks; the
// next page of the same paper keeps the zoom.
class PageView : public siblings::ZoomView {
  Q_OBJECT
 public:
  explicit PageView(QWidget* parent = nullptr);
  void SetPage(const Document* doc, int index);

 protected:
  void PaintPaper(QPainter& painter, double scale, QPointF origin) override;
  bool HasPaper() const override { return doc_ != nullptr; }

 private:
  const Document* doc_ = nullptr;
  int index_ = 0;
};

class ViewerWindow : public QMainWindow {
  Q_OBJECT
 public:
  // `notShown`: what was said of each data file that is not shown (one that
  // cannot be read, an empty one, one refused), told in a box once the
  // window has shown.
  explicit ViewerWindow(std::vector<Document> docs, std::vector<std::string> notShown = {}, QWidget* parent = nullptr);

  int CurrentDocument() const { return doc_; }
  int CurrentPage() const { return page_; }
  void ShowDocument(int index);
  void ShowPage(int index);
  void NextPage();
  void PreviousPage();
  // Every page into one PDF; false with *error when it cannot be written
  // or there is no memory to form or paint its pages.
  bool SavePdfTo(const QString& file, QString* error) const;
  // The printer chosen in the programs' printer set-up, read at start-up
  // ("" for the system's default).
  const QString& PrinterName() const { return printerName_; }
  PageView* View() const { return view_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SavePdf();
  void Print();
  void UpdateStatus();

  std::vector<Document> docs_;
  std::vector<std::string> notShown_;
  QListWidget* list_ = nullptr;
  PageView* view_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  int doc_ = -1;
  int page_ = 0;
  QString printerName_;
  siblings::SaveDialog save_{this};
  bool shown_ = false;
};

}  // namespace viewquor
