// The perspective viewer's window: the view of parth.dat, turned by dragging,
// zoomed by the wheel, with the surface switch (現況/計画/両方), the vertical
// exaggeration and a reset; Esc and Ctrl+W close it.
#pragma once

#include <QWidget>
#include <memory>

#include "siblings/pirnpar/PerspectiveScene.h"

class QComboBox;
class QDoubleSpinBox;
class QPushButton;

namespace pirnpar {

// The picture itself.
class SceneView : public QWidget {
  Q_OBJECT

 public:
  SceneView(const Scene& scene, QWidget* parent = nullptr);
  ViewParams& params() { return params_; }
  void Reset();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  const Scene& scene_;
  ViewParams params_;
  bool dragging_ = false;
  QPoint last_;
};

class PirnParWindow : public QWidget {
  Q_OBJECT

 public:
  explicit PirnParWindow(PerspectiveData data);

  QComboBox* surfaces() const { return surfaces_; }
  QDoubleSpinBox* exaggeration() const { return exaggeration_; }
  SceneView* view() const { return view_; }

 private:
  std::unique_ptr<Scene> scene_;
  SceneView* view_;
  QComboBox* surfaces_;
  QDoubleSpinBox* exaggeration_;
  QPushButton* reset_;
};

}  // namespace pirnpar
