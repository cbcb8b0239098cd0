// Blocks and inner hauls over the meshes of a 253 x 253 grid (64,009
// points, every soil layer in use, formula 3, one rectangular section just
// inside the grid, as the mesh-volume benchmark builds it), with blocks of
// 10 x 10 meshes: the mesh-internal haul, the block totals and the
// block-internal haul, each alone and the three in a row, and the summary
// and conversion sheet read from the results.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "brasko/calc/BlockVolume.h"
#include "brasko/calc/InnerHaul.h"
#include "brasko/calc/MeshVolume.h"
#include "brasko/calc/VolumeSummary.h"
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
  p->Design.BlockPitchI = 10;
  p->Design.BlockPitchJ = 10;
  p->Design.AutoExtendRange = 1;
  p->Calc.VolumeFormula = 3;
  p->Calc.MeshCalcAllowed = 1;
  p->Calc.BlockCalcAllowed = 1;
  p->Calc.MeshHaulOn = 1;
  p->Calc.BlockInnerHaulOn = 1;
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
      for (int k = 2; k <= 11; ++k) r.Value[k] = ground - 0.6 * (k - 1) - 0.3 * std::sin((x + y) / 90.0 + k);
      r.Value[kTopsoil] = 0.2;
      r.Value[kStructure] = 0.05;
      r.Value[kTreadSettlement] = 0.1;
      r.Value[kConsolidation] = 0.05;
      PutGridPoint(*p, r);
    }
  }
  const double lo = 5.0, hi = (kSide - 1) * kWidth - 5.0;
  const double ring[4][2] = {{lo, lo}, {lo, hi}, {hi, hi}, {hi, lo}};
  for (int k = 0; k < 4; ++k) {
    p->SectionBoundaryPoints.Status[k] = k + 1;
    p->SectionBoundaryPoints.X[k] = ring[k][0];
    p->SectionBoundaryPoints.Y[k] = ring[k][1];
    p->SectionBoundaryLines.Status[k] = k + 1;
    p->SectionBoundaryLines.Start[k] = k;
    p->SectionBoundaryLines.End[k] = (k + 1) % 4;
  }
  p->SectionTable[0] = {1, 1260.0, 1260.0};
  p->SectionCount = 1;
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
