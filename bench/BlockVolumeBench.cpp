// Blocks and inner hauls over the meshes of a 253 x 253 grid (64,009
// points, every soil layer in use, formula 3, one rectangular section just
// inside the grid, as the mesh-volume benchmark builds it), with blocks of
// 10 x 10 meshes: the mesh-internal haul, the block totals and the
// block-internal haul, each alone and the three in a row, the two inner
// hauls over values near the project file's limit, the manual haul
// calculation, a manual haul entered and deleted and 強制変更 over 100 manual
// hauls, and the summary and conversion sheet read from the results.
//
// The calculations alone print the first run of the session apart:
// "first_run_ms" (and "first_run_faults"), the first run on a copy of the
// site before any other calculation of the program ran, and "x_first_run",
// a later run's time as a multiple of it (a run after the first finds its
// tables grown and should cost well under the first). Every case prints its
// yardstick beside its figure: "copy_ms", copying the records of the table
// the run goes through (the meshes, or the blocks for the block-internal
// haul), the best of five, and "x_copy", the run's time as a multiple of
// it; "faults", the page faults of a run. Times are CPU times of the thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "ThreadCost.h"
#include "bench/GridSite.h"
#include "brasko/app/ManualHaulEntry.h"
#include "brasko/calc/BlockVolume.h"
#include "brasko/calc/ForcedChange.h"
#include "brasko/calc/InnerHaul.h"
#include "brasko/calc/ManualHaul.h"
#include "brasko/calc/ManualHaulGroups.h"
#include "brasko/calc/MeshVolume.h"
#include "brasko/calc/VolumeSummary.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"

using namespace brasko;

