// Mesh volumes over a 253 x 253 grid (64,009 points) by the four-point
// average (formula 3): with every soil layer in use (a) one rectangular
// construction section, (b) a section whose boundary has 1,000 vertices,
// and (b) once more clipping every cell, to show what the shortcut for
// cells that no boundary edge comes near saves; (c) with plan and ground
// only, one section around the whole grid.
//
// Every case prints its yardstick beside its figure: "plain_loop_ms", a
// plain four-point loop over the same 63,504 cells (cut and fill of plan
// against ground, no rounding, no clipping, no records), timed in the same
// run (the best of seven), and "x_plain_loop", the case's time per run as a
// multiple of it. Both are CPU times of the thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ThreadCost.h"
#include "bench/GridSite.h"
#include "brasko/calc/MeshVolume.h"
#include "brasko/model/Project.h"

using namespace brasko;
using bench_site::AddSection;
using bench_site::MakeGridSite;

namespace {

// The yardstick: the four-point average of plan against ground over every
// cell of the grid, read from plain arrays. The best of a few runs, in ms.
double PlainFourPointLoopMs(const Project& p) {
  const int n = bench_site::kSide;
  std::vector<double> plan(std::size_t(n) * n), ground(std::size_t(n) * n);
  for (int32_t s = 0; s < p.GridPointCount; ++s) {
    const GridPointRecord& g = p.GridPointTable[std::size_t(s)];
    plan[std::size_t(g.I) * n + g.J] = g.Value[kPlanHeight];
    ground[std::size_t(g.I) * n + g.J] = g.Value[1];
  }
  const double A = bench_site::kWidth * bench_site::kWidth;
  double best = 1e300;
  for (int run = 0; run < 7; ++run) {
    const double t0 = ThreadCpuMs();
    double cut = 0, fill = 0;
    for (int i = 0; i + 1 < n; ++i) {
      for (int j = 0; j + 1 < n; ++j) {
        const std::size_t k[4] = {std::size_t(i) * n + j, std::size_t(i) * n + j + 1, std::size_t(i + 1) * n + j,
                                  std::size_t(i + 1) * n + j + 1};
        double S = 0, Sp = 0, Sn = 0;
        for (std::size_t c : k) {
          const double h = ground[c] - plan[c];
          S += std::fabs(h);
          if (h > 0) {
            Sp += h;
          } else {
            Sn -= h;
          }
        }
        if (S > 0) {
          cut += Sp * A * Sp / S * 0.25;
          fill += Sn * A * Sn / S * 0.25;
        }
      }
    }
    benchmark::DoNotOptimize(cut);
    benchmark::DoNotOptimize(fill);
    best = std::min(best, ThreadCpuMs() - t0);
  }
  return best;
}

// What a case times: the whole command (computing, storing, the converted
// tables), or the computation of the records alone, with or without the
// clipping shortcut.
enum class Timed { kCommand, kRecords, kRecordsClippingEveryCell };

// The first run of a case on its project grows the tables to the meshes' number (fresh
// memory, page faults), once a session: it is timed apart, as
// "first_run_ms", so that one slow first run cannot stand for the runs
// after it (the benchmark library stops at one iteration that takes long).
void Run(benchmark::State& state, Project& p, Timed timed) {
  const double yardstick = PlainFourPointLoopMs(p);
  int32_t n = 0;
  TableArray<MeshRecord> records;
  const auto once = [&] {
    if (timed == Timed::kCommand) {
      n = CalcMeshVolumes(p);
    } else {
      n = ComputeMeshRecords(p, records, timed == Timed::kRecords);
    }
    benchmark::DoNotOptimize(n);
  };
  static std::map<std::pair<const Project*, Timed>, double> firstRunMs;
  const auto key = std::make_pair(&p, timed);
  if (firstRunMs.count(key) == 0) {
    const double t0 = ThreadCpuMs();
    once();
    firstRunMs[key] = ThreadCpuMs() - t0;
  }
  double elapsed = 0;
  for (auto _ : state) {
    const double t0 = ThreadCpuMs();
    once();
    elapsed += ThreadCpuMs() - t0;
  }
  state.counters["first_run_ms"] = firstRunMs[key];
  state.counters["plain_loop_ms"] = yardstick;
  state.counters["x_plain_loop"] = elapsed / double(state.iterations()) / yardstick;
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
  Run(state, *p, Timed::kCommand);
}

std::vector<std::pair<double, double>> WavyRing(int n) {
  std::vector<std::pair<double, double>> ring;
  for (int k = 0; k < n; ++k) {
    const double a = -2.0 * M_PI * k / n;  // clockwise, as traced
    const double r = 1080.0 + 90.0 * std::sin(17 * a) + 45.0 * std::cos(41 * a);
    ring.push_back(
        {std::round((1260.0 + r * std::cos(a)) * 1000) / 1000, std::round((1260.0 + r * std::sin(a)) * 1000) / 1000});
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

void BM_ThousandVertexSection(benchmark::State& state) { Run(state, *WavySite(), Timed::kCommand); }
void BM_ThousandVertexSectionClippingEveryCell(benchmark::State& state) {
  Run(state, *WavySite(), Timed::kRecordsClippingEveryCell);
}

// (c) Plan and ground only (no layer, no thickness in use), one section
// around the whole grid: every cell is computed, none clipped. Arg 0 times
// the computation of the records (the work the plain loop stands for),
// arg 1 the whole command.
void BM_PlanAndGroundWholeGridSection(benchmark::State& state) {
  static std::unique_ptr<Project> p = [] {
    auto site = MakeGridSite();
    for (int k = 2; k < kSoilItemSlots; ++k) site->SoilLayers.ItemUsed[k] = 0;
    const double lo = -5.0, hi = (bench_site::kSide - 1) * bench_site::kWidth + 5.0;
    AddSection(*site, {{lo, lo}, {lo, hi}, {hi, hi}, {hi, lo}}, 1260.0, 1260.0);
    return site;
  }();
  Run(state, *p, state.range(0) == 0 ? Timed::kRecords : Timed::kCommand);
  state.SetLabel(state.range(0) == 0 ? "records" : "command");
}

// The first mesh run on a project beside the steady run: every iteration
// builds a new project (untimed), then times its first CalcMeshVolumes,
// which sizes the mesh tables from nothing, and a second one on the same
// project (the steady run). "first_ms" and "steady_ms" are the means per
// run, "x_steady" the first run as a multiple of the steady one;
// "session_first_ms" is the first run of the first project, in a process
// whose memory has not held such tables before.
void BM_FirstRunOnFreshProject(benchmark::State& state) {
  double first = 0, steady = 0, sessionFirst = -1;
  int32_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto p = MakeGridSite();
    bench_site::AddRectangularSection(*p);
    state.ResumeTiming();
    double t0 = ThreadCpuMs();
    n = CalcMeshVolumes(*p);
    const double once = ThreadCpuMs() - t0;
    first += once;
    if (sessionFirst < 0) sessionFirst = once;
    t0 = ThreadCpuMs();
    benchmark::DoNotOptimize(CalcMeshVolumes(*p));
    steady += ThreadCpuMs() - t0;
    state.PauseTiming();
    p.reset();
    state.ResumeTiming();
  }
  const double runs = double(state.iterations());
  state.counters["first_ms"] = first / runs;
  state.counters["steady_ms"] = steady / runs;
  state.counters["x_steady"] = first / steady;
  state.counters["session_first_ms"] = sessionFirst;
  state.counters["meshes"] = double(n);
}

}  // namespace

BENCHMARK(BM_FirstRunOnFreshProject)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_PlanAndGroundWholeGridSection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RectangularSection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThousandVertexSection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThousandVertexSectionClippingEveryCell)->Unit(benchmark::kMillisecond)->Iterations(1);
