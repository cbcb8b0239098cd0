// The perspective viewer's redraw: a 253 x 253 export painted at 1280 x 960,
// while dragging (the coarse mesh) and at full detail. Dragging must stay
// under 100 ms a redraw.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "siblings/pirnpar/PerspectiveData.h"
#include "siblings/pirnpar/PerspectiveScene.h"

namespace {

// Builds an n by n grid of points, each with a plane value tilted along i - j and a wavy value g
// from sines; for n = 253 that is 64,009 points.
pirnpar::PerspectiveData Hills(int n) {
  pirnpar::PerspectiveData d;
  d.plotScale = 500;
  d.gridAxes = 2;
  d.meshWidthI = d.meshWidthJ = 10;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double g = 40 + 12 * std::sin(i * 0.05) * std::cos(j * 0.04) + 0.01 * i * j / n;
      d.points.push_back({i, j, 45.0 + 0.02 * (i - j), g});
    }
  return d;
}

void Redraw(benchmark::State& state, int maxQuads) {
  int argc = 1;
  char arg0[] = "bench";
  char* argv[] = {arg0, nullptr};
  // The offscreen platform lets the application start without a display, so it is set before the
  // application is made.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static, so the application is made once, on the first call, and both redraw benchmarks share
  // it.
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
  const pirnpar::Scene scene(Hills(253));
  QImage image(1280, 960, QImage::Format_RGB32);
  pirnpar::ViewParams v;
  v.maxQuads = maxQuads;
  for (auto _ : state) {
    // Turning 3 degrees each pass paints a new view every redraw, as a drag does.
    v.azimuth += 3;
    QPainter painter(&image);
    scene.Paint(painter, image.size(), v);
  }
}

void BM_PerspectiveDragRedraw(benchmark::State& state) { Redraw(state, pirnpar::kDragQuadBudget); }
void BM_PerspectiveFullRedraw(benchmark::State& state) { Redraw(state, 0); }

BENCHMARK(BM_PerspectiveDragRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerspectiveFullRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
