/*
 * Shows a QtCanvas image at the widget's top left and turns each mouse press, move and release
 * into a signal that carries whole canvas pixel coordinates.
 */
#include "platform/qt/CanvasWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace platform {
namespace {

Point PixelOf(const QMouseEvent* e) {
  const QPointF p = e->position();
  // Floor rather than a cast, so a point at -0.5 left of or above the canvas gives pixel -1
  // instead of 0.
  return Point{static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

}  // namespace

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);  // moves without a button pressed are reported too
  // paintEvent fills the whole rectangle itself, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasWidget::ResizeCanvas(int width, int height, TColor fill) {
  canvas_.Resize(width, height, fill);
  resize(width, height);
  updateGeometry();
  update();
}

QSize CanvasWidget::sizeHint() const { return QSize(canvas_.Width(), canvas_.Height()); }

void CanvasWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  // The window colour goes under the image so any area the canvas does not cover is still painted.
  p.fillRect(rect(), palette().window());
  p.drawImage(0, 0, canvas_.image());
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
  Point p = PixelOf(event);
  emit mousePressed(event->button(), p.x, p.y, event->modifiers());
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
  Point p = PixelOf(event);
  emit mouseMoved(p.x, p.y, event->buttons());
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  Point p = PixelOf(event);
  emit mouseReleased(event->button(), p.x, p.y);
}

}  // namespace platform
