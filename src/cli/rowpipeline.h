#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/batchqueue.h"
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
  // Adds text after the buffer's; a large piece goes out at once, without a copy.
  void Write(std::string_view text);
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
  // How a row becomes text: Write puts the text of a row of `count` values at `out`, which
  // has Room(count) bytes of room, and returns its end.
  struct Formatter {
    std::function<size_t(size_t count)> Room;
    std::function<char*(char* out, float time, const float* values, size_t count)> Write;
  };
  // Takes the text of a batch, in row order.
  using Writer = std::function<void(std::string_view text)>;

  TRowPipeline(Formatter format, Writer write);
  TRowPipeline(const TRowPipeline&) = delete;
  TRowPipeline& operator=(const TRowPipeline&) = delete;

  // False when the writer has failed.
  bool Add(float time, const std::vector<float>& values);
  // Waits for the writer; throws what it threw.
  void Finish();

 private:
  static constexpr size_t kBatchValues = 1 << 18;

  struct Batch {
    std::vector<float> values;
    size_t width = 0;
  };

  // Room for text, its bytes left as they are until written.
  struct TTextRoom {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
  };

  bool Hand();
  void Write(const Batch& batch);

  Formatter format_;
  Writer write_;
  TTextRoom first_, second_;  // the text of a batch's halves
  Batch current_;
  TBatchQueue<Batch> queue_;
};

}  // namespace telk::cli
