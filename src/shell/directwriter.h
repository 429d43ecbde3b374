#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace telk {

// Writes the bulk of a large file past the page cache (O_DIRECT): bytes are gathered in
// aligned buffers, and a thread of its own writes each full buffer while the next ones fill.
// Copying into the page cache costs more processor time than making the text of most
// files, and the device takes the direct writes at its own speed meanwhile. Where the
// file system refuses direct writes, the same buffers are written the usual way.
//
// A direct write may end in the device's own cache; the fsync that makes the file durable
// then waits for all of it at once, after the text is made. A third thread asks for what is
// written to be made durable as the file grows, so that the device works meanwhile and the
// last fsync finds little left. While it does, the device takes writes more slowly: a few
// buffers wait in a ring, so that whoever makes the text seldom waits for the device.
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
  // Writes what is left (the last, partial buffer the usual way) and ends the threads;
  // false when some write failed.
  bool Finish();
  int Error() const { return error_; }

  static constexpr size_t kAlignment = 4096;
  static constexpr size_t kBufferSize = size_t{4} << 20;
  static constexpr size_t kBuffers = 5;
  static constexpr uint64_t kDurableEvery = uint64_t{32} << 20;

 private:
  struct AlignedFree {
    void operator()(char* p) const;
  };
  using Buffer = std::unique_ptr<char, AlignedFree>;

  bool Submit();  // hands the filled buffer to the writing thread
  void Run();
  void MakeDurable();  // the third thread
  bool WriteAt(const char* data, size_t size, uint64_t offset);

  int fd_;
  uint64_t offset_;  // where the filling buffer goes
  Buffer buffers_[kBuffers];
  size_t filling_ = 0;
  size_t filled_ = 0;

  std::mutex mutex_;
  std::condition_variable changed_;
  // The buffers handed over and not yet written: the ring's next `pending_` after `first_`,
  // each with its size. The first of them goes at `written_`, the others after it: the file
  // up to `written_` is written.
  size_t first_ = 0;
  size_t pending_ = 0;
  size_t pendingSize_[kBuffers] = {};
  uint64_t written_;
  uint64_t durable_;  // the file up to here the device holds for certain
  bool stop_ = false;
  bool direct_ = true;
  int error_ = 0;
  std::thread thread_;
  std::thread durability_;
};

}  // namespace telk
