// Selecting the grid points of a plan region on the 253 x 253 site (64,009
// points) inside a 1,000-vertex ring that covers most of it. Target: under
// 0.3 s per selection.
#include <benchmark/benchmark.h>

#include <cmath>

#include "GridSite.h"
#include "brasko/app/PlanRegion.h"
#include "brasko/app/PlanView.h"
#include "platform/core/RasterCanvas.h"

namespace {

void BM_SelectGridPointsInPlanRegion(benchmark::State& state) {
  using namespace brasko;
  auto p = bench_site::MakeGridSite();
  // A wavy ring around the middle of the site, its vertices off the grid.
  const double centre = (bench_site::kSide - 1) * bench_site::kWidth / 2.0;
  const int n = 1000;
  for (int k = 0; k < n; ++k) {
    const double a = 2.0 * M_PI * k / n;
    const double radius = centre * (0.85 + 0.1 * std::sin(7.0 * a)) + 0.37;
    p->PlanBoundaryPoints.Status[k] = k + 1;
    p->PlanBoundaryPoints.X[k] = centre + radius * std::cos(a);
    p->PlanBoundaryPoints.Y[k] = centre + radius * std::sin(a);
    p->PlanBoundaryLines.Status[k] = k + 1;
    p->PlanBoundaryLines.Start[k] = k;
    p->PlanBoundaryLines.End[k] = (k + 1) % n;
  }
  PlanView view;
  p->ViewState.ViewScale = 4.0;
  view.ViewCentreX = centre;
  view.ViewCentreY = centre;
  SetCanvasSize(view, 1400, 900);
  UpdateViewGeometry(*p, view);
  platform::RasterCanvas canvas(1400, 900);
  for (auto _ : state) {
    const int r = SelectGridPointsInPlanRegion(*p, view, canvas, centre, centre, 0);
    benchmark::DoNotOptimize(r);
  }
  state.counters["selected"] = p->PlanRegionPoints.Count;
}
BENCHMARK(BM_SelectGridPointsInPlanRegion)->Unit(benchmark::kMillisecond);

}  // namespace
