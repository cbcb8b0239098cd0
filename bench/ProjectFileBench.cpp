// Saving and loading a full project (64,200 grid points, 64,200 meshes,
// 4,000 blocks), against copying a file of the same size. Save and load
// print their yardstick beside their figure: "copy_ms", a copy of the
// file timed in the same run (the best of five), and "x_copy", the case's
// time per run as a multiple of it (wall-clock times: a load waits on the
// disk as a copy does).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "brasko/model/ValueLimits.h"
#include "brasko/model/DefaultConditions.h"
#include "common/FileLocations.h"
#include "brasko/model/GridMeshTables.h"
#include "brasko/app/FileCommands.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/Project.h"
#include "brasko/model/Tables.h"

namespace {

using namespace brasko;
using Clock = std::chrono::steady_clock;

// A folder of its own for the files, removed when the program ends.
struct BenchFolder {
  BenchFolder() {
    dir = std::filesystem::temp_directory_path() / ("kelvaro_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

std::string Folder() {
  static const BenchFolder folder;
  return folder.dir.string() + "/";
}

const Project& FullProject() {
  static const std::unique_ptr<Project> project = [] {
    auto p = std::make_unique<Project>();
    DefaultConditions(*p);
    for (int32_t k = 0; k < kMaxIndexedRecords; ++k) {  // in key order: appends
      GridPointRecord g;
      g.I = k / 300;
      g.J = k % 300;
      for (int v = 0; v < 14; ++v) g.Value[v] = 100.0 + 0.01 * k + v;
      PutGridPoint(*p, g);
    }
    for (int32_t k = 0; k < kMaxIndexedRecords; ++k) {
      MeshRecord m;
      m.I = k / 300;
      m.J = k % 300;
      m.CutTotal = m.Volume[15] = 0.5 * k;
      m.Area = 100.0;
      AppendMesh(*p, m);
      p->MeshConvertedTable[static_cast<std::size_t>(k)] = m;
      p->MeshAfterHaulTable[static_cast<std::size_t>(k)] = m;
    }
    SortMeshIndex(*p);
    for (int32_t k = 0; k < 4000; ++k) {
      BlockRecord b;
      b.BlockNumber = k + 1;
      b.FillTotal = k;
      PutBlock(*p, -1, b);
    }
    SetBlockCapacity(*p, p->BlockCapacity);
    return p;
  }();
  return *project;
}

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// The yardstick: copying the file at `path` (what cp does), the best of a
// few runs, in ms.
double CopyMs(const std::string& path) {
  double best = 1e300;
  for (int run = 0; run < 5; ++run) {
    const auto t0 = Clock::now();
    std::filesystem::copy_file(path, Folder() + "yardstick.pdw", std::filesystem::copy_options::overwrite_existing);
    best = std::min(best, Ms(t0));
  }
  return best;
}

// Prints the yardstick and the case's time per run as a multiple of it.
void ReportAgainstCopy(benchmark::State& state, double caseMs, double copyMs) {
  state.counters["copy_ms"] = copyMs;
  state.counters["x_copy"] = caseMs / double(state.iterations()) / copyMs;
}

void BM_SaveFullProject(benchmark::State& state) {
  Project p = FullProject();
  const std::string path = Folder() + "save.pdw";
  WriteDataFile(p, path);
  const double copy = CopyMs(path);
  double elapsed = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (WriteDataFile(p, path) != 0) state.SkipWithError("write failed");
    elapsed += Ms(t0);
  }
  ReportAgainstCopy(state, elapsed, copy);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_SaveFullProject)->Unit(benchmark::kMillisecond);

void BM_LoadFullProject(benchmark::State& state) {
  Project source = FullProject();
  const std::string path = Folder() + "load.pdw";
  WriteDataFile(source, path);
  kelvaro::FileLocations loc;
  loc.StartFolder = Folder();
  Project p;
  const double copy = CopyMs(path);
  double elapsed = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (LoadDataFile(p, loc, path, 0).code != 0) state.SkipWithError("read failed");
    elapsed += Ms(t0);
  }
  ReportAgainstCopy(state, elapsed, copy);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
}
// Loads after a second of loads: the memory of the projects they replaced
// is back with the allocator and is used again, as from the second open of
// a session on.
BENCHMARK(BM_LoadFullProject)->MinWarmUpTime(1.0)->Unit(benchmark::kMillisecond);

// The checks a load runs on the project it read (values, keys held twice)
// and a save runs before it writes (those and the slot numbers): a part of
// the load and the save above, to be held against them: it should stay a
// few percent of either.
void BM_CheckProjectValues(benchmark::State& state) {
  const Project& p = FullProject();
  for (auto _ : state) {
    if (!FindUnusableProjectValue(p).empty()) state.SkipWithError("unusable value");
  }
}
BENCHMARK(BM_CheckProjectValues)->Unit(benchmark::kMillisecond);

void BM_CheckProjectFile(benchmark::State& state) {
  const Project& p = FullProject();
  for (auto _ : state) {
    if (!FindProjectFileProblem(p).empty()) state.SkipWithError("the file would be refused");
  }
}
BENCHMARK(BM_CheckProjectFile)->Unit(benchmark::kMillisecond);

// The yardstick: copying the same file (what cp does).
void BM_CopyProjectFile(benchmark::State& state) {
  Project source = FullProject();
  const std::string path = Folder() + "copy.pdw";
  WriteDataFile(source, path);
  for (auto _ : state) {
    std::filesystem::copy_file(path, Folder() + "copy2.pdw", std::filesystem::copy_options::overwrite_existing);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_CopyProjectFile)->Unit(benchmark::kMillisecond);

// The first open of a session: every large block the load allocates is
// fresh address space, which the system backs page by page (large blocks
// are mapped anew for each allocation and returned when freed). Registered
// last, since it changes how the allocator serves the rest of the program.
void BM_LoadFullProjectFreshMemory(benchmark::State& state) {
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  BM_LoadFullProject(state);
}
BENCHMARK(BM_LoadFullProjectFreshMemory)->Unit(benchmark::kMillisecond);

}  // namespace
