// The yardstick of a CSV import: a plain parse of the same bytes, timed in
// the same run. Each case prints it beside its figure: "plain_parse_ms", the
// plain parse, and "x_plain_parse", the import's time as a multiple of it
// (medians over the runs, each import paired with a parse run just before
// it); "faults", the page faults of one import. Times are CPU times of the
// thread, the making and freeing of the project left out.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "TempFiles.h"
#include "ThreadCost.h"

// The file read whole, split at commas and line ends, and every field
// through strtod; the sum of the fields. A function of its own, so that an
// instruction count can name it.
[[gnu::noinline]] inline double PlainParse(const std::string& path) {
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

// The CPU time of `run()` in ms.
template <class Run>
double CpuMsOf(Run run) {
  const double t0 = ThreadCpuMs();
  run();
  return ThreadCpuMs() - t0;
}

// The middle of `values` (sorted in place).
inline double Median(std::vector<double>& values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Times `import(project)` on a project `fresh()` makes for every run, each
// run beside a plain parse of `path` just before it, so that both meet the
// same load of a shared machine; the ratio is the median of the runs' own.
// `import` gives the lines stored, which must be `expected`.
template <class Fresh, class Import>
void ImportAgainstPlainParse(benchmark::State& state, const std::string& path, Fresh fresh, Import import,
                             int32_t expected) {
  benchmark::DoNotOptimize(PlainParse(path));  // the file in the page cache
  std::vector<double> parses, ratios;
  long faults = 0;
  for (auto _ : state) {
    state.PauseTiming();
    double sum = 0;
    const double parse = CpuMsOf([&] { sum = PlainParse(path); });
    benchmark::DoNotOptimize(sum);
    auto p = fresh();
    state.ResumeTiming();
    const long f0 = ThreadPageFaults();
    int32_t n = 0;
    const double ms = CpuMsOf([&] { n = import(*p); });
    faults += ThreadPageFaults() - f0;
    state.SetIterationTime(ms * 1e-3);
    if (n != expected) state.SkipWithError("not every line was stored");
    parses.push_back(parse);
    ratios.push_back(ms / parse);
    state.PauseTiming();
    p.reset();
    state.ResumeTiming();
  }
  state.counters["plain_parse_ms"] = Median(parses);
  state.counters["x_plain_parse"] = Median(ratios);
  state.counters["faults"] = double(faults) / double(state.iterations());
}
