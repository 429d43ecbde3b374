/*
 * Writes a stream to a file descriptor through a ring of aligned buffers. The caller fills one
 * buffer while a writer thread writes full ones in order with pwrite, using O_DIRECT when the
 * start offset is aligned. A second thread calls fdatasync after every kDurableEvery bytes. The
 * first error is kept and stops further writes, and Finish drains the ring and writes the partial
 * last buffer the usual way.
 */
#include "shell/directwriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

namespace telk {
namespace {

bool SetDirect(int fd, bool on) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return false;
  return ::fcntl(fd, F_SETFL, on ? (flags | O_DIRECT) : (flags & ~O_DIRECT)) == 0;
}

}  // namespace

void TDirectWriter::AlignedFree::operator()(char* p) const { std::free(p); }

TDirectWriter::TDirectWriter(int fd, uint64_t offset)
    : fd_(fd), offset_(offset), written_(offset), durable_(offset) {
  for (Buffer& buffer : buffers_) {
    buffer.reset(static_cast<char*>(std::aligned_alloc(kAlignment, kBufferSize)));
    if (!buffer) throw std::bad_alloc();
  }
  // Direct writes need an aligned file offset, so an unaligned start writes the usual way
  // throughout.
  direct_ = offset % kAlignment == 0 && SetDirect(fd_, true);
  // Started only after every buffer exists, since both threads use them.
  thread_ = std::thread([this] { Run(); });
  durability_ = std::thread([this] { MakeDurable(); });
}

TDirectWriter::~TDirectWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  // Run keeps writing pending buffers even after stop_, so the ring is emptied before the join; a
  // partly filled buffer is not written here.
  if (thread_.joinable()) thread_.join();
  if (durability_.joinable()) durability_.join();
  if (direct_) SetDirect(fd_, false);
}

bool TDirectWriter::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t n = std::min(bytes.size(), kBufferSize - filled_);
    std::memcpy(buffers_[filling_].get() + filled_, bytes.data(), n);
    filled_ += n;
    bytes.remove_prefix(n);
    if (filled_ == kBufferSize && !Submit()) return false;
  }
  return true;
}

bool TDirectWriter::Submit() {
  std::unique_lock lock(mutex_);
  // The buffer to fill next must not be one still waiting to be written.
  changed_.wait(lock, [this] { return pending_ + 1 < kBuffers || error_ != 0; });
  if (error_ != 0) return false;
  pendingSize_[filling_] = filled_;
  ++pending_;
  lock.unlock();
  changed_.notify_all();
  offset_ += filled_;
  filling_ = (filling_ + 1) % kBuffers;
  filled_ = 0;
  return true;
}

bool TDirectWriter::Finish() {
  {
    std::unique_lock lock(mutex_);
    // Waits until the writer thread has written, or passed over after an error, every full buffer.
    changed_.wait(lock, [this] { return pending_ == 0; });
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
  durability_.join();
  // The last buffer is rarely a whole number of blocks: it goes the usual way.
  if (direct_) {
    direct_ = false;
    if (!SetDirect(fd_, false) && error_ == 0) error_ = errno;
  }
  if (error_ == 0 && filled_ > 0) {
    WriteAt(buffers_[filling_].get(), filled_, offset_);
    offset_ += filled_;
    filled_ = 0;
  }
  return error_ == 0;
}

void TDirectWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return pending_ > 0 || stop_; });
    if (pending_ == 0) return;
    const char* data = buffers_[first_].get();
    const size_t size = pendingSize_[first_];
    // written_ is the file offset of the oldest pending buffer, since buffers are taken in ring
    // order and each advances it by its size.
    const uint64_t offset = written_;
    const bool failed = error_ != 0;
    lock.unlock();
    // After a failure the rest is only taken off the ring: the writer of the text is told.
    if (!failed) WriteAt(data, size, offset);
    lock.lock();
    first_ = (first_ + 1) % kBuffers;
    --pending_;
    written_ += size;
    changed_.notify_all();
  }
}

void TDirectWriter::MakeDurable() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // The lock is released during fdatasync, so durable_ takes the snapshot of written_ made
    // before the call; bytes written meanwhile wait for the next round.
    changed_.wait(lock, [this] { return written_ - durable_ >= kDurableEvery || stop_; });
    if (stop_) return;  // the owner's fsync makes the rest durable
    const uint64_t written = written_;
    lock.unlock();
    const bool done = ::fdatasync(fd_) == 0;
    const int error = errno;
    lock.lock();
    if (!done && error_ == 0 && error != EINVAL) error_ = error;
    durable_ = written;
  }
}

bool TDirectWriter::WriteAt(const char* data, size_t size, uint64_t offset) {
  while (size > 0) {
    const ssize_t written = ::pwrite(fd_, data, size, static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      // Dropping O_DIRECT and retrying the same write lets a file system without direct I/O be
      // written the usual way.
      if (errno == EINVAL && direct_) {  // the file system takes no direct writes
        direct_ = false;
        if (SetDirect(fd_, false)) continue;
      }
      const int error = errno;
      std::lock_guard lock(mutex_);
      if (error_ == 0) error_ = error;
      return false;
    }
    // pwrite may write less than asked, so the loop goes on from where it stopped.
    data += written;
    size -= static_cast<size_t>(written);
    offset += static_cast<uint64_t>(written);
  }
  return true;
}

}  // namespace telk
