// Mesh volumes over a 253 x 253 grid (64,009 points) with every soil layer in
// use, by the four-point average (formula 3): (a) one rectangular
// construction section, (b) a section whose boundary has 1,000 vertices,
// and (b) once more clipping every cell, to show what the shortcut for
// cells that no boundary edge comes near saves.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "bench/GridSite.h"
#include "brasko/calc/MeshVolume.h"
#include "brasko/model/Project.h"

using namespace brasko;
using bench_site::AddSection;
using bench_site::MakeGridSite;

namespace {

void Run(benchmark::State& state, Project& p, bool shortcut) {
  int32_t n = 0;
  std::vector<MeshRecord> records;
  for (auto _ : state) {
    if (shortcut) {
      n = CalcMeshVolumes(p);
    } else {
      n = ComputeMeshRecords(p, records, false);
    }
    benchmark::DoNotOptimize(n);
  }
  state.counters["meshes"] = double(n);
  // Meshes per second; its inverse is the cost of one cell.
  state.SetItemsProcessed(int64_t(n) * int64_t(state.iterations()));
}

// (a) A rectangle just inside the grid, its edges through the middle of cells.
void BM_RectangularSection(benchmark::State& state) {
  static std::unique_ptr<Project> p = [] {
    auto site = MakeGridSite();
    bench_site::AddRectangularSection(*site);
    return site;
  }();
  Run(state, *p, true);
}

std::vector<std::pair<double, double>> WavyRing(int n) {
  std::vector<std::pair<double, double>> ring;
  for (int k = 0; k < n; ++k) {
    const double a = -2.0 * M_PI * k / n;  // clockwise, as traced
    const double r = 1080.0 + 90.0 * std::sin(17 * a) + 45.0 * std::cos(41 * a);
    ring.push_back({std::round((1260.0 + r * std::cos(a)) * 1000) / 1000,
                    std::round((1260.0 + r * std::sin(a)) * 1000) / 1000});
  }
  return ring;
}

// (b) A winding boundary of 1,000 vertices around the middle of the grid.
std::unique_ptr<Project>& WavySite() {
  static std::unique_ptr<Project> p = [] {
    auto site = MakeGridSite();
    AddSection(*site, WavyRing(1000), 1260.0, 1260.0);
    return site;
  }();
  return p;
}

void BM_ThousandVertexSection(benchmark::State& state) { Run(state, *WavySite(), true); }
void BM_ThousandVertexSectionClippingEveryCell(benchmark::State& state) { Run(state, *WavySite(), false); }

}  // namespace

BENCHMARK(BM_RectangularSection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThousandVertexSection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThousandVertexSectionClippingEveryCell)->Unit(benchmark::kMillisecond)->Iterations(1);
