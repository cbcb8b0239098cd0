// Mesh volumes over a 253 x 253 grid (64,009 points) with every soil layer in
// use, by the four-point average (formula 3): (a) one rectangular
// construction section, (b) a section whose boundary has 1,000 vertices,
// and (b) once more clipping every cell, to show what the shortcut for
// cells that no boundary edge comes near saves.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "brasko/calc/MeshVolume.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"

using namespace brasko;

namespace {

constexpr int kSide = 253;
constexpr double kWidth = 10.0;

std::unique_ptr<Project> MakeSite() {
  auto p = std::make_unique<Project>();
  DefaultConditions(*p);
  p->Design.MeshWidthI = kWidth;
  p->Design.MeshWidthJ = kWidth;
  p->Calc.VolumeFormula = 3;
  p->Calc.MeshCalcAllowed = 1;
  p->Calc.BlockCalcAllowed = 1;
  for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18}) p->SoilLayers.ItemUsed[k] = 1;
  for (int i = 0; i < kSide; ++i) {
    for (int j = 0; j < kSide; ++j) {
      GridPointRecord r;
      r.I = i;
      r.J = j;
      const double x = i * kWidth, y = j * kWidth;
      const double ground = 50.0 + 6.0 * std::sin(x / 170.0) * std::cos(y / 230.0) + 0.002 * x;
      r.Value[kPlanHeight] = 50.0 + 0.001 * y;
      r.Value[1] = ground;
      // Ten layer surfaces below the ground, some of them under the plan.
      for (int k = 2; k <= 11; ++k) r.Value[k] = ground - 0.6 * (k - 1) - 0.3 * std::sin((x + y) / 90.0 + k);
      r.Value[kTopsoil] = 0.2;
      r.Value[kStructure] = 0.05;
      r.Value[kTreadSettlement] = 0.1;
      r.Value[kConsolidation] = 0.05;
      PutGridPoint(*p, r);
    }
  }
  return p;
}

void AddSection(Project& p, const std::vector<std::pair<double, double>>& ring, double labelX, double labelY) {
  for (std::size_t k = 0; k < ring.size(); ++k) {
    p.SectionBoundaryPoints.Status[k] = int32_t(k) + 1;
    p.SectionBoundaryPoints.X[k] = ring[k].first;
    p.SectionBoundaryPoints.Y[k] = ring[k].second;
    p.SectionBoundaryLines.Status[k] = int32_t(k) + 1;
    p.SectionBoundaryLines.Start[k] = int32_t(k);
    p.SectionBoundaryLines.End[k] = int32_t((k + 1) % ring.size());
  }
  p.SectionTable[0] = {1, labelX, labelY};
  p.SectionCount = 1;
}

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
    auto site = MakeSite();
    const double lo = 5.0, hi = (kSide - 1) * kWidth - 5.0;
    AddSection(*site, {{lo, lo}, {lo, hi}, {hi, hi}, {hi, lo}}, 1260.0, 1260.0);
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
    auto site = MakeSite();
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
