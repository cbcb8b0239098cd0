// Worker threads: how many a piece of work gets, and jobs filled on several
// threads but taken up in order, with an early end and a failing job.
#include "platform/core/Workers.h"

#include <gtest/gtest.h>

#include <atomic>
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

}  // namespace
}  // namespace platform
