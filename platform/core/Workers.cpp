// The pool of kept worker threads behind RunOnWorkers.
//
// Each pool thread has a slot. A caller claims idle slots (a flag it sets
// and clears), writes its job into each and marks it posted; the slot's
// thread takes the job (posted -> running), runs it and marks it done. The
// caller, its own share done, waits for each slot it claimed to be done and
// gives it back. A job not yet taken by then is taken back instead (posted
// -> idle): its worker is left out, as one with no thread to be had, and the
// caller does not wait for a sleeping thread to wake only to find the work
// gone. A thread touches the caller's job only while it is running it: the
// job may live on the caller's stack. States and flags live in the slots,
// which the pool owns and never frees.
//
// After a job a thread spins a little while for the next one (jobs often
// come in quick succession) and then sleeps until one is posted; a caller
// waiting for a short job spins likewise before it sleeps. The pool itself
// is never destroyed: its threads stay parked until the process ends, so
// leaving the program neither waits for them nor tears down anything they
// use.
#include "platform/core/Workers.h"

#include <chrono>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace platform::detail {
namespace {

using Clock = std::chrono::steady_clock;

// How long a thread waits, spinning, for a follow-up job before it sleeps,
// and how long a caller spins for its workers to finish.
constexpr std::chrono::microseconds kWorkerSpin{30};
constexpr std::chrono::microseconds kCallerSpin{20};

// The most pool threads: jobs within jobs may want more threads than there
// are cores, but not without bound.
constexpr int kMaxSlots = 256;

inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Spins until done() or for about `limit`; whether done() held.
template <class Done>
bool SpinUntil(Done&& done, Clock::duration limit) {
  const Clock::time_point end = Clock::now() + limit;
  for (;;) {
    for (int k = 0; k < 64; ++k) {
      if (done()) return true;
      Relax();
    }
    if (Clock::now() >= end) return done();
  }
}

enum : std::uint32_t { kIdle = 0, kPosted = 1, kRunning = 2, kDone = 3 };

struct alignas(64) Slot {
  // Written by the caller that holds the slot.
  std::atomic<bool> claimed{true};  // a new slot starts out held by the caller that made it
  PoolTask task = nullptr;
  void* job = nullptr;
  int w = 0;
  std::atomic<std::uint32_t> callerAsleep{0};
  // Written by both: idle -> posted (caller), posted -> running -> done
  // (thread), posted -> idle and done -> idle (caller).
  alignas(64) std::atomic<std::uint32_t> state{kIdle};
  // Written by the slot's thread.
  alignas(64) std::atomic<std::uint32_t> threadAsleep{0};
};

// Wakes the slot's thread if it sleeps; its job is posted.
void Wake(Slot* slot) {
  if (slot->threadAsleep.load(std::memory_order_seq_cst) != 0) slot->state.notify_all();
}

// A slot's thread: takes and runs each job posted, forever.
void Serve(Slot* slot) {
  for (;;) {
    auto posted = [&] { return slot->state.load(std::memory_order_relaxed) == kPosted; };
    if (!SpinUntil(posted, kWorkerSpin)) {
      // Asleep is set before the state is looked at again; the caller posts
      // before it looks whether to wake this thread.
      slot->threadAsleep.store(1, std::memory_order_seq_cst);
      for (std::uint32_t s; (s = slot->state.load(std::memory_order_seq_cst)) != kPosted;) slot->state.wait(s);
      slot->threadAsleep.store(0, std::memory_order_relaxed);
    }
    std::uint32_t expected = kPosted;
    if (!slot->state.compare_exchange_strong(expected, kRunning, std::memory_order_acquire,
                                             std::memory_order_relaxed))
      continue;  // taken back by the caller
    slot->task(slot->job, slot->w);
    // The job is not touched from here on.
    slot->state.store(kDone, std::memory_order_seq_cst);
    if (slot->callerAsleep.load(std::memory_order_seq_cst) != 0) slot->state.notify_all();
  }
}

class Pool {
 public:
  Pool() {
    const unsigned hw = std::thread::hardware_concurrency();
    cap_ = static_cast<int>(std::clamp(4 * (hw == 0 ? 1u : hw), 64u, unsigned(kMaxSlots)));
  }

