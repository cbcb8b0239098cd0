// Redraw of the plan view of a full project (64,200 grid points, the most
// the table holds) on a 1600 x 1200 software canvas: the grid-point layer
// with its dotted grid, and with the mesh and block grids added.
#include <benchmark/benchmark.h>

#include "brasko/app/PlanView.h"
#include "brasko/app/PlanViewRenderer.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "platform/core/RasterCanvas.h"

namespace {

// 321 x 200 grid points = 64,200, fitted into the view.
struct FullProject {
  brasko::Project p;
  brasko::PlanView v;
  platform::RasterCanvas image{1600, 1200};
  platform::RasterCanvas top{1630, 13};
  platform::RasterCanvas left{33, 1220};
  brasko::PlanViewRenderer r{p, v, image};

  explicit FullProject(bool meshAndBlockGrid) {
    brasko::DefaultConditions(p);
    for (int i = 0; i < 321; ++i)
      for (int j = 0; j < 200; ++j) {
        brasko::GridPointRecord g;
        g.I = i;
        g.J = j;
        g.Value[0] = 100.0 + 0.01 * i;
        g.Value[1] = 100.0 + 0.02 * j;
        brasko::PutGridPoint(p, g);
      }
    p.ViewState.LayerFlags[brasko::kLayerGridPoints] = 1;
    p.ViewState.ShowGridPointGrid = 1;
    p.ViewState.ShowMeshGrid = meshAndBlockGrid ? 1 : 0;
    p.ViewState.ShowBlockGrid = meshAndBlockGrid ? 1 : 0;
    r.SetRulers(&top, &left);
    r.ZoomToFit();
  }
};

void BM_RedrawGridPointLayer(benchmark::State& state) {
  FullProject f(state.range(0) != 0);
  if (f.p.GridPointCount != 64200) state.SkipWithError("the project is not full");
  for (auto _ : state) {
    f.r.RedrawPlanView();
    benchmark::DoNotOptimize(f.image.Pixel(800, 600));
  }
  state.SetLabel(state.range(0) != 0 ? "with mesh and block grid" : "grid points and dotted grid");
}
BENCHMARK(BM_RedrawGridPointLayer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The grid-point layer alone, without background and grid lines.
void BM_DrawGridPoints(benchmark::State& state) {
  FullProject f(false);
  for (auto _ : state) benchmark::DoNotOptimize(f.r.DrawGridPoints());
}
BENCHMARK(BM_DrawGridPoints)->Unit(benchmark::kMillisecond);

}  // namespace
