// A sheet of paper in a viewer's window. It opens fitted into the view;
// the wheel zooms about the pointer, + and − zoom about the middle, 0 (or
// 全体) fits again; dragging with the left button and the scroll bars move
// the sheet. Zooming stops at the fit on one side and at kMaxScale on the
// other.
#pragma once

#include <QAbstractScrollArea>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QToolBar;

namespace siblings {

class ZoomView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  static constexpr double kStep = 1.25;      // one wheel notch, one + or −
  static constexpr double kMaxScale = 40.0;  // pixels per millimetre at most
  static constexpr int kMargin = 8;          // pixels of grey around the sheet

  explicit ZoomView(QWidget* parent = nullptr);

  // The sheet's size in millimetres. A sheet of another size is shown
  // fitted; one of the same size keeps the zoom and the place. Called for
  // every sheet shown: one that could not be painted is tried again.
  void SetPaperSize(QSizeF millimetres);
  // Why the sheet shown could not be painted ("" when it could): an
  // allocation failed, told in a box and on the blank sheet.
  const QString& PaintFailure() const { return failed_; }
  QSizeF PaperSize() const { return paper_; }

  double Scale() const;     // pixels per millimetre now
  double FitScale() const;  // pixels per millimetre that fit the sheet into the view
  bool Fitted() const { return fitted_; }
  // Where the sheet's top left corner is in the view.
  QPointF Origin() const;
  // The sheet point (millimetres from its top left corner) at a view point.
  QPointF PaperAt(QPointF viewPoint) const { return (viewPoint - Origin()) / Scale(); }

  void ZoomIn();
  void ZoomOut();
  void Fit();
  // Zooms by `factor`, keeping the sheet point under `viewPoint` there.
  void ZoomAt(double factor, QPointF viewPoint);

  // 拡大 (+), 縮小 (−) and 全体 (0) on the window's tool bar, for this view.
  void AddZoomActions(QToolBar* bar);

 protected:
  // Paints the sheet at `scale` pixels per millimetre, its top left corner at `origin`.
  virtual void PaintPaper(QPainter& painter, double scale, QPointF origin) = 0;
  // Whether there is a sheet to show.
  virtual bool HasPaper() const = 0;

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateBars();
  QSizeF Content() const;  // the sheet and its margin, in pixels

  QSizeF paper_{210, 297};
  bool fitted_ = true;
  double scale_ = 1.0;  // when not fitted
  bool dragging_ = false;
  QPoint last_;
  QString failed_;
};

}  // namespace siblings
