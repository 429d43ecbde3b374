#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace telk {

// Writes the bulk of a large file past the page cache (O_DIRECT): bytes are gathered in
// aligned buffers, and a thread of its own writes each full buffer while the next ones fill.
// Several buffers wait their turn, so that a writer that makes its bytes in bursts (the text
// of a batch of rows) goes on making them while the device writes.
// Copying into the page cache costs more processor time than making the text of most
// files, and the device takes the direct writes at its own speed meanwhile. Where the
// file system refuses direct writes, the same buffers are written the usual way.
class TDirectWriter {
 public:
  // Continues the file of `fd` at `offset` (a multiple of kAlignment); the descriptor
  // stays the caller's.
  TDirectWriter(int fd, uint64_t offset);
  ~TDirectWriter();
  TDirectWriter(const TDirectWriter&) = delete;
  TDirectWriter& operator=(const TDirectWriter&) = delete;

  // False when a write failed; errno-style code in Error().
  bool Write(std::string_view bytes);
  // Writes what is left (the last, partial buffer the usual way) and ends the thread;
  // false when some write failed.
  bool Finish();
  int Error() const { return error_; }

  static constexpr size_t kAlignment = 4096;
  static constexpr size_t kBufferSize = size_t{2} << 20;
  static constexpr int kBuffers = 8;

 private:
  struct AlignedFree {
    void operator()(char* p) const;
  };
  using Buffer = std::unique_ptr<char, AlignedFree>;

  bool Submit();  // hands the filled buffer to the thread, in turn
  void Run();
  bool WriteAt(const char* data, size_t size, uint64_t offset);

  int fd_;
  uint64_t offset_;  // where the filling buffer goes
  Buffer buffers_[kBuffers];
  int filling_ = 0;
  size_t filled_ = 0;

  struct Pending {
    const char* data;
    size_t size;
    uint64_t offset;
  };
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Pending> pending_;  // full buffers in the order they are to be written
  int busy_ = 0;                 // buffers pending or being written
  bool stop_ = false;
  bool direct_ = true;
  int error_ = 0;
  std::thread thread_;
};

}  // namespace telk
