// Worker threads: the round trip of a job on 8 workers, a loop over 100,000
// trivial items, and jobs of a few microseconds to a millisecond of work, on
// the kept threads of RunOnWorkers against threads started and joined for
// every job (the yardstick below) and against one thread. The "after a
// pause" forms let 1 ms pass before each job, so that kept threads have
// gone to sleep and must be woken.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/Workers.h"

namespace {

using Clock = std::chrono::steady_clock;

// The yardstick: a thread started for each w and joined at the end of the job.
template <class Body>
void RunOnFreshThreads(int count, Body&& body) {
  std::exception_ptr failure;
  std::mutex failureLock;
  auto guarded = [&](int w) {
    try {
      body(w);
    } catch (...) {
      std::lock_guard<std::mutex> lock(failureLock);
      if (!failure) failure = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  for (int w = 1; w < count; ++w) {
    try {
      threads.emplace_back(guarded, w);
    } catch (const std::system_error&) {
      break;
    }
  }
  guarded(0);
  for (auto& t : threads) t.join();
  if (failure) std::rethrow_exception(failure);
}

enum Mode : int { kSerial = 0, kFresh = 1, kKept = 2 };

// body(k, w) for k in [0, n) on `workers` workers, as ParallelFor does.
template <class Body>
void Loop(Mode mode, int n, int workers, Body&& body) {
  if (mode == kSerial) {
    for (int k = 0; k < n; ++k) body(k, 0);
  } else if (mode == kKept) {
    platform::ParallelFor(n, workers, body);
  } else {
    std::atomic<int> next{0};
    RunOnFreshThreads(std::min(workers, std::max(n, 1)), [&](int w) {
      for (int k; (k = next.fetch_add(1, std::memory_order_relaxed)) < n;) body(k, w);
    });
  }
}

// Lets kept threads fall asleep before a timed job, when asked.
void PauseBefore(bool pause) {
  if (pause) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// An empty job on 8 workers: what handing work out and collecting it costs.
void BM_RoundTrip(benchmark::State& state) {
  const bool kept = state.range(0) != 0, pause = state.range(1) != 0;
  std::atomic<int> sink{0};
  auto body = [&](int w) { sink.fetch_add(w, std::memory_order_relaxed); };
  for (auto _ : state) {
    PauseBefore(pause);
    const Clock::time_point start = Clock::now();
    if (kept)
      platform::RunOnWorkers(8, body);
    else
      RunOnFreshThreads(8, body);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  benchmark::DoNotOptimize(sink.load());
}
BENCHMARK(BM_RoundTrip)->ArgNames({"kept", "pause"})->Args({0, 0})->Args({1, 0})->UseManualTime();
BENCHMARK(BM_RoundTrip)
    ->ArgNames({"kept", "pause"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->UseManualTime()
    ->Iterations(500)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// 100,000 trivial items taken one by one from the shared counter.
void BM_ParallelForTrivial(benchmark::State& state) {
  const Mode mode = Mode(state.range(0));
  constexpr int kItems = 100000;
  std::vector<std::uint32_t> out(kItems);
  for (auto _ : state) {
    Loop(mode, kItems, 8, [&](int k, int) { out[std::size_t(k)] = std::uint32_t(k) * 2654435761u; });
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ParallelForTrivial)->ArgName("mode")->Arg(kSerial)->Arg(kFresh)->Arg(kKept)->UseRealTime();

// A chain of dependent steps that cannot be folded away.
std::uint64_t Work(std::uint64_t x, std::int64_t steps) {
  for (std::int64_t s = 0; s < steps; ++s) x = x * 6364136223846793005ull + 1442695040888963407ull;
  return x;
}

// Steps of Work in a microsecond on this machine, measured once.
double StepsPerMicrosecond() {
  static const double rate = [] {
    constexpr std::int64_t kSteps = 20000000;
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(Work(1, kSteps));
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    return double(kSteps) / us;
  }();
  return rate;
}

// A job of about `us` microseconds of work on one thread, in 32 equal parts,
// on one thread, on threads started for it or on the kept threads (8
// workers): where the kept threads start to pay.
void BM_JobOfMicroseconds(benchmark::State& state) {
  const int us = int(state.range(0));
  const Mode mode = Mode(state.range(1));
  const bool pause = state.range(2) != 0;
  constexpr int kParts = 32;
  const std::int64_t steps = std::int64_t(StepsPerMicrosecond() * us / kParts);
  std::vector<std::uint64_t> out(kParts);
  for (auto _ : state) {
    PauseBefore(pause);
    const Clock::time_point start = Clock::now();
    Loop(mode, kParts, 8, [&](int k, int) { out[std::size_t(k)] = Work(std::uint64_t(k), steps); });
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    benchmark::DoNotOptimize(out.data());
  }
}
void JobSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"us", "mode", "pause"});
  for (int us : {5, 10, 20, 50, 100, 200, 500, 1000})
    for (int mode : {kSerial, kFresh, kKept}) b->Args({us, mode, 0});
}
void JobSizesAfterPause(benchmark::internal::Benchmark* b) {
  b->ArgNames({"us", "mode", "pause"});
  for (int us : {20, 50, 100, 200, 500, 1000})
    for (int mode : {kSerial, kFresh, kKept}) b->Args({us, mode, 1});
}
BENCHMARK(BM_JobOfMicroseconds)->Apply(JobSizes)->UseManualTime();
BENCHMARK(BM_JobOfMicroseconds)
    ->Apply(JobSizesAfterPause)
    ->UseManualTime()
    ->Iterations(300)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
