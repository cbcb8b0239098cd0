// The pool of kept worker threads behind RunOnWorkers.
//
// Each pool thread has a slot. A caller claims idle slots (a flag it sets
// and clears), writes its job into each, and raises the slot's posted
// ticket; the thread runs the job and raises its finished ticket to match.
// The caller waits until every slot it claimed has finished, then gives the
// slots back. A thread touches the caller's job only between the two
// tickets: the job may live on the caller's stack. Tickets and flags live in
// the slots, which the pool owns and never frees.
//
// After a job a thread spins a little while for the next one (jobs often
// come in quick succession) and then sleeps until a ticket is posted; a
// caller waiting for a short job spins likewise before it sleeps. The pool
// itself is never destroyed: its threads stay parked until the process
// ends, so leaving the program neither waits for them nor tears down
// anything they use.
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

struct alignas(64) Slot {
  // Written by the caller that holds the slot.
  std::atomic<bool> claimed{true};  // a new slot starts out held by the caller that made it
  PoolTask task = nullptr;
  void* job = nullptr;
  int w = 0;
  Slot* nextInJob = nullptr;  // the caller's list of the slots it holds
  std::atomic<std::uint32_t> posted{0};
  std::atomic<std::uint32_t> callerAsleep{0};
  // Written by the slot's thread.
  alignas(64) std::atomic<std::uint32_t> finished{0};
  std::atomic<std::uint32_t> threadAsleep{0};
};

// A slot's thread: runs each job posted, forever.
void Serve(Slot* slot) {
  std::uint32_t seen = 0;
  for (;;) {
    std::uint32_t ticket = seen;
    auto posted = [&] { return (ticket = slot->posted.load(std::memory_order_acquire)) != seen; };
    if (!SpinUntil(posted, kWorkerSpin)) {
      // Asleep is set before the ticket is looked at again; the caller sets
      // the ticket before it looks whether to wake this thread.
      slot->threadAsleep.store(1, std::memory_order_seq_cst);
      while ((ticket = slot->posted.load(std::memory_order_seq_cst)) == seen) slot->posted.wait(seen);
      slot->threadAsleep.store(0, std::memory_order_relaxed);
    }
    seen = ticket;
    slot->task(slot->job, slot->w);
    // The job is not touched from here on.
    slot->finished.store(seen, std::memory_order_seq_cst);
    if (slot->callerAsleep.load(std::memory_order_seq_cst) != 0) slot->finished.notify_one();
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

void Post(Slot* slot) {
  const std::uint32_t ticket = slot->posted.load(std::memory_order_relaxed) + 1;
  slot->posted.store(ticket, std::memory_order_seq_cst);
  if (slot->threadAsleep.load(std::memory_order_seq_cst) != 0) slot->posted.notify_one();
}

// Waits until the slot's thread has finished the job posted last, then
// gives the slot back.
void Collect(Slot* slot) {
  const std::uint32_t ticket = slot->posted.load(std::memory_order_relaxed);
  auto finished = [&] { return slot->finished.load(std::memory_order_acquire) == ticket; };
  if (!SpinUntil(finished, kCallerSpin)) {
    slot->callerAsleep.store(1, std::memory_order_seq_cst);
    for (std::uint32_t f; (f = slot->finished.load(std::memory_order_seq_cst)) != ticket;) slot->finished.wait(f);
    slot->callerAsleep.store(0, std::memory_order_relaxed);
  }
  slot->claimed.store(false, std::memory_order_release);
}

}  // namespace

void RunOnPool(int count, PoolTask task, void* job) noexcept {
  Slot* held = nullptr;
  if (count > 1) {
    Pool& pool = ThePool();
    for (int w = 1; w < count; ++w) {
      Slot* slot = pool.Claim();
      if (!slot) break;
      slot->task = task;
      slot->job = job;
      slot->w = w;
      slot->nextInJob = held;
      held = slot;
      Post(slot);
    }
  }
  task(job, 0);
  while (held) {
    Slot* next = held->nextInJob;  // read while the slot is still held
    Collect(held);
    held = next;
  }
}

}  // namespace platform::detail
