// The grid at another interval (格子点間隔の変更, 計算) on the 253 x 253 site
// (64,009 points): coarser by 2 x 2 around references on the grid and at
// either end of the grid numbers the dialog accepts, finer by 2 x 2 on a
// quarter of the site (the finer grid of the whole one would pass the table's
// limit), and finer by 10 x 10 of points too scattered to have cells.
// Target: well under a second for every reference the dialog accepts.
// Yardstick in the same run: one look-up of every point of the site by its
// grid numbers, the least a resampling does.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "GridSite.h"
#include "brasko/calc/GridResample.h"
#include "brasko/model/GridMeshTables.h"

namespace {

using namespace brasko;

// References: the site's corner, the lowest and the highest grid number a
// point may carry, and one a thousand steps off the site.
constexpr int32_t kReferences[][2] = {{0, 0}, {-32767, -32767}, {32766, 32766}, {-1000, 1253}};

// Resamples `p` around the reference of the benchmark's argument.
void Resample(benchmark::State& state, const Project& p, const GridResampleFactors& f) {
  const int32_t* ref = kReferences[state.range(0)];
  std::size_t points = 0;
  for (auto _ : state) {
    const TableArray<GridPointRecord> grid = ResampleGrid(p, f, ref[0], ref[1]);
    points = grid.size();
    benchmark::DoNotOptimize(grid.data());
  }
  state.counters["refI"] = ref[0];
  state.counters["refJ"] = ref[1];
  state.counters["points"] = double(points);
}

void BM_CoarserGrid(benchmark::State& state) {
  const auto p = bench_site::MakeGridSite();
  Resample(state, *p, GridResampleFactors{true, 2, 2});
}
BENCHMARK(BM_CoarserGrid)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_FinerGridOfAQuarter(benchmark::State& state) {
  const auto p = bench_site::MakeGridSite();
  for (int32_t k = 0; k < p->GridPointCount; ++k) {
    GridPointRecord& r = p->GridPointTable[std::size_t(k)];
    if (r.I > bench_site::kSide / 2 || r.J > bench_site::kSide / 2) r.Status = kDeletedGridPoint;
  }
  Resample(state, *p, GridResampleFactors{false, 2, 2});
}
BENCHMARK(BM_FinerGridOfAQuarter)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

// Finer by 10 x 10 on a site where only every third point of every third
// line is live: no point has a cell, so each gives itself only.
void BM_FinerGridOfScatteredPoints(benchmark::State& state) {
  const auto p = bench_site::MakeGridSite();
  for (int32_t k = 0; k < p->GridPointCount; ++k) {
    GridPointRecord& r = p->GridPointTable[std::size_t(k)];
    if (r.I % 3 != 0 || r.J % 3 != 0) r.Status = kDeletedGridPoint;
  }
  Resample(state, *p, GridResampleFactors{false, 10, 10});
}
BENCHMARK(BM_FinerGridOfScatteredPoints)->Arg(0)->Unit(benchmark::kMillisecond);

// Yardstick: every point of the site looked up by its numbers once.
void BM_LookUpEveryPoint(benchmark::State& state) {
  const auto p = bench_site::MakeGridSite();
  for (auto _ : state) {
    int64_t found = 0;
    GridPointRecord r;
    for (int32_t i = 0; i < bench_site::kSide; ++i)
      for (int32_t j = 0; j < bench_site::kSide; ++j) found += GetGridPoint(*p, i, j, r) >= 0;
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_LookUpEveryPoint)->Unit(benchmark::kMillisecond);

}  // namespace