namespace {

std::unique_ptr<Project> MakeSite() {
  auto p = bench_site::MakeGridSite();
  bench_site::AddBlockedSection(*p);
  CalcMeshVolumes(*p);
  return p;
}

// The three calculations in the order the menu runs them.
enum Step { kMeshHaul, kBlockTotals, kBlockHaul, kSteps };
void RunStep(Project& p, int step) {
  if (step == kMeshHaul) benchmark::DoNotOptimize(CalcMeshInnerHaul(p));
  if (step == kBlockTotals) benchmark::DoNotOptimize(CalcBlockVolumes(p));
  if (step == kBlockHaul) benchmark::DoNotOptimize(CalcBlockInnerHaul(p));
}

// What a step cost the thread.
struct Cost {
  double ms = 0;
  long faults = 0;
};

// The site with its meshes computed once, on which each benchmark runs, and
// the first run of each step in this session: the three in a row on a copy
// of the site, before any other calculation here ran (so on fresh memory,
// as a user's first calculation after the meshes).
struct Sites {
  std::unique_ptr<Project> site;
  Cost first[kSteps];
};
const Sites& TheSites() {
  static const Sites sites = [] {
    Sites s;
    s.site = MakeSite();
    auto fresh = std::make_unique<Project>(*s.site);
    for (int step = 0; step < kSteps; ++step) {
      const long f0 = ThreadPageFaults();
      const double t0 = ThreadCpuMs();
      RunStep(*fresh, step);
      s.first[step] = {ThreadCpuMs() - t0, ThreadPageFaults() - f0};
    }
    return s;
  }();
  return sites;
}
Project& Site() { return *TheSites().site; }

void Counters(benchmark::State& state, const Project& p) {
  state.counters["meshes"] = double(p.MeshCount);
  state.counters["blocks"] = double(p.BlockCount);
  state.counters["mesh_hauls"] = double(p.MeshInnerHaulCount);
  state.counters["block_hauls"] = double(p.BlockInnerHaulCount);
}

// The yardstick: copying `records` records of `Rec`, the best of five, in ms.
template <class Rec>
double CopyRecordsMs(int32_t records) {
  const std::vector<Rec> from(std::size_t(std::max(records, 1)));
  std::vector<Rec> to(from.size());
  double best = 1e300;
  for (int run = 0; run < 5; ++run) {
    const double t0 = ThreadCpuMs();
    std::memcpy(static_cast<void*>(to.data()), from.data(), from.size() * sizeof(Rec));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    best = std::min(best, ThreadCpuMs() - t0);
  }
  return best;
}

// Times `run` on `p` at every iteration against the yardstick `copyMs`;
// the mean time of a run, in ms.
double Timed(benchmark::State& state, Project& p, double copyMs, const std::function<void(Project&)>& run) {
  double elapsed = 0;
  long faults = 0;
  for (auto _ : state) {
    const long f0 = ThreadPageFaults();
    const double t0 = ThreadCpuMs();
    run(p);
    const double ms = ThreadCpuMs() - t0;
    faults += ThreadPageFaults() - f0;
    elapsed += ms;
    state.SetIterationTime(ms * 1e-3);
  }
  const double mean = elapsed / double(state.iterations());
  state.counters["copy_ms"] = copyMs;
  state.counters["x_copy"] = mean / copyMs;
  state.counters["faults"] = double(faults) / double(state.iterations());
  return mean;
}

// The runs of `step` after its first on the site, beside the first run of
// the session.
void LaterRuns(benchmark::State& state, int step, double copyMs) {
  Project& p = Site();
  RunStep(p, step);
  const double later = Timed(state, p, copyMs, [step](Project& q) { RunStep(q, step); });
  const Cost& first = TheSites().first[step];
  state.counters["first_run_ms"] = first.ms;
  state.counters["first_run_faults"] = double(first.faults);
  state.counters["x_first_run"] = later / first.ms;
  Counters(state, p);
}

double CopyMeshesMs() { return CopyRecordsMs<MeshRecord>(Site().MeshCount); }

void BM_MeshHaulBlocksBlockHaul(benchmark::State& state) {
  Project& p = Site();
  Timed(state, p, CopyMeshesMs(), [](Project& q) {
    for (int step = 0; step < kSteps; ++step) RunStep(q, step);
  });
  Counters(state, p);
}

void BM_MeshInnerHaul(benchmark::State& state) { LaterRuns(state, kMeshHaul, CopyMeshesMs()); }

void BM_BlockVolumes(benchmark::State& state) {
  RunStep(Site(), kMeshHaul);
  LaterRuns(state, kBlockTotals, CopyMeshesMs());
}

void BM_BlockInnerHaul(benchmark::State& state) {
  RunStep(Site(), kMeshHaul);
  RunStep(Site(), kBlockTotals);
  LaterRuns(state, kBlockHaul, CopyRecordsMs<BlockRecord>(Site().BlockCount));
}

// The inner hauls over values a project file may hold but no site derives:
// every mesh (or block) of the site with an area of 1e60, below the file's
// limit of 1e100. No record is settled by the bound on its values, so each
// is looked at value by value before the run is stored: the worst case of
// the check that the file can hold the run. Registered before the cases
// that add manual hauls to the site.
void NearTheFileLimit(benchmark::State& state, int step, double copyMs) {
  Project& site = Site();
  if (step == kBlockHaul) {
    RunStep(site, kMeshHaul);
    RunStep(site, kBlockTotals);
  }
  auto p = std::make_unique<Project>(site);
  if (step == kMeshHaul)
    for (int32_t s = 0; s < p->MeshCount; ++s) p->MeshConvertedTable[std::size_t(s)].Area = 1e60;
  else
    for (int32_t s = 0; s < p->BlockCount; ++s) p->BlockConvertedTable[std::size_t(s)].Area = 1e60;
  RunStep(*p, step);
  Timed(state, *p, copyMs, [step](Project& q) { RunStep(q, step); });
  Counters(state, *p);
}

void BM_MeshInnerHaulNearTheFileLimit(benchmark::State& state) { NearTheFileLimit(state, kMeshHaul, CopyMeshesMs()); }

void BM_BlockInnerHaulNearTheFileLimit(benchmark::State& state) {
  NearTheFileLimit(state, kBlockHaul, CopyRecordsMs<BlockRecord>(Site().BlockCount));
}

// A manual haul of 10 m³ of 土砂 from block `source`'s cut centroid to block
// `sink`'s fill centroid, as the pick and the entry dialog leave it.
ManualHaulRecord HaulBetween(const Project& p, int32_t source, int32_t sink, int32_t group, int32_t order) {
  const BlockRecord& from = p.BlockRemainingTable[std::size_t(source)];
  const BlockRecord& to = p.BlockRemainingTable[std::size_t(sink)];
  ManualHaulRecord h;
  h.SourceKind = h.SinkKind = 0;
  h.SourceIndex = source;
  h.SinkIndex = sink;
  h.Section = from.Section;
  h.Group = group;
  h.Order = order;
  h.SourceX = from.Xc, h.SourceY = from.Yc, h.SourceZ = from.Zc;
  h.SinkX = to.Xb, h.SinkY = to.Yb, h.SinkZ = to.Zb;
  h.Distance = std::hypot(to.Xb - from.Xc, to.Yb - from.Yc);
  h.ItemVolume[kSand] = h.ItemVolume[kCutTotal] = 10;
  h.ItemVolume[kFill] = h.ItemVolume[kFillTotal] = 10;
  h.Volume = 10;
  return h;
}

// The site after the three steps with a manual haul from each of the first
// 100 blocks with cut to the next block with fill, 10 m³ of 土砂 each, taken
// out of the remaining blocks.
Project& SiteWithManualHauls() {
  Project& p = Site();
  for (int step = 0; step < kSteps; ++step) RunStep(p, step);
  p.Calc.ManualHaulOn = 1;
  p.ManualHaulCount = 0;
  int32_t sink = 0;
  for (int32_t source = 0; source < p.BlockCount && p.ManualHaulCount < 100; ++source) {
    const BlockRecord& from = p.BlockRemainingTable[std::size_t(source)];
    if (!(from.CutTotal > 10)) continue;
    while (sink < p.BlockCount && !(p.BlockRemainingTable[std::size_t(sink)].FillTotal > 10)) ++sink;
    if (sink >= p.BlockCount) break;
    PutManualHaul(p, -1, HaulBetween(p, source, sink, 1, p.ManualHaulCount + 1));
    sink = (sink + 1) % p.BlockCount;
  }
  CalcManualHaul(p);
  return p;
}

// 手動運土計算 over those hauls: the records are checked, trimmed and taken
// out of the remaining blocks.
void BM_ManualHaul(benchmark::State& state) {
  Project& p = SiteWithManualHauls();
  Timed(state, p, CopyRecordsMs<BlockRecord>(p.BlockCount), [](Project& q) { CalcManualHaul(q); });
  state.counters["manual_hauls"] = double(p.ManualHaulCount);
  Counters(state, p);
}

// One more haul entered by hand beside those (the pick's record between the
// last block with cut and the first block with fill, the dialog's OK with
// the volume it proposes), then deleted by the pick: what a user's click
// and OK cost, each checked against what the project file can hold.
void BM_ManualHaulEnteredAndDeleted(benchmark::State& state) {
  Project& p = SiteWithManualHauls();
  int32_t source = p.BlockCount - 1, sink = 0;
  while (source > 0 && !(p.BlockRemainingTable[std::size_t(source)].CutTotal > 10)) --source;
  while (sink < p.BlockCount - 1 && !(p.BlockRemainingTable[std::size_t(sink)].FillTotal > 10)) ++sink;
  const ManualHaulRecord h = HaulBetween(p, source, sink, 2, 1);
  int accepted = 0;
  Timed(state, p, CopyRecordsMs<BlockRecord>(p.BlockCount), [&](Project& q) {
    const int32_t k = PutManualHaul(q, -1, h);
    ManualHaulEntry e;
    BeginManualHaulEntry(q, k, 0, e);
    accepted += FinishManualHaulEntry(q, e) == 1;
    CloseManualHaulEntry(q, e);
    DeleteManualHaulAt(q, k);
  });
  state.counters["accepted"] = double(accepted) / double(state.iterations());
  state.counters["manual_hauls"] = double(p.ManualHaulCount);
  Counters(state, p);
}

// 強制変更 with the totals the dialog shows, over every block of the site
// with the manual hauls taken out again.
void BM_ForcedChange(benchmark::State& state) {
  Project& p = SiteWithManualHauls();
  int refused = 0;
  Timed(state, p, CopyRecordsMs<BlockRecord>(p.BlockCount), [&](Project& q) {
    const CutFillTotals now = ForcedChangeCurrent(q, q.ViewState.DisplaySection);
    ForcedChangeField field = ForcedChangeField::None;
    refused += ForcedChangeOk(q, FormatForcedTotal(q, now.Cut), FormatForcedTotal(q, now.Fill), &field) != 0;
  });
  state.counters["refused"] = double(refused) / double(state.iterations());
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

BENCHMARK(BM_MeshHaulBlocksBlockHaul)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_MeshInnerHaul)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BlockVolumes)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BlockInnerHaul)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_MeshInnerHaulNearTheFileLimit)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BlockInnerHaulNearTheFileLimit)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ManualHaul)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ManualHaulEnteredAndDeleted)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ForcedChange)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SummaryAndDistanceSheet)->Unit(benchmark::kMillisecond);
