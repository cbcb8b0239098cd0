// Worker threads of the automatic haul's sweeps: small jobs stay on the
// calling thread, large ones are spread over the cores. Internal to
// brasko/calc.
#pragma once

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace brasko::haul_workers {

// Threads for a job of about `work` simple steps: one for small jobs, where
// starting threads would cost more than they save.
inline int WorkerCount(double work) {
  if (work < 2e6) return 1;
  const unsigned hw = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(hw == 0 ? 1u : hw, 1u, 16u));
}

// Runs body(w) for w = 0..count-1, body(0) on this thread. A thread that
// cannot be started leaves its share to the others, so body must take its
// work from a shared counter. The first exception of any body is rethrown
// once all have ended.
template <class Body>
void RunOnWorkers(int count, Body&& body) {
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

// Calls fill(a, w) for every a in [0, n) on `workers` threads, and consume(a)
// on this thread for a = 0, 1, ... in order, each as soon as fill(a) is done.
// While the next a is not ready this thread fills later ones itself.
template <class Fill, class Consume>
void FillAndConsumeInOrder(int n, int workers, Fill&& fill, Consume&& consume) {
  if (n <= 0) return;
  std::atomic<int> next{0};
  std::atomic<bool> stop{false};
  std::unique_ptr<std::atomic<int>[]> state(new std::atomic<int>[static_cast<std::size_t>(n)]);
  for (int a = 0; a < n; ++a) state[a].store(0, std::memory_order_relaxed);
  auto fillOne = [&](int w) {
    const int a = next.fetch_add(1, std::memory_order_relaxed);
    if (a >= n) return false;
    try {
      fill(a, w);
    } catch (...) {
      state[a].store(2, std::memory_order_release);
      throw;
    }
    state[a].store(1, std::memory_order_release);
    return true;
  };
  RunOnWorkers(workers, [&](int w) {
    if (w != 0) {
      while (!stop.load(std::memory_order_relaxed) && fillOne(w)) {
      }
      return;
    }
    try {
      for (int a = 0; a < n; ++a) {
        int s;
        while ((s = state[a].load(std::memory_order_acquire)) == 0) {
          if (!fillOne(0)) std::this_thread::yield();
        }
        if (s == 2) break;  // that worker's exception is rethrown
        consume(a);
      }
    } catch (...) {
      stop.store(true);
      next.store(n);
      throw;
    }
    stop.store(true);
  });
}

// Calls body(k, w) for every k in [0, n), spread over `workers` threads.
template <class Body>
void ParallelFor(int n, int workers, Body&& body) {
  std::atomic<int> next{0};
  RunOnWorkers(std::min(workers, std::max(n, 1)), [&](int w) {
    for (int k; (k = next.fetch_add(1, std::memory_order_relaxed)) < n;) body(k, w);
  });
}

}  // namespace brasko::haul_workers
