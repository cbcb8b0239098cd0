// Importing a full grid-point CSV: 64,200 points in random order, as a
// spreadsheet sorted by another column would list them, into an empty
// project (replace) and into a project that already holds every point (add).
//
// Each case prints its yardstick beside its figure: "plain_parse_ms", a
// plain parse of the same bytes (the file read whole, split at commas and
// every field through strtod), timed in the same run (the best of five),
// and "x_plain_parse", the import's time as a multiple of it; "faults", the
// page faults of one import. Times are CPU times of the thread, the
// project's making and freeing left out.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "ThreadCost.h"
#include "brasko/io/CsvGrid.h"
#include "brasko/model/DefaultConditions.h"
#include "brasko/model/Project.h"
#include "platform/core/Format.h"

namespace {

constexpr int kRows = 214;
constexpr int kColumns = 300;  // 214 x 300 = 64,200 points

std::string WriteRandomOrderGrid() {
  std::vector<int> order(kRows * kColumns);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(11));
  const std::string path = "/tmp/kelvaro_bench_grid_" + std::to_string(::getpid()) + ".csv";
  std::ofstream out(path, std::ios::binary);
  out << "\"格子点標高リスト\"\r\n\"Ｉ\",\"Ｊ\"\r\n";
  for (int k : order) {
    const int I = k / kColumns + 1, J = k % kColumns + 1;
    out << platform::Format("%d,%d,%.3f,%.3f", I, J, 100 + I * 0.01 + J * 0.001, 99 - J * 0.002);
    for (int v = 0; v < 14; ++v) out << ",0.000";
    out << "\r\n";
  }
  return path;
}

// The yardstick: the file read whole, split at commas and line ends, and
// every field through strtod; the sum of the fields. A function of its own,
// so that an instruction count can name it.
[[gnu::noinline]] double PlainParse(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string bytes(std::size_t(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), std::streamsize(bytes.size()));
  double sum = 0;
  const char* p = bytes.c_str();
  const char* const end = p + bytes.size();
  while (p < end) {
    char* next = nullptr;
    sum += std::strtod(p, &next);
    p = next;
    while (p < end && *p != ',' && *p != '\n') ++p;
    ++p;
  }
  return sum;
}

// The yardstick's time: the best of five, in ms.
double PlainParseMs(const std::string& path) {
  double best = 1e300;
  for (int run = 0; run < 5; ++run) {
    const double t0 = ThreadCpuMs();
    benchmark::DoNotOptimize(PlainParse(path));
    best = std::min(best, ThreadCpuMs() - t0);
  }
  return best;
}

// Imports the file into a project `fresh` makes for every run.
void Import(benchmark::State& state, int32_t method, const std::function<std::unique_ptr<brasko::Project>()>& fresh,
            const std::string& path) {
  const double yardstick = PlainParseMs(path);
  double elapsed = 0;
  long faults = 0;
  for (auto _ : state) {
    auto p = fresh();
    const long f0 = ThreadPageFaults();
    const double t0 = ThreadCpuMs();
    const int32_t n = brasko::ReadGridCsv(*p, path, method, brasko::kCsvLaterWins);
    const double ms = ThreadCpuMs() - t0;
    faults += ThreadPageFaults() - f0;
    elapsed += ms;
    state.SetIterationTime(ms * 1e-3);
    if (n != kRows * kColumns) state.SkipWithError("not every point was read");
    benchmark::DoNotOptimize(p->GridPointCount);
  }
  const double runs = double(state.iterations());
  state.counters["plain_parse_ms"] = yardstick;
  state.counters["x_plain_parse"] = elapsed / runs / yardstick;
  state.counters["faults"] = double(faults) / runs;
}

void BM_ReadGridCsvReplace(benchmark::State& state) {
  const std::string path = WriteRandomOrderGrid();
  Import(
      state, brasko::kCsvReplace,
      [] {
        auto p = std::make_unique<brasko::Project>();
        brasko::DefaultConditions(*p);
        return p;
      },
      path);
  std::remove(path.c_str());
}
BENCHMARK(BM_ReadGridCsvReplace)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ReadGridCsvAddOverFullTable(benchmark::State& state) {
  const std::string path = WriteRandomOrderGrid();
  auto base = std::make_unique<brasko::Project>();
  brasko::DefaultConditions(*base);
  brasko::ReadGridCsv(*base, path, brasko::kCsvReplace, brasko::kCsvLaterWins);
  Import(
      state, brasko::kCsvAdd, [&] { return std::make_unique<brasko::Project>(*base); }, path);
  std::remove(path.c_str());
}
BENCHMARK(BM_ReadGridCsvAddOverFullTable)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
