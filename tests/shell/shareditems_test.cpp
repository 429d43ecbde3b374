#include "shell/shareditems.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace telk {
namespace {

// Every item is done once, on a worker the call names, whatever the threads against the items.
TEST(DoSharedOut, EachItemOnceOnTheThreadsThereAre) {
  for (const size_t threads : {0u, 1u, 3u, 8u}) {
    for (const size_t count : {0u, 1u, 5u, 1000u}) {
      std::vector<std::atomic<int>> done(count);
      std::atomic<size_t> highestWorker{0};
      DoSharedOut(count, threads, [&](size_t item, size_t worker) {
        ++done[item];
        size_t seen = highestWorker;
        while (worker > seen && !highestWorker.compare_exchange_weak(seen, worker)) {
        }
        return true;
      });
      for (size_t k = 0; k < count; ++k) EXPECT_EQ(done[k], 1) << threads << ' ' << count;
      EXPECT_LT(highestWorker, std::max<size_t>(threads, 1));
    }
  }
}

// Once an item answers false no further item is begun: on one thread, none after it.
TEST(DoSharedOut, AFalseAnswerBeginsNoMore) {
  std::vector<size_t> done;
  DoSharedOut(10, 1, [&](size_t item, size_t) {
    done.push_back(item);
    return item < 3;
  });
  EXPECT_EQ(done, (std::vector<size_t>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace telk
