#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "shell/textfile.h"

namespace telk::cli {

// Where a command's text goes: a file written through a temporary file (replaced only when
// Finish() succeeds), or standard output for no file or "-".
class TOutput {
 public:
  explicit TOutput(const std::optional<std::string>& path);
  std::string& Buffer() { return buffer_; }
  // Writes the buffer when it has grown large.
  void FlushIfFull();
  // Writes the rest and puts the file in place. Throws Error naming the file.
  void Finish();

 private:
  void Flush();
  std::optional<TAtomicFileWriter> file_;
  std::string buffer_;
};

// Rows handed from the reading thread to a writing thread in batches; at most a few
// batches wait, so memory stays small. The text of a large batch is made on two threads.
// An error of the writer ends the reading.
class TRowPipeline {
 public:
  // Appends the text of one row.
  using Formatter =
      std::function<void(std::string& out, float time, const float* values, size_t count)>;
  // Takes the text of a batch, in row order.
  using Writer = std::function<void(const std::string& text)>;

  TRowPipeline(Formatter format, Writer write);
  ~TRowPipeline();
  TRowPipeline(const TRowPipeline&) = delete;
  TRowPipeline& operator=(const TRowPipeline&) = delete;

  // False when the writer has failed.
  bool Add(float time, const std::vector<float>& values);
  // Waits for the writer; throws what it threw.
  void Finish();

 private:
  static constexpr size_t kBatchValues = 1 << 16;
  static constexpr size_t kWaitingBatches = 4;

  struct Batch {
    std::vector<float> values;
    size_t width = 0;
  };

  void Hand();
  void Close();
  void Run();

  Formatter format_;
  Writer write_;
  std::string first_;
  std::vector<float> current_;
  size_t width_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch> queue_;
  bool closed_ = false;
  std::atomic<bool> failed_{false};
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace telk::cli
