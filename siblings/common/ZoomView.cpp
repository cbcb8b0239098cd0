/*
 * The view keeps the sheet either fitted, with the scale worked out from the viewport on every
 * call, or at a stored scale. The scroll bars hold the offset, and Origin derives the sheet's
 * corner from them or centres the sheet, so every change of scale or size must be followed by
 * UpdateBars. Painting is left to the subclass through PaintPaper. A bad_alloc while painting is
 * kept in failed_, which blanks the sheet until SetPaperSize clears it.
 */
#include "siblings/common/ZoomView.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <new>

#include "platform/core/CommandGuard.h"

namespace siblings {

ZoomView::ZoomView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setCursor(Qt::OpenHandCursor);
}

void ZoomView::SetPaperSize(QSizeF millimetres) {
  // Clearing the failure lets a sheet that could not be painted be tried again.
  failed_.clear();
  // The negated comparisons also catch NaN, so any size that is not positive falls back to 210 ×
  // 297.
  if (!(millimetres.width() > 0) || !(millimetres.height() > 0)) millimetres = QSizeF(210, 297);
  // Only a size differing by more than the tolerance refits; an equal size keeps the zoom and the
  // scroll position.
  if (std::abs(millimetres.width() - paper_.width()) > 1e-6 || std::abs(millimetres.height() - paper_.height()) > 1e-6) {
    paper_ = millimetres;
    fitted_ = true;
  }
  UpdateBars();
  viewport()->update();
}

double ZoomView::FitScale() const {
  const QSize v = viewport()->size();
  // With a 816 × 616 viewport and an A4 sheet: sx = 800 / 210 ≈ 3.81 and sy = 600 / 297 ≈ 2.02, so
  // the fit is 2.02 px/mm. The lower clamp keeps a tiny view from giving a zero or negative scale.
  const double sx = (v.width() - 2.0 * kMargin) / paper_.width();
  const double sy = (v.height() - 2.0 * kMargin) / paper_.height();
  return std::clamp(std::min(sx, sy), 1e-3, kMaxScale);
}

double ZoomView::Scale() const { return fitted_ ? FitScale() : scale_; }

QSizeF ZoomView::Content() const {
  const double s = Scale();
  return {paper_.width() * s + 2 * kMargin, paper_.height() * s + 2 * kMargin};
}

QPointF ZoomView::Origin() const {
  const QSizeF c = Content();
  const QSize v = viewport()->size();
  const double s = Scale();
  // When the content is no wider than the view, the sheet is centred; otherwise the scroll value
  // slides it left from the margin.
  const double x = c.width() <= v.width() ? (v.width() - paper_.width() * s) / 2
                                           : kMargin - horizontalScrollBar()->value();
  const double y = c.height() <= v.height() ? (v.height() - paper_.height() * s) / 2
                                             : kMargin - verticalScrollBar()->value();
  return {x, y};
}

void ZoomView::UpdateBars() {
  const QSizeF c = Content();
  const QSize v = viewport()->size();
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* w = verticalScrollBar();
  // The range is the content rounded up minus the view, and one arrow step is a twentieth of the
  // view.
  h->setRange(0, std::max(0, static_cast<int>(std::ceil(c.width())) - v.width()));
  h->setPageStep(std::max(1, v.width()));
  h->setSingleStep(std::max(1, v.width() / 20));
  w->setRange(0, std::max(0, static_cast<int>(std::ceil(c.height())) - v.height()));
  w->setPageStep(std::max(1, v.height()));
  w->setSingleStep(std::max(1, v.height() / 20));
}

void ZoomView::ZoomAt(double factor, QPointF viewPoint) {
  if (!std::isfinite(factor) || factor <= 0) return;
  const QPointF paper = PaperAt(viewPoint);
  const double fit = FitScale();
  const double next = std::min(Scale() * factor, std::max(fit, kMaxScale));
  // A scale at or below the fit (allowing for rounding) becomes fitted. For example, at a fit of
  // 2.0, zooming out by 0.8 would give 1.6, so Fit is called instead.
  if (next <= fit * (1 + 1e-9)) {
    Fit();
    return;
  }
  fitted_ = false;
  scale_ = next;
  // The ranges must grow before the values are set, or setValue would clamp them to the old
  // ranges.
  UpdateBars();
  // The same sheet point under viewPoint: origin = viewPoint - paper * scale.
  const QPointF origin = viewPoint - paper * scale_;
  // Since origin.x = kMargin − value, value = kMargin − origin.x. For example, with viewPoint 400,
  // sheet x 100 mm and scale 10, the origin is −600 and the value is 608.
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(kMargin - origin.x())));
  verticalScrollBar()->setValue(static_cast<int>(std::lround(kMargin - origin.y())));
  viewport()->update();
}

