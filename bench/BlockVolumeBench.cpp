// Blocks and inner hauls over the meshes of a 253 x 253 grid (64,009
// points, every soil layer in use, formula 3, one rectangular section just
// inside the grid, as the mesh-volume benchmark builds it), with blocks of
// 10 x 10 meshes: the mesh-internal haul, the block totals and the
// block-internal haul, each alone and the three in a row, and the summary
// and conversion sheet read from the results.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/GridSite.h"
#include "brasko/calc/BlockVolume.h"
#include "brasko/calc/InnerHaul.h"
#include "brasko/calc/MeshVolume.h"
#include "brasko/calc/VolumeSummary.h"
#include "brasko/model/Project.h"

using namespace brasko;

namespace {

std::unique_ptr<Project> MakeSite() {
  auto p = bench_site::MakeGridSite();
  bench_site::AddBlockedSection(*p);
  CalcMeshVolumes(*p);
  return p;
}

// The site with its meshes computed once; each benchmark runs on it.
Project& Site() {
  static std::unique_ptr<Project> p = MakeSite();
  return *p;
}

void Counters(benchmark::State& state, const Project& p) {
  state.counters["meshes"] = double(p.MeshCount);
  state.counters["blocks"] = double(p.BlockCount);
  state.counters["mesh_hauls"] = double(p.MeshInnerHaulCount);
  state.counters["block_hauls"] = double(p.BlockInnerHaulCount);
}

// The three calculations in the order the menu runs them.
void BM_MeshHaulBlocksBlockHaul(benchmark::State& state) {
  Project& p = Site();
  for (auto _ : state) {
    benchmark::DoNotOptimize(CalcMeshInnerHaul(p));
    benchmark::DoNotOptimize(CalcBlockVolumes(p));
    benchmark::DoNotOptimize(CalcBlockInnerHaul(p));
  }
  Counters(state, p);
}

void BM_MeshInnerHaul(benchmark::State& state) {
  Project& p = Site();
  for (auto _ : state) benchmark::DoNotOptimize(CalcMeshInnerHaul(p));
  Counters(state, p);
}

void BM_BlockVolumes(benchmark::State& state) {
  Project& p = Site();
  CalcMeshInnerHaul(p);
  for (auto _ : state) benchmark::DoNotOptimize(CalcBlockVolumes(p));
  Counters(state, p);
}

void BM_BlockInnerHaul(benchmark::State& state) {
  Project& p = Site();
  CalcMeshInnerHaul(p);
  CalcBlockVolumes(p);
  for (auto _ : state) benchmark::DoNotOptimize(CalcBlockInnerHaul(p));
  Counters(state, p);
}

// What the summary dialog and the conversion-sheet report read afterwards.
void BM_SummaryAndDistanceSheet(benchmark::State& state) {
  Project& p = Site();
  CalcMeshInnerHaul(p);
  CalcBlockVolumes(p);
  CalcBlockInnerHaul(p);
  ClassTable& c = p.Classes.DistanceClasses;
  c.Count = 128;
  for (int i = 0; i < 128; ++i) c.From[i] = i * 0.1, c.To[i] = (i + 1) * 0.1, c.Weight[i] = 1;
  VolumeSummary summary;
  ConversionSheet sheet;
  for (auto _ : state) {
    benchmark::DoNotOptimize(BuildVolumeSummary(p, summary, kSummaryConverted));
    benchmark::DoNotOptimize(BuildConversionSheet(p, summary, 1, kClassDistance, sheet));
  }
  Counters(state, p);
}

}  // namespace

BENCHMARK(BM_MeshHaulBlocksBlockHaul)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshInnerHaul)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockVolumes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockInnerHaul)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryAndDistanceSheet)->Unit(benchmark::kMillisecond);
