// The least-cut search of the gradient model on a plan region of 50 x 50
// meshes of the 253 x 253 site, formula 3: K = 5 and a direction step of 10
// (36 directions x 51 gradients = 1,836 trials, each a plane and a balance
// whose last sum is the trial's). The search runs on one worker first (the
// trials one after another, the yardstick), then on two and on one worker per
// core; each later run prints its speed-up over the first as "speedup".
// Target: 5x on 8 cores, and a gain on 2. Prints the trials, the region sums
// per trial and the time per sum, and on stderr the chosen trial and a
// fingerprint of the heights the last trial left, so that every run (and a
// later build) can be checked against the others bit for bit.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "GridSite.h"
#include "brasko/app/PlanRegion.h"
#include "brasko/app/PlanView.h"
#include "brasko/calc/PlanHeightModels.h"
#include "brasko/calc/VolumeSums.h"
#include "platform/core/RasterCanvas.h"

namespace {

// An FNV-1a hash of the values' bits.
std::string Fingerprint(const std::vector<double>& values) {
  uint64_t h = 1469598103934665603ull;
  for (double v : values) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int k = 0; k < 8; ++k) h = (h ^ ((bits >> (8 * k)) & 0xffu)) * 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

double oneWorkerSeconds = 0;  // the yardstick of this run

void BM_GradientModelSearch(benchmark::State& state) {
  using namespace brasko;
  auto p = bench_site::MakeGridSite();
  p->Calc.GradientUnit = 2;
  // A square of 50 x 50 meshes, its edges through the middle of cells.
  const double lo = 1005.0, hi = lo + 500.0;
  const double ring[4][2] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
  for (int k = 0; k < 4; ++k) {
    p->PlanBoundaryPoints.Status[k] = k + 1;
    p->PlanBoundaryPoints.X[k] = ring[k][0];
    p->PlanBoundaryPoints.Y[k] = ring[k][1];
    p->PlanBoundaryLines.Status[k] = k + 1;
    p->PlanBoundaryLines.Start[k] = k;
    p->PlanBoundaryLines.End[k] = (k + 1) % 4;
  }
  const double x = (lo + hi) / 2, y = (lo + hi) / 2;
  PlanView view;
  SetCanvasSize(view, 1400, 900);
  UpdateViewGeometry(*p, view);
  platform::RasterCanvas canvas(1400, 900);
  if (SelectGridPointsInPlanRegion(*p, view, canvas, x, y, 0) != 0) {
    state.SkipWithError("no region selected");
    return;
  }
  const std::vector<int32_t> flags = MakeRegionPointFlags(*p);
  LeastCutSearch search;
  search.directionStep = 10;
  search.maxGradient = 5;
  search.workers = int(state.range(0));
  LeastCutResult r;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    r = FindLeastCutInclination(*p, flags, x, y, search);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(r);
  }
  // The chosen trial and the heights the last trial left, in full, so runs
  // can be compared bit for bit.
  const std::vector<double> heights = SavePlanHeights(*p);
  VolumeSums last;
  SumPlanRegionVolumes(*p, x, y, last);
  std::fprintf(stderr, "workers %d: best direction %.17g gradient %.17g; last trial: converted cut %.17g, heights %s\n",
               search.workers, r.direction, r.gradient, last.ConvertedCut, Fingerprint(heights).c_str());
  const double perSearch = seconds / double(state.iterations());
  if (search.workers == 1) oneWorkerSeconds = perSearch;
  state.counters["workers"] = search.workers;
  if (oneWorkerSeconds > 0) state.counters["speedup"] = oneWorkerSeconds / perSearch;
  state.counters["direction"] = r.direction;
  state.counters["gradient"] = r.gradient;
  state.counters["region_points"] = p->PlanRegionPoints.Count;
  state.counters["trials"] = r.trials;
  state.counters["sums_per_trial"] = r.trials ? double(r.sums) / r.trials : 0;
  state.counters["ms_per_sum"] =
      r.sums ? 1000.0 * seconds / double(state.iterations()) / r.sums : 0;
}
// One worker (the yardstick), two, and one per core (0).
BENCHMARK(BM_GradientModelSearch)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
