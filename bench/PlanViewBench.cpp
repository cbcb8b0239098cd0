// Redraw of the plan view of a full project (64,200 grid points, the most
// the table holds) on a 1600 x 1200 software canvas: the grid-point layer
// with its dotted grid, and with the mesh and block grids added. Then the
// result layers at their largest: 64,200 meshes as cut and fill centroid
// dots, and 4,000 blocks with numbers and an automatic haul each routed
// through detour points, on the software canvas and on the window's canvas
// (Qt glyphs). Target: each redraw under 100 ms. The yardstick is a plain
// fill of every pixel of the picture.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "brasko/app/PlanView.h"
#include "brasko/app/PlanViewRenderer.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"
#include "platform/core/RasterCanvas.h"
#include "platform/qt/QtCanvas.h"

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


// ---- Result layers ---------------------------------------------------------

// The window's canvas needs the application's fonts.
void EnsureGuiApplication() {
  static std::unique_ptr<QGuiApplication> app = [] {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "PlanViewBench";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
  }();
}

enum class Layer { MeshDots, AutoHauls };

// 321 x 200 meshes of 10 m, each with a cut and a fill centroid; or 4,000
// blocks of 4 x 4 meshes (80 x 50) with their numbers, each the source of an
// automatic haul to the block 37 slots on, routed through two of 120
// detour points spread over the site.
struct ResultProject {
  brasko::Project p;
  brasko::PlanView v;
  std::unique_ptr<platform::RasterCanvas> image;
  std::unique_ptr<brasko::PlanViewRenderer> r;

  ResultProject(Layer layer, bool qtCanvas) {
    using namespace brasko;
    if (qtCanvas) {
      EnsureGuiApplication();
      image = std::make_unique<platform::QtCanvas>(1600, 1200);
    } else {
      image = std::make_unique<platform::RasterCanvas>(1600, 1200);
    }
    r = std::make_unique<PlanViewRenderer>(p, v, *image);
    DefaultConditions(p);
    for (int i = 0; i <= 321; i += 321)
      for (int j = 0; j <= 200; j += 200) {  // the corners give the view its extent
        GridPointRecord g;
        g.I = i, g.J = j;
        PutGridPoint(p, g);
      }
    const double w = p.Design.MeshWidthI;
    if (layer == Layer::MeshDots) {
      for (int i = 0; i < 321; ++i)
        for (int j = 0; j < 200; ++j) {
          MeshRecord m;
          m.I = i, m.J = j;
          m.CutTotal = 1.0 + (i + j) % 7, m.FillTotal = 1.0 + (i * j) % 5;
          m.Xc = w * j + 2.5, m.Yc = w * i + 2.5, m.Xb = w * j + 7.5, m.Yb = w * i + 7.5;
          PutMesh(p, m);
        }
      p.ViewState.LayerFlags[kLayerMeshesBefore] = 1;
    } else {
      for (int k = 0; k < 120; ++k) {
        p.DetourPoints.Status[k] = k + 1;
        p.DetourPoints.X[k] = w * (15 + 17 * (k % 12));
        p.DetourPoints.Y[k] = w * (12 + 30 * (k / 12));
      }
      const int blocks = 4000;
      for (int k = 0; k < blocks; ++k) {
        BlockRecord b;
        b.BlockNumber = k + 1;
        const int bi = k / 50, bj = k % 50;
        b.Imin = 4 * bi, b.Imax = 4 * bi + 4, b.Jmin = 4 * bj, b.Jmax = 4 * bj + 4;
        b.CutTotal = k % 3 == 0 ? 0.0 : 10.0 + k % 11;
        b.FillTotal = k % 3 == 0 ? 12.0 : 0.0;
        b.Xc = b.Xb = w * (4 * bj + 2), b.Yc = b.Yb = w * (4 * bi + 2);
        PutBlock(p, -1, b);
        p.BlockRemainingTable[static_cast<std::size_t>(k)] = b;
      }
      for (int k = 0; k < blocks; ++k) {
        const BlockRecord& a = p.BlockRemainingTable[static_cast<std::size_t>(k)];
        const BlockRecord& b = p.BlockRemainingTable[static_cast<std::size_t>((k + 37) % blocks)];
        AutoHaulRecord h;
        h.SourceKind = h.SinkKind = kBlockNode;
        h.SourceIndex = k, h.SinkIndex = (k + 37) % blocks;
        h.SourceX = a.Xc, h.SourceY = a.Yc, h.SinkX = b.Xb, h.SinkY = b.Yb;
        h.DetourCount = 2, h.Detour[0] = k % 120, h.Detour[1] = (k * 7 + 3) % 120;
        PutAutoHaul(p, -1, h);
      }
      p.ViewState.LayerFlags[kLayerAutoHaul] = 1;
      p.ViewState.ShowPointNumbers = 1;
    }
    r->ZoomToFit();
  }
};

void BM_RedrawResultLayer(benchmark::State& state) {
  const Layer layer = state.range(0) == 0 ? Layer::MeshDots : Layer::AutoHauls;
  const bool qt = state.range(1) != 0;
  ResultProject f(layer, qt);
  if (layer == Layer::MeshDots && f.p.MeshCount != 64200) state.SkipWithError("not 64,200 meshes");
  if (layer == Layer::AutoHauls && (f.p.BlockCount != 4000 || f.p.AutoHaulCount != 4000))
    state.SkipWithError("not 4,000 blocks and hauls");
  for (auto _ : state) {
    f.r->RedrawPlanView();
    benchmark::DoNotOptimize(f.image->Pixel(800, 600));
  }
  state.SetLabel(std::string(layer == Layer::MeshDots ? "64,200 mesh centroids" : "4,000 blocks, routed hauls") +
                 (qt ? ", window canvas" : ", software canvas"));
}
BENCHMARK(BM_RedrawResultLayer)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The yardstick: every pixel of the 1600 x 1200 picture painted once.
void BM_Yardstick_FillPicture(benchmark::State& state) {
  platform::RasterCanvas image(1600, 1200);
  image.SetBrush(platform::clBlack);
  for (auto _ : state) {
    image.FillRect(0, 0, 1600, 1200);
    benchmark::DoNotOptimize(image.Pixel(800, 600));
  }
}
BENCHMARK(BM_Yardstick_FillPicture)->Unit(benchmark::kMillisecond);

}  // namespace
