// A window area that shows a QtCanvas and reports the mouse in canvas
// pixels: the image controls of the plan view and the section view.
//
// Draw into canvas(), then call update() (or repaint() while the event loop
// does not run). A double click arrives as a second press, as the image
// controls reported it.
#pragma once

#include <QWidget>

#include "platform/qt/QtCanvas.h"

namespace platform {

class CanvasWidget : public QWidget {
  Q_OBJECT

 public:
  explicit CanvasWidget(QWidget* parent = nullptr);

  QtCanvas& canvas() { return canvas_; }
  const QtCanvas& canvas() const { return canvas_; }
  // New canvas size (the picture is cleared to `fill`); the widget takes the same size.
  void ResizeCanvas(int width, int height, TColor fill = clBlack);

  QSize sizeHint() const override;

 signals:
  void mousePressed(Qt::MouseButton button, int x, int y, Qt::KeyboardModifiers modifiers);
  void mouseMoved(int x, int y, Qt::MouseButtons buttons);
  void mouseReleased(Qt::MouseButton button, int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QtCanvas canvas_;
};

}  // namespace platform
