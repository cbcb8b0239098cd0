// The plotter's window: one page per plot file, a list of the pages, and
// commands that save every page as PDF and as PNG.
#pragma once

#include <QMainWindow>
#include <QWidget>
#include <vector>

#include "siblings/common/SaveDialog.h"
#include "siblings/drevik/PageRenderer.h"
#include "siblings/drevik/PlotFile.h"

class QListWidget;

namespace drevik {

// Shows one page fitted into the widget.
class PageView : public QWidget {
  Q_OBJECT
 public:
  explicit PageView(QWidget* parent = nullptr);
  void SetPage(const PlotPage* page);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const PlotPage* page_ = nullptr;
  RenderOptions options_;
};

class DrevikWindow : public QMainWindow {
  Q_OBJECT
 public:
  DrevikWindow(std::vector<PlotPage> pages, QWidget* parent = nullptr);

  // The save dialog (null until the window has first shown and gone idle).
  const siblings::SaveDialog& Saving() const { return save_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowPage(int index);
  void SavePdf();
  void SavePng();

  std::vector<PlotPage> pages_;
  QListWidget* list_ = nullptr;
  PageView* view_ = nullptr;
  RenderOptions options_;
  siblings::SaveDialog save_{this};
  bool shown_ = false;
};

}  // namespace drevik
