// Worker threads for work that splits into independent jobs: small work
// stays on the calling thread, large work is spread over the cores.
#pragma once

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

namespace platform {

// The most threads WorkerCount gives: 0 (as it starts) for one a core, up
// to 16; 1 keeps all work on the calling thread.
inline std::atomic<int>& WorkerLimit() {
  static std::atomic<int> limit{0};
  return limit;
}

// Threads for work of about `work` steps: one below `threshold` (where
// handing work to other threads would cost more than it saves), else one a core, within
// WorkerLimit.
inline int WorkerCount(double work, double threshold) {
  if (!(work >= threshold)) return 1;
  const unsigned hw = std::thread::hardware_concurrency();
  int n = static_cast<int>(std::clamp(hw == 0 ? 1u : hw, 1u, 16u));
  const int limit = WorkerLimit().load(std::memory_order_relaxed);
  if (limit > 0) n = std::min(n, limit);
  return n;
}

namespace detail {

// A job's body for one worker w; it must not throw.
using PoolTask = void (*)(void* job, int w) noexcept;

// Runs task(job, w) for w = 0..count-1: w = 0 on this thread, each other w
// on a thread of its own from a pool of threads kept for the whole process,
// parked between jobs. Only idle pool threads are taken (the pool grows
// while it may), so a task may itself run a job on the pool, and several
// threads may at once; where no thread can be had, the w from there on are
// left out. Returns once every task it began has returned.
void RunOnPool(int count, PoolTask task, void* job) noexcept;

}  // namespace detail

// Runs body(w) for w = 0..count-1, body(0) on this thread and each other w
// on a thread of its own (kept threads, not started for this job). A thread
// that cannot be had leaves its share to the others, so body must take its
// work from a shared counter. The first exception of any body is rethrown
// once all have ended.
template <class Body>
void RunOnWorkers(int count, Body&& body) {
  struct Job {
    std::remove_reference_t<Body>& body;
    std::atomic<bool> failed{false};
    std::exception_ptr failure{};
  } job{body};
  detail::RunOnPool(
      count,
      [](void* state, int w) noexcept {
        Job& j = *static_cast<Job*>(state);
        try {
          j.body(w);
        } catch (...) {
          if (!j.failed.exchange(true, std::memory_order_relaxed)) j.failure = std::current_exception();
        }
      },
      &job);
  if (job.failure) std::rethrow_exception(job.failure);
}

// Calls body(k, w) for every k in [0, n), spread over `workers` threads.
template <class Body>
void ParallelFor(int n, int workers, Body&& body) {
  std::atomic<int> next{0};
  RunOnWorkers(std::min(workers, std::max(n, 1)), [&](int w) {
    for (int k; (k = next.fetch_add(1, std::memory_order_relaxed)) < n;) body(k, w);
  });
}

// Calls fill(a, w) for a = 0, 1, ... n-1 on `workers` threads (w the
// worker, 0..workers-1), and consume(a) on this thread for a = 0, 1, ... in
// order, each as soon as fill(a) is done. While the next a is not ready this
// thread fills later ones itself. A consume that returns false (when it
// returns bool) ends the job: nothing later is consumed, and fills not begun
// are left out.
template <class Fill, class Consume>
void FillAndConsumeInOrder(int n, int workers, Fill&& fill, Consume&& consume) {
  FillAndConsumeInOrder(n, workers, [](int i) { return i; }, fill, consume);
}

// The same with the fills begun in another order: the i-th fill begun is
// fill(order(i), w), order a permutation of 0..n-1 (the long ones first,
// say); consume(a) is still called for a = 0, 1, ... in order.
template <class Order, class Fill, class Consume>
void FillAndConsumeInOrder(int n, int workers, Order&& order, Fill&& fill, Consume&& consume) {
  if (n <= 0) return;
  enum : int { kWaiting = 0, kFilled = 1, kThrew = 2 };
  std::atomic<int> next{0};
  std::atomic<bool> stop{false};
  std::unique_ptr<std::atomic<int>[]> state(new std::atomic<int>[static_cast<std::size_t>(n)]);
  for (int a = 0; a < n; ++a) state[a].store(kWaiting, std::memory_order_relaxed);
  auto fillOne = [&](int w) {
    const int i = next.fetch_add(1, std::memory_order_relaxed);
    if (i >= n) return false;
    const int a = order(i);
    int done = kThrew;
    struct Mark {  // the outcome published, and a waiting consumer woken, however fill ends
      std::atomic<int>& at;
      const int& done;
      ~Mark() {
        at.store(done, std::memory_order_release);
        at.notify_one();
      }
    } mark{state[a], done};
    fill(a, w);
    done = kFilled;
    return true;
  };
  auto finish = [&] {
    stop.store(true);
    next.store(n);
  };
  RunOnWorkers(std::min(workers, n), [&](int w) {
    if (w != 0) {
      while (!stop.load(std::memory_order_relaxed) && fillOne(w)) {
      }
      return;
    }
    try {
      for (int a = 0; a < n; ++a) {
        // This thread fills what is left while a is not ready; with nothing
        // left to fill it waits for a.
        while (state[a].load(std::memory_order_acquire) == kWaiting && fillOne(0)) {
        }
        state[a].wait(kWaiting, std::memory_order_acquire);
        if (state[a].load(std::memory_order_acquire) == kThrew) break;  // that worker's exception is rethrown
        if constexpr (std::is_same_v<decltype(consume(a)), bool>) {
          if (!consume(a)) break;
        } else {
          consume(a);
        }
      }
    } catch (...) {
      finish();
      throw;
    }
    finish();
  });
}

}  // namespace platform
