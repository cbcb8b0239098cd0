// The yardstick of a CSV import: a plain parse of the same bytes, timed in
// the same run. Each case prints it beside its figure: "plain_parse_ms", the
// plain parse (the best of five), and "x_plain_parse", the import's time as
// a multiple of it; "faults", the page faults of one import. Times are CPU
// times of the thread, the making and freeing of the project left out.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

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

// The plain parse's CPU time: the best of five, in ms.
inline double PlainParseMs(const std::string& path) {
  double best = 1e300;
  for (int run = 0; run < 5; ++run) {
    const double t0 = ThreadCpuMs();
    benchmark::DoNotOptimize(PlainParse(path));
    best = std::min(best, ThreadCpuMs() - t0);
  }
  return best;
}

// Times `import(project)` on a project `fresh()` makes for every run, against
// the plain parse of `path`; `import` gives the lines stored, which must be
// `expected`.
template <class Fresh, class Import>
void ImportAgainstPlainParse(benchmark::State& state, const std::string& path, Fresh fresh, Import import,
                             int32_t expected) {
  const double yardstick = PlainParseMs(path);
  double elapsed = 0;
  long faults = 0;
  for (auto _ : state) {
    auto p = fresh();
    const long f0 = ThreadPageFaults();
    const double t0 = ThreadCpuMs();
    const int32_t n = import(*p);
    const double ms = ThreadCpuMs() - t0;
    faults += ThreadPageFaults() - f0;
    elapsed += ms;
    state.SetIterationTime(ms * 1e-3);
    if (n != expected) state.SkipWithError("not every line was stored");
  }
  const double runs = double(state.iterations());
  state.counters["plain_parse_ms"] = yardstick;
  state.counters["x_plain_parse"] = elapsed / runs / yardstick;
  state.counters["faults"] = double(faults) / runs;
}
