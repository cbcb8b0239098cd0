// Worker threads: how many a piece of work gets; jobs on kept threads, each
// worker once and all at once, within jobs and from several threads; and
// jobs filled on several threads but taken up in order, with an early end
// and a failing job.
#include "platform/core/Workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace platform {
namespace {

struct LimitRestorer {
  int kept = WorkerLimit().load();
  ~LimitRestorer() { WorkerLimit().store(kept); }
};

TEST(Workers, CountByWorkAndLimit) {
  LimitRestorer restore;
  const unsigned hw = std::thread::hardware_concurrency();
  const int cores = static_cast<int>(std::clamp(hw == 0 ? 1u : hw, 1u, 16u));
  struct Case {
    double work;
    int limit;
    int want;
  } cases[] = {
      {0, 0, 1},          {999, 0, 1},       {1000, 0, cores},
      {1e9, 0, cores},    {1e9, 1, 1},       {1e9, 2, std::min(cores, 2)},
      {1e9, 64, cores},   {__builtin_nan(""), 0, 1},
  };
  for (const Case& c : cases) {
    WorkerLimit().store(c.limit);
    EXPECT_EQ(WorkerCount(c.work, 1000), c.want) << c.work << " limit " << c.limit;
  }
}

// Every job taken up once, in order, and only after it was filled; the jobs
// shared among the threads asked for.
TEST(Workers, FilledJobsTakenUpInOrder) {
  for (const int workers : {1, 2, 8}) {
    for (const int n : {0, 1, 5, 300}) {
      std::vector<std::atomic<int>> filled(static_cast<std::size_t>(n));
      std::vector<int> order;
      std::atomic<int> badWorker{0};
      FillAndConsumeInOrder(
          n, workers,
          [&](int a, int w) {
            if (w < 0 || w >= workers) ++badWorker;
            filled[static_cast<std::size_t>(a)] += 1 + a % 3;  // some work that is not the same for all
          },
          [&](int a) {
            EXPECT_EQ(filled[static_cast<std::size_t>(a)].load(), 1 + a % 3) << a;
            order.push_back(a);
          });
      ASSERT_EQ(order.size(), static_cast<std::size_t>(n));
      for (int a = 0; a < n; ++a) EXPECT_EQ(order[static_cast<std::size_t>(a)], a);
      EXPECT_EQ(badWorker.load(), 0);
    }
  }
}

// Fills begun in an order of their own (here the last first): each job
// still filled once and taken up in order; on one thread they are begun in
// exactly that order.
TEST(Workers, FillsBegunInTheirOwnOrderTakenUpInOrder) {
  for (const int workers : {1, 3, 8}) {
    for (const int n : {1, 2, 7, 200}) {
      std::vector<std::atomic<int>> filled(static_cast<std::size_t>(n));
      std::vector<int> begun, order;
      std::mutex mutex;
      FillAndConsumeInOrder(
          n, workers, [n](int i) { return n - 1 - i; },
          [&](int a, int) {
            {
              std::lock_guard<std::mutex> lock(mutex);
              begun.push_back(a);
            }
            ++filled[static_cast<std::size_t>(a)];
          },
          [&](int a) {
            EXPECT_EQ(filled[static_cast<std::size_t>(a)].load(), 1) << a;
            order.push_back(a);
          });
      ASSERT_EQ(order.size(), static_cast<std::size_t>(n)) << workers;
      for (int a = 0; a < n; ++a) EXPECT_EQ(order[static_cast<std::size_t>(a)], a);
      ASSERT_EQ(begun.size(), static_cast<std::size_t>(n));
      if (workers == 1)
        for (int i = 0; i < n; ++i) EXPECT_EQ(begun[static_cast<std::size_t>(i)], n - 1 - i) << i;
    }
  }
}

// A consume that says stop: nothing after it is taken up. A fill that
// throws: the exception reaches the caller, and no job from it on is taken
// up.
TEST(Workers, JobsEndEarly) {
  for (const int workers : {1, 4}) {
    std::vector<int> order;
    FillAndConsumeInOrder(
        200, workers, [](int, int) {},
        [&](int a) {
          order.push_back(a);
          return a < 17;
        });
    EXPECT_EQ(order.size(), 18u) << workers;

    order.clear();
    EXPECT_THROW(FillAndConsumeInOrder(
                     200, workers,
                     [](int a, int) {
                       if (a == 60) throw std::runtime_error("job 60");
                     },
                     [&](int a) { order.push_back(a); }),
                 std::runtime_error);
    EXPECT_LE(order.size(), 60u) << workers;
    for (std::size_t a = 0; a < order.size(); ++a) EXPECT_EQ(order[a], static_cast<int>(a));
  }
}

// What one RunOnWorkers job saw: which w ran (each at most once), on which
// threads, and how much of the shared work was done.
struct JobRecord {
  explicit JobRecord(int count, int items)
      : runs(static_cast<std::size_t>(count)), threads(static_cast<std::size_t>(count)), done(static_cast<std::size_t>(items)) {}
  std::vector<std::atomic<int>> runs;
  std::vector<std::thread::id> threads;
  std::vector<std::atomic<int>> done;
  std::atomic<int> started{0}, ended{0}, stray{0};
};

// Runs a job of `count` workers over `items` items taken from a shared
// counter. With `meet`, every worker waits (up to a few seconds) until all
// `count` have begun, so that they must run at once. `inner` is called on
// every item (a job within the job).
template <class Inner>
void RunRecorded(JobRecord& r, int count, bool meet, Inner&& inner) {
  std::atomic<int> next{0};
  const int items = static_cast<int>(r.done.size());
  RunOnWorkers(count, [&](int w) {
    if (w < 0 || w >= count) {
      ++r.stray;
      return;
    }
    r.threads[static_cast<std::size_t>(w)] = std::this_thread::get_id();
    ++r.runs[static_cast<std::size_t>(w)];
    ++r.started;
    if (meet) {
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (r.started.load() < count && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    }
    for (int k; (k = next.fetch_add(1)) < items;) {
      inner(k, w);
      ++r.done[static_cast<std::size_t>(k)];
    }
    ++r.ended;
  });
}

// Checks a recorded job: w = 0 on the caller, each w that ran once and on a
// thread of its own, every one that began also ended, every item done once.
// Returns how many w ran.
int CheckRecord(const JobRecord& r, std::thread::id caller, const char* what) {
  EXPECT_EQ(r.stray.load(), 0) << what;
  EXPECT_EQ(r.runs[0].load(), 1) << what;
  EXPECT_EQ(r.threads[0], caller) << what;
  int ran = 0;
  for (std::size_t w = 0; w < r.runs.size(); ++w) {
    EXPECT_LE(r.runs[w].load(), 1) << what << " w " << w;
    if (r.runs[w].load() == 0) continue;
    ++ran;
    for (std::size_t v = 0; v < w; ++v) {
      if (r.runs[v].load() != 0) {
        EXPECT_NE(r.threads[v], r.threads[w]) << what << " w " << v << " and " << w;
      }
    }
  }
  EXPECT_EQ(r.started.load(), ran) << what;
  EXPECT_EQ(r.ended.load(), ran) << what;
  for (std::size_t k = 0; k < r.done.size(); ++k) EXPECT_EQ(r.done[k].load(), 1) << what << " item " << k;
  return ran;
}

// Jobs of 1..16 workers, again and again on the kept threads (some jobs
// after a pause, when the threads have gone to sleep): every worker runs,
// once, on a thread of its own, all at the same time, and the job returns
// only when all have ended.
TEST(Workers, EveryWorkerOnceOnItsOwnThread) {
  const std::thread::id caller = std::this_thread::get_id();
  for (int round = 0; round < 40; ++round) {
    for (int count = 1; count <= 16; ++count) {
      if (round % 8 == 7 && count % 4 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      JobRecord r(count, 3 * count + round);
      RunRecorded(r, count, /*meet=*/true, [](int, int) {});
      const int ran = CheckRecord(r, caller, "job");
      ASSERT_EQ(ran, count) << "round " << round;
    }
  }
}

// Jobs within jobs, on every worker at once: each inner job is whole, and
// three levels deep (more threads than the pool keeps) the work is still
// all done, by fewer workers where no thread is left.
TEST(Workers, JobsWithinJobs) {
  for (const int depth : {2, 3}) {
    std::atomic<int> innerJobs{0}, badInner{0};
    auto innerJob = [&](int items, auto&& deeper) {
      JobRecord r(8, items);
      RunRecorded(r, 8, /*meet=*/false, deeper);
      // Checked here, on the thread that ran it.
      int stray = r.stray.load(), twice = 0, notDone = 0;
      for (auto& n : r.runs) twice += n.load() > 1;
      for (auto& d : r.done) notDone += d.load() != 1;
      if (stray || twice || notDone || r.started.load() != r.ended.load() || r.runs[0].load() != 1) ++badInner;
      ++innerJobs;
    };
    JobRecord outer(8, 16);
    RunRecorded(outer, 8, /*meet=*/true, [&](int, int) {
      innerJob(12, [&](int, int) {
        if (depth == 3) innerJob(12, [](int, int) {});
      });
    });
    CheckRecord(outer, std::this_thread::get_id(), "outer job");
    EXPECT_EQ(badInner.load(), 0) << depth;
    EXPECT_EQ(innerJobs.load(), depth == 2 ? 16 : 16 + 16 * 12) << depth;
  }
}

// Several threads running jobs at the same time, each on workers of its own.
TEST(Workers, JobsFromSeveralThreads) {
  std::vector<std::thread> callers;
  for (int c = 0; c < 4; ++c) {
    callers.emplace_back([c] {
      for (int round = 0; round < 150; ++round) {
        JobRecord r(8, 50 + c + round);
        RunRecorded(r, 8, /*meet=*/round % 2 == 0, [](int, int) {});
        CheckRecord(r, std::this_thread::get_id(), "job beside others");
      }
    });
  }
  for (auto& t : callers) t.join();
}

// An exception from the caller's own worker or from a pool worker reaches
// the caller once every worker that began has ended, and the kept threads
// serve the next job.
TEST(Workers, FailingWorker) {
  for (const int thrower : {0, 7}) {
    std::atomic<int> started{0}, ended{0};
    std::atomic<bool> thrown{false};
    try {
      RunOnWorkers(8, [&](int w) {
        ++started;
        if (w == thrower) {
          thrown = true;
          throw std::runtime_error("worker " + std::to_string(w));
        }
        if (w == 0) {  // the pool worker that throws is sure to begin
          const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
          while (!thrown.load() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ++ended;
      });
      ADD_FAILURE() << "no exception from worker " << thrower;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "worker " + std::to_string(thrower));
    }
    EXPECT_EQ(ended.load(), started.load() - 1) << thrower;
    JobRecord r(8, 40);
    RunRecorded(r, 8, /*meet=*/true, [](int, int) {});
    EXPECT_EQ(CheckRecord(r, std::this_thread::get_id(), "after a failure"), 8);
  }
}

}  // namespace
}  // namespace platform
