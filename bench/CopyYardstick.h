// The yardstick of a benchmark that writes a file: copying as many bytes in
// memory, measured in the same run beside the figure.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <string>

inline void CopyBytesYardstick(benchmark::State& state, std::size_t bytes) {
  const std::string from(bytes, 'x');
  std::string to(from.size(), '\0');
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.counters["MB"] = double(from.size()) / 1e6;
}
