#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace telk {

// Writes the bulk of a large file past the page cache (O_DIRECT): bytes are gathered in
// aligned buffers, and a thread of its own writes each full buffer while the next fills.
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
  static constexpr size_t kBufferSize = size_t{4} << 20;

 private:
  struct AlignedFree {
    void operator()(char* p) const;
  };
  using Buffer = std::unique_ptr<char, AlignedFree>;

  bool Submit();  // hands the filled buffer to the thread
  void Run();
  bool WriteAt(const char* data, size_t size, uint64_t offset);

  int fd_;
  uint64_t offset_;  // where the filling buffer goes
  Buffer buffers_[2];
  int filling_ = 0;
  size_t filled_ = 0;

  std::mutex mutex_;
  std::condition_variable changed_;
  const char* pending_ = nullptr;  // the buffer the thread is to write, or null
  size_t pendingSize_ = 0;
  uint64_t pendingOffset_ = 0;
  bool stop_ = false;
  bool direct_ = true;
  int error_ = 0;
  std::thread thread_;
};

}  // namespace telk
