#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace telk {

// Batches handed from a reading thread to a worker thread of their own, which takes them in
// order while the reader goes on. At most a few batches wait, so memory stays small; a batch
// the worker is done with goes back to the reader (Spare), so its memory is not made and
// first touched anew for every batch. An exception of the worker ends the work: Hand then
// returns false and Finish throws it.
template <class TBatch>
class TBatchQueue {
 public:
  using TTake = std::function<void(TBatch& batch)>;

  TBatchQueue(size_t mostWaiting, TTake take)
      : mostWaiting_(mostWaiting), take_(std::move(take)), worker_([this] { Run(); }) {}
  ~TBatchQueue() { Close(); }
  TBatchQueue(const TBatchQueue&) = delete;
  TBatchQueue& operator=(const TBatchQueue&) = delete;

  // A batch the worker is done with, as the worker left it; a new one when there is none.
  TBatch Spare() {
    std::lock_guard lock(mutex_);
    if (spare_.empty()) return TBatch{};
    TBatch batch = std::move(spare_.back());
    spare_.pop_back();
    return batch;
  }
  // Hands a batch over, waiting while the most batches wait; false when the worker failed.
  bool Hand(TBatch batch) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.size() < mostWaiting_ || failed_; });
    if (failed_) return false;
    waiting_.push_back(std::move(batch));
    changed_.notify_all();
    return true;
  }
  bool Failed() const { return failed_; }
  // Waits until the worker has taken every batch; throws what it threw.
  void Finish() {
    Close();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  void Close() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return !waiting_.empty() || closed_; });
      if (waiting_.empty()) return;  // closed, and nothing left
      TBatch batch = std::move(waiting_.front());
      waiting_.pop_front();
      changed_.notify_all();
      lock.unlock();
      try {
        take_(batch);
      } catch (...) {
        lock.lock();
        failure_ = std::current_exception();
        failed_ = true;
        waiting_.clear();
        changed_.notify_all();
        return;
      }
      lock.lock();
      spare_.push_back(std::move(batch));
    }
  }

  const size_t mostWaiting_;
  TTake take_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<TBatch> waiting_;
  std::vector<TBatch> spare_;
  bool closed_ = false;
  std::atomic<bool> failed_{false};
  std::exception_ptr failure_;
  std::thread worker_;  // last: it starts once everything it uses is made
};

}  // namespace telk
