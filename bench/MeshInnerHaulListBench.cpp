// The mesh-internal haul list of 64,200 haul records over 128 distance
// classes of 10 m, every column on (the items, totals, X, Y, Z centroids,
// distance, gradient, work) and the per-item averages, written in memory on
// the converted basis (as stored) and the in-transit basis (derived item by
// item); beside it the same list unclassified, and the yardstick: copying
// as many bytes as the largest of these lists holds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "brasko/calc/VolumeSummary.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/Project.h"
#include "brasko/model/VolumeBasis.h"
#include "brasko/output/MeshInnerHaulList.h"
#include "brasko/output/VolumeList.h"

#include "CopyYardstick.h"

using namespace brasko;

namespace {

constexpr int kRecords = 64200;
constexpr int kClasses = 128;

std::unique_ptr<Project> MakeHauls() {
  auto p = std::make_unique<Project>();
  DefaultConditions(*p);
  for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18}) p->SoilLayers.ItemUsed[k] = 1;
  p->MeshInnerHaulTable.resize(kRecords);
  for (int n = 0; n < kRecords; ++n) {
    MeshInnerHaulRecord& r = p->MeshInnerHaulTable[static_cast<std::size_t>(n)];
    r.I = n / 250;
    r.J = n % 250;
    r.Xc = 10.0 * r.J + 3;
    r.Yc = 10.0 * r.I + 4;
    r.Zc = 50 + std::sin(n / 97.0);
    r.Xb = r.Xc + 4;
    r.Yb = r.Yc + 2;
    r.Zb = r.Zc - 1;
    r.Distance = std::round(640.0 * (1 + std::sin(n / 31.0)) * 10) / 10;  // 0 .. 1280 m
    r.Slope = std::round(20.0 * std::cos(n / 17.0) * 100) / 100;
    const double cut = 20 * (1 + std::sin(n / 23.0)) + 0.01, fill = 15 * (1 + std::cos(n / 29.0)) + 0.01;
    for (int k = 1; k <= 13; ++k) r.ItemVolume[k] = std::round(cut / k * 100) / 100;
    for (int k = 16; k <= 18; ++k) r.ItemVolume[k] = std::round(fill / (k - 15) * 100) / 100;
    for (int k = 1; k <= 14; ++k) r.ItemVolume[15] += r.ItemVolume[k];
    for (int k = 16; k <= 18; ++k) r.ItemVolume[19] += r.ItemVolume[k];
  }
  p->MeshInnerHaulCount = kRecords;
  ClassTable& t = p->Classes.DistanceClasses;
  t.Count = kClasses;
  for (int k = 0; k < kClasses; ++k) {
    t.From[k] = 10.0 * k;
    t.To[k] = 10.0 * (k + 1);
  }
  return p;
}

Project& Hauls() {
  static std::unique_ptr<Project> p = MakeHauls();
  return *p;
}

std::size_t listBytes = 0;

void BM_MeshInnerHaulList(benchmark::State& state) {
  const Project& p = Hauls();
  MtPrintOptions o;
  o.itemOn.fill(true);
  o.centroidPrint = kCentroidXYZ;
  o.averageDistanceMode = kAveragePerItem;
  o.volumeBasis = static_cast<int32_t>(state.range(0));
  o.classMode = static_cast<int32_t>(state.range(1));
  std::size_t bytes = 0;
  for (auto _ : state) {
    kelvaro::PrintDataFile data;
    data.OpenInMemory();
    WriteMtPrintBody(p, o, 5, 0, data);
    data.Close();
    bytes = data.MemoryText().size();
    benchmark::DoNotOptimize(bytes);
  }
  listBytes = std::max(listBytes, bytes);
  state.counters["MB"] = double(bytes) / 1e6;
  state.counters["records"] = double(kRecords);
  state.SetItemsProcessed(int64_t(kRecords) * int64_t(state.iterations()));
}

// Copying as many bytes as the largest list holds.
void BM_CopyListBytes(benchmark::State& state) {
  CopyBytesYardstick(state, listBytes ? listBytes : std::size_t(30) << 20);
}

}  // namespace

// (basis, class mode).
BENCHMARK(BM_MeshInnerHaulList)
    ->Args({kConvertedBasis, kClassDistance})
    ->Args({kInTransitBasis, kClassDistance})
    ->Args({kConvertedBasis, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyListBytes)->Unit(benchmark::kMillisecond);
