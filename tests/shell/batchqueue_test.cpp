/*
 * Checks a queue that hands batches from the caller to a worker function. Batches are taken in the
 * order they were handed, and spare batches come back carrying their storage. A worker's exception
 * stops further handing and is rethrown by Finish. Destroying the queue without calling Finish
 * still runs the worker on every batch already handed.
 */
#include "shell/batchqueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace telk {
namespace {

TEST(BatchQueue, TakesEveryBatchInOrderAndGivesTheirMemoryBack) {
  std::vector<int> taken;
  TBatchQueue<std::vector<int>> queue(
      2, [&](std::vector<int>& batch) { taken.insert(taken.end(), batch.begin(), batch.end()); });
  bool reused = false;
  for (int k = 0; k < 1000; ++k) {
    std::vector<int> batch = queue.Spare();
    // Spare can return a batch the worker has already taken, so a nonzero capacity shows that its
    // storage was reused at least once in the thousand rounds.
    reused = reused || batch.capacity() > 0;
    batch.assign({k, k});
    ASSERT_TRUE(queue.Hand(std::move(batch)));
  }
  queue.Finish();
  ASSERT_EQ(taken.size(), 2000u);
  for (int k = 0; k < 1000; ++k) EXPECT_EQ(taken[2 * k], k);
  EXPECT_TRUE(reused);
}

TEST(BatchQueue, AFailureOfTheWorkerEndsTheHandingAndIsThrownAtTheEnd) {
  TBatchQueue<int> queue(1, [](int& batch) {
    if (batch == 3) throw std::runtime_error("нет места на диске");
  });
  int handed = 0;
  while (handed < 100000 && queue.Hand(handed)) ++handed;
  EXPECT_GE(handed, 4);
  EXPECT_LT(handed, 100000);  // stopped, not hung or running on
  EXPECT_TRUE(queue.Failed());
  EXPECT_THROW(queue.Finish(), std::runtime_error);
}

TEST(BatchQueue, LeftWithoutFinishItStillTakesWhatWasHanded) {
  int sum = 0;
  {
    TBatchQueue<int> queue(4, [&](int& batch) { sum += batch; });
    for (int k = 1; k <= 10; ++k) queue.Hand(k);
  }
  EXPECT_EQ(sum, 55);
}

}  // namespace
}  // namespace telk
