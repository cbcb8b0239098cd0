/*
 * Puts the Scene on screen. SceneView holds the ViewParams, changes azimuth, elevation and zoom
 * from the mouse and wheel, and asks Scene::Paint for the whole picture on every repaint.
 * PirnParWindow owns the Scene, hands the view a reference to it, and wires a surface switch, an
 * exaggeration box and a reset button straight into the view's params. Every control change writes
 * a param and then calls update.
 */
#include "siblings/pirnpar/PirnParWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace pirnpar {

SceneView::SceneView(const Scene& scene, QWidget* parent) : QWidget(parent), scene_(scene) {
  setMinimumSize(640, 480);
  setFocusPolicy(Qt::StrongFocus);
}

void SceneView::Reset() {
  // The surface choice survives the reset because the combo box still shows it. Everything else
  // returns to the ViewParams defaults.
  const Surfaces keep = params_.surfaces;
  params_ = ViewParams{};
  params_.surfaces = keep;
  update();
}

void SceneView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  ViewParams v = params_;
  // While a drag is under way, the budget lets Paint fall back to 2- or 4-cell quads to keep
  // redraws quick. Releasing the button repaints with 0, which means full detail.
  v.maxQuads = dragging_ ? kDragQuadBudget : 0;
  scene_.Paint(painter, size(), v);
}

void SceneView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  last_ = event->position().toPoint();
}

void SceneView::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  const QPoint p = event->position().toPoint();
  // Half a degree per pixel: dragging 10 pixels to the right lowers the azimuth by 5. fmod keeps
  // the angle within (-360, 360), and negative values are allowed.
  params_.azimuth = std::fmod(params_.azimuth - (p.x() - last_.x()) * 0.5, 360.0);
  // Dragging down raises the eye. The result is held to 0..90, the same range Paint clamps to.
  params_.elevation = std::clamp(params_.elevation + (p.y() - last_.y()) * 0.5, 0.0, 90.0);
  last_ = p;
  update();
}

void SceneView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = false;
  update();  // full detail again
}

void SceneView::wheelEvent(QWheelEvent* event) {
  // One wheel notch is 120 units. Each step multiplies the zoom by 1.15, so two notches back
  // divide it by 1.3225. The result is held to Paint's own 0.05..100 range.
  const double steps = event->angleDelta().y() / 120.0;
  params_.zoom = std::clamp(params_.zoom * std::pow(1.15, steps), 0.05, 100.0);
  update();
}

PirnParWindow::PirnParWindow(PerspectiveData data) : scene_(std::make_unique<Scene>(data)) {
  setWindowTitle(QStringLiteral("パース図"));
  view_ = new SceneView(*scene_, this);
  surfaces_ = new QComboBox(this);
  surfaces_->setObjectName(QStringLiteral("surfaces"));
  surfaces_->addItems({QStringLiteral("現況"), QStringLiteral("計画"), QStringLiteral("両方")});
  // Index 2 (両方) matches the default Surfaces::kBoth. The handler below maps indices 0, 1 and 2 to
  // ground, plan and both.
  surfaces_->setCurrentIndex(2);
  exaggeration_ = new QDoubleSpinBox(this);
  exaggeration_->setObjectName(QStringLiteral("exaggeration"));
  // The same range Paint clamps the exaggeration to, so the box never shows a value that is not
  // drawn.
  exaggeration_->setRange(0.1, 100.0);
  exaggeration_->setSingleStep(0.5);
  exaggeration_->setDecimals(1);
  exaggeration_->setValue(1.0);
  reset_ = new QPushButton(QStringLiteral("初期表示"), this);
  reset_->setObjectName(QStringLiteral("reset"));

  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("表示"), this));
  bar->addWidget(surfaces_);
  bar->addSpacing(16);
  bar->addWidget(new QLabel(QStringLiteral("高さ倍率"), this));
  bar->addWidget(exaggeration_);
  bar->addSpacing(16);
  bar->addWidget(reset_);
  bar->addStretch(1);
  bar->addWidget(new QLabel(QStringLiteral("ドラッグで回転・ホイールで拡大縮小"), this));
  auto* main = new QVBoxLayout(this);
  main->addLayout(bar);
  main->addWidget(view_, 1);

  connect(surfaces_, &QComboBox::currentIndexChanged, this, [this](int index) {
    view_->params().surfaces = index == 0 ? Surfaces::kGround : index == 1 ? Surfaces::kPlan : Surfaces::kBoth;
    view_->update();
  });
  connect(exaggeration_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
    view_->params().exaggeration = v;
    view_->update();
  });
  connect(reset_, &QPushButton::clicked, this, [this] {
    view_->Reset();
    // Reset already set the exaggeration back to 1 in the params; this makes the spin box show 1
    // as well.
    exaggeration_->setValue(1.0);
  });
  // Esc and Ctrl+W close the window, wherever the focus is in it.
  auto* closing = new QAction(this);
  closing->setObjectName(QStringLiteral("close"));
  closing->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
  // WindowShortcut lets the action fire whichever child widget has focus.
  closing->setShortcutContext(Qt::WindowShortcut);
  addAction(closing);
  connect(closing, &QAction::triggered, this, &QWidget::close);
  resize(1280, 960);
}

}  // namespace pirnpar