void ZoomView::ZoomIn() { ZoomAt(kStep, QRectF(viewport()->rect()).center()); }
void ZoomView::ZoomOut() { ZoomAt(1 / kStep, QRectF(viewport()->rect()).center()); }

void ZoomView::Fit() {
  fitted_ = true;
  UpdateBars();
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
  viewport()->update();
}

void ZoomView::AddZoomActions(QToolBar* bar) {
  QAction* in = bar->addAction(QStringLiteral("拡大"));
  QAction* out = bar->addAction(QStringLiteral("縮小"));
  QAction* fit = bar->addAction(QStringLiteral("全体"));
  in->setObjectName(QStringLiteral("zoomIn"));
  out->setObjectName(QStringLiteral("zoomOut"));
  fit->setObjectName(QStringLiteral("fit"));
  in->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::Key_Equal)});
  out->setShortcuts({QKeySequence(Qt::Key_Minus), QKeySequence(Qt::CTRL | Qt::Key_Minus)});
  fit->setShortcuts({QKeySequence(Qt::Key_0), QKeySequence(Qt::CTRL | Qt::Key_0)});
  in->setToolTip(QStringLiteral("拡大 (+, ホイール)"));
  out->setToolTip(QStringLiteral("縮小 (-, ホイール)"));
  fit->setToolTip(QStringLiteral("用紙全体を表示 (0)"));
  connect(in, &QAction::triggered, this, &ZoomView::ZoomIn);
  connect(out, &QAction::triggered, this, &ZoomView::ZoomOut);
  connect(fit, &QAction::triggered, this, &ZoomView::Fit);
}

void ZoomView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  // The grey fill comes first, so the area around the sheet stays grey even when no sheet is
  // painted.
  p.fillRect(viewport()->rect(), QColor(0x80, 0x80, 0x80));
  if (!HasPaper()) return;
  // While a failure is recorded, repaints draw only the blank sheet instead of retrying and
  // failing on every paint.
  if (failed_.isEmpty()) {
    try {
      PaintPaper(p, Scale(), Origin());
      return;
    } catch (const std::bad_alloc&) {
      // No memory to paint the sheet (to form a page's lines): said in the
      // programs' box once the paint is over, not thrown through Qt's event
      // loop; the sheet is not painted again until it changes.
      failed_ = QString::fromStdString(platform::CurrentExceptionMessage());
      // The box is shown from the event loop once this paint has returned. The lambda captures its
      // own copy of the message.
      QTimer::singleShot(0, this, [this, message = failed_] {
        QMessageBox::warning(window(), QStringLiteral("ｴﾗｰ"), message);
        viewport()->update();
      });
      // Whatever state the painting left the painter in, start afresh.
      p.end();
      p.begin(viewport());
    }
  }
  // The sheet blank, saying why.
  p.fillRect(viewport()->rect(), QColor(0x80, 0x80, 0x80));
  const QRectF sheet(Origin(), paper_ * Scale());
  p.fillRect(sheet, Qt::white);
  p.setPen(Qt::black);
  p.drawText(sheet, Qt::AlignCenter | Qt::TextWordWrap, failed_);
}

void ZoomView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateBars();
}

void ZoomView::wheelEvent(QWheelEvent* event) {
  // A notch is 120 units, so two notches zoom by 1.25² = 1.5625. A purely horizontal wheel is
  // ignored so that the parent may use it.
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) {
    event->ignore();
    return;
  }
  ZoomAt(std::pow(kStep, steps), event->position());
  event->accept();
}

void ZoomView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  last_ = event->position().toPoint();
  viewport()->setCursor(Qt::ClosedHandCursor);
}

void ZoomView::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  const QPoint p = event->position().toPoint();
  // The bars move against the pointer's motion, so the sheet follows the pointer.
  const QPoint d = p - last_;
  last_ = p;
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() - d.x());
  verticalScrollBar()->setValue(verticalScrollBar()->value() - d.y());
}

void ZoomView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = false;
  viewport()->setCursor(Qt::OpenHandCursor);
}

void ZoomView::keyPressEvent(QKeyEvent* event) {
  // Arrows move the sheet by a step of the scroll bars.
  switch (event->key()) {
    case Qt::Key_Left: horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Right: horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_Up: verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Down: verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    // Other keys go to the base class and are not accepted here.
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  event->accept();
}

// Origin reads the bars when painting, so a repaint is all a scroll needs; no pixels are moved.
void ZoomView::scrollContentsBy(int, int) { viewport()->update(); }

}  // namespace siblings