  // An idle slot, now held by the caller; a new thread's slot when none is
  // idle; nullptr when the pool is at its cap or no thread can be started.
  Slot* Claim() noexcept {
    if (Slot* slot = ClaimIdle()) return slot;
    try {
      std::lock_guard<std::mutex> lock(grow_);
      if (Slot* slot = ClaimIdle()) return slot;  // one given back meanwhile
      const int n = size_.load(std::memory_order_relaxed);
      if (n >= cap_) return nullptr;
      auto slot = std::make_unique<Slot>();
      std::thread(Serve, slot.get()).detach();
      slots_[n] = slot.release();
      size_.store(n + 1, std::memory_order_release);
      return slots_[n];
    } catch (...) {  // std::system_error (no thread to be had), std::bad_alloc
      return nullptr;
    }
  }

 private:
  Slot* ClaimIdle() noexcept {
    const int n = size_.load(std::memory_order_acquire);
    for (int k = 0; k < n; ++k) {
      Slot* slot = slots_[k];
      if (!slot->claimed.load(std::memory_order_relaxed) && !slot->claimed.exchange(true, std::memory_order_acquire))
        return slot;
    }
    return nullptr;
  }

  Slot* slots_[kMaxSlots] = {};  // the first size_ are in use; set once each
  std::atomic<int> size_{0};
  std::mutex grow_;
  int cap_ = kMaxSlots;
};

Pool& ThePool() {
  static Pool* const pool = new Pool;  // never destroyed: its threads outlive every static
  return *pool;
}

// Takes the job back if its thread has not taken it yet, else waits until
// the thread is done with it; then gives the slot back.
void Collect(Slot* slot) {
  std::uint32_t expected = kPosted;
  if (!slot->state.compare_exchange_strong(expected, kIdle, std::memory_order_relaxed, std::memory_order_acquire)) {
    auto done = [&] { return slot->state.load(std::memory_order_acquire) == kDone; };
    if (!SpinUntil(done, kCallerSpin)) {
      slot->callerAsleep.store(1, std::memory_order_seq_cst);
      for (std::uint32_t s; (s = slot->state.load(std::memory_order_seq_cst)) != kDone;) slot->state.wait(s);
      slot->callerAsleep.store(0, std::memory_order_relaxed);
    }
    slot->state.store(kIdle, std::memory_order_relaxed);
  }
  slot->claimed.store(false, std::memory_order_release);
}

}  // namespace

void RunOnPool(int count, PoolTask task, void* job) noexcept {
  Slot* held[kMaxSlots];  // in the order of their w
  int n = 0;
  if (count > 1) {
    Pool& pool = ThePool();
    for (; n < count - 1 && n < kMaxSlots; ++n) {
      Slot* slot = pool.Claim();
      if (!slot) break;
      slot->task = task;
      slot->job = job;
      slot->w = n + 1;
      held[n] = slot;
    }
    // A thread spinning for work starts as soon as its job is posted; the
    // asleep are woken once all are posted. The state is set before the
    // caller looks whether the thread sleeps; the thread says it sleeps
    // before it looks at the state again. (The caller wakes them all
    // itself: a thread woken by a thread that goes on working may be put
    // on that thread's core, and wait there for it.)
    for (int k = 0; k < n; ++k) held[k]->state.store(kPosted, std::memory_order_seq_cst);
    for (int k = 0; k < n; ++k) Wake(held[k]);
  }
  task(job, 0);
  for (int k = 0; k < n; ++k) Collect(held[k]);
}

}  // namespace platform::detail
