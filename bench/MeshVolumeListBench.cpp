// The mesh volume list of 253 x 253 meshes (64,009 records, every item in
// use): the rows and totals of one data file with every column on (the
// items, totals, area and X, Y, Z centroids), written in memory, as stored
// (ground before the haul) and derived item by item (in transit after the
// haul). Beside it the yardstick: copying as many bytes as the list holds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "brasko/calc/ConvertedTables.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/output/MeshVolumeList.h"

#include "CopyYardstick.h"

using namespace brasko;

namespace {

constexpr int kSide = 253;

std::unique_ptr<Project> MakeMeshes() {
  auto p = std::make_unique<Project>();
  DefaultConditions(*p);
  for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18}) p->SoilLayers.ItemUsed[k] = 1;
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j) {
      MeshRecord m;
      m.I = i;
      m.J = j;
      m.Area = 100;
      m.Xc = m.Xb = 10.0 * j + 5;
      m.Yc = m.Yb = 10.0 * i + 5;
      m.Zc = m.Zb = 50 + std::sin(i / 9.0);
      const double cut = 20 * (1 + std::sin((i + 2 * j) / 23.0)), fill = 20 * (1 + std::cos((2 * i + j) / 29.0));
      for (int k = 1; k <= 13; ++k) m.Volume[k] = std::round(cut / k * 100) / 100;
      for (int k = 16; k <= 18; ++k) m.Volume[k] = std::round(fill / (k - 15) * 100) / 100;
      RecomputeMeshTotals(m);
      AppendMesh(*p, m);
    }
  SortMeshIndex(*p);
  BuildConvertedMeshTables(*p);
  return p;
}

Project& Meshes() {
  static std::unique_ptr<Project> p = MakeMeshes();
  return *p;
}

MvPrintOptions EveryColumn(int32_t stage, int32_t basis) {
  MvPrintOptions o;
  o.itemOn.fill(true);
  o.areaOn = true;
  o.centroidPrint = kCentroidXYZ;
  o.haulStage = stage;
  o.volumeBasis = basis;
  return o;
}

std::size_t listBytes = 0;

void BM_MeshVolumeList(benchmark::State& state) {
  const Project& p = Meshes();
  const MvPrintOptions o = EveryColumn(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    kelvaro::PrintDataFile data;
    data.OpenInMemory();
    WriteMvPrintBody(p, o, 5, 0, data);
    data.Close();
    bytes = data.MemoryText().size();
    benchmark::DoNotOptimize(bytes);
  }
  listBytes = bytes;
  state.counters["meshes"] = double(p.MeshCount);
  state.counters["MB"] = double(bytes) / 1e6;
  state.SetItemsProcessed(int64_t(p.MeshCount) * int64_t(state.iterations()));
}

// Copying as many bytes as the list holds.
void BM_CopyListBytes(benchmark::State& state) {
  CopyBytesYardstick(state, listBytes ? listBytes : std::size_t(30) << 20);
}

}  // namespace

// (stage, basis): ground before the haul as stored; in transit after it.
BENCHMARK(BM_MeshVolumeList)->Args({kBeforeInnerHaul, kGroundBasis})->Args({kAfterInnerHaul, kInTransitBasis})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyListBytes)->Unit(benchmark::kMillisecond);
