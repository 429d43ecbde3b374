/*
 * Reads a file through TFileWindow with positioned reads (pread) and never a mapping, so another
 * program may change the file meanwhile. Each request is served, in this order, from bytes the
 * caller lent, from the one buffer when the whole range lies in it, or by a Fill that reads at
 * least a chunk from the requested position. Fill pads past what the file gave with zeros and
 * records in fileEnd_ where the real bytes stop, so callers that need real data can tell it from
 * padding. Refresh compares the path's device and inode with the open file's, and then its size.
 */
#include "shell/filewindow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace telk {

// Int32 and Real32 copy the file's bytes straight into native values, so they read correctly only
// on a little-endian machine.
static_assert(std::endian::native == std::endian::little,
              "restart-plot files are little-endian; reading them elsewhere needs byte swaps");

TFileWindow::~TFileWindow() { Close(); }

bool TFileWindow::Open(const std::filesystem::path& path) {
  Close();
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode)) {
    Close();
    return false;
  }
  size_ = info.st_size;
  device_ = info.st_dev;
  inode_ = info.st_ino;
  bufferLength_ = 0;
  return true;
}

TFileWindow::Change TFileWindow::Refresh(const std::filesystem::path& path) {
  struct stat named {};
  // When the path cannot be looked at, the open descriptor and its recorded size stay as they are.
  if (fd_ < 0 || ::stat(path.c_str(), &named) != 0) return Change::None;  // gone: keep it
  if (named.st_dev != device_ || named.st_ino != inode_) {
    // Open closes the old file first, so when the new one cannot be opened the window is left
    // closed and None is returned.
    return Open(path) ? Change::Replaced : Change::None;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return Change::None;
  const int64_t size = info.st_size;
  if (size == size_) return Change::None;
  // The buffered bytes may no longer match the file, so the next request reads again.
  bufferLength_ = 0;
  const bool grew = size > size_;
  size_ = size;
  return grew ? Change::Grew : Change::Shrank;
}

void TFileWindow::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  bufferLength_ = 0;
}

void TFileWindow::Fill(int64_t pos, size_t n) {
  // At least a chunk is read so that nearby requests hit the buffer: with a 64 KiB chunk, a 4-byte
  // request reads 65536 bytes.
  const size_t want = std::max(n, chunk_);
  if (buffer_.size() < want) buffer_.resize(want);
  bufferStart_ = pos;
  bufferLength_ = want;
  const size_t got = ReadInto(pos, buffer_.data(), want);
  // Bytes past what the file gave read as zero.
  std::memset(buffer_.data() + got, 0, want - got);
  fileEnd_ = pos + static_cast<int64_t>(got);
  // A short read inside the recorded size: the file was cut while we read it.
  if (got < want && pos >= 0 && fileEnd_ < size_) size_ = fileEnd_;
}

size_t TFileWindow::ReadInto(int64_t pos, unsigned char* to, size_t n) const {
  // A negative position reads nothing, so Fill gives all zeros.
  if (pos < 0) return 0;
  size_t got = 0;
  while (fd_ >= 0 && got < n) {
    const ssize_t r = ::pread(fd_, to + got, n - got, pos + static_cast<int64_t>(got));
    if (r < 0 && errno == EINTR) continue;
    // Zero is the file's end; an error also stops, keeping what was read before it.
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

const unsigned char* TFileWindow::Bytes(int64_t pos, size_t n) {
  if (const unsigned char* lent = Lent(pos, n)) return lent;
  // The buffer serves only a range wholly inside it: with the buffer at 1000 holding 65536 bytes,
  // pos 66534 and n 4 end at 66538, past 66536, and refill from 66534.
  if (bufferLength_ == 0 || pos < bufferStart_ ||
      pos + static_cast<int64_t>(n) > bufferStart_ + static_cast<int64_t>(bufferLength_)) {
    Fill(pos, n);
  }
  return buffer_.data() + (pos - bufferStart_);
}

const unsigned char* TFileWindow::WholeBytes(int64_t pos, size_t n) {
  if (const unsigned char* lent = Lent(pos, n)) return lent;
  if (pos < 0 || n > std::max(chunk_, size_t(1) << 16)) return nullptr;
  const unsigned char* bytes = Bytes(pos, n);
  // fileEnd_ comes from the fill that serves the bytes, so zero padding past the file's end yields
  // null.
  return pos + static_cast<int64_t>(n) <= fileEnd_ ? bytes : nullptr;
}

int32_t TFileWindow::Int32(int64_t pos) {
  int32_t value;
  std::memcpy(&value, Bytes(pos, 4), 4);
  return value;
}

float TFileWindow::Real32(int64_t pos) {
  float value;
  if (const unsigned char* lent = Lent(pos, 4)) {
    std::memcpy(&value, lent, 4);
    return value;
  }
  std::memcpy(&value, Bytes(pos, 4), 4);
  // Lent bytes are returned as they are; buffered ones are checked against fileEnd_, which is
  // valid only after Bytes.
  if (pos < 0 || pos + 4 > fileEnd_) return NAN;
  return value;
}

int64_t TFileWindow::Find(int64_t from, std::string_view pattern) {
  // A step of at least twice the pattern makes each pass advance by at least the pattern's length
  // plus one.
  const size_t step = std::max(chunk_, pattern.size() * 2);
  for (int64_t pos = std::max<int64_t>(from, 0); pos < size_;) {
    const size_t n =
        static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(step), size_ - pos));
    if (n < pattern.size()) break;
    const unsigned char* bytes = Bytes(pos, n);
    const void* hit = ::memmem(bytes, n, pattern.data(), pattern.size());
    if (hit != nullptr) return pos + (static_cast<const unsigned char*>(hit) - bytes);
    // Consecutive pieces overlap by the pattern's length less one, so a match across their border
    // is found: a 10-byte pattern in 65536-byte pieces moves on by 65527.
    pos += static_cast<int64_t>(n - pattern.size() + 1);
  }
  return size_;
}

std::optional<TFileWindow::TLine> TFileWindow::LineAt(int64_t& offset, size_t longest) {
  constexpr size_t kUsualLine = 4096;
  const int64_t left = size_ - offset;
  if (left <= 0) return std::nullopt;
  size_t n = static_cast<size_t>(std::min<int64_t>(left, kUsualLine));
  const auto* bytes = reinterpret_cast<const char*>(Bytes(offset, n));
  const auto* end = static_cast<const char*>(std::memchr(bytes, '\n', n));
  if (end == nullptr && static_cast<int64_t>(n) < left) {
    // No line end in the first 4096 bytes while more remain: the line is looked for again in a
    // piece of up to `longest` bytes, at most a chunk.
    n = static_cast<size_t>(std::min<int64_t>(left, std::min(longest, chunk_)));
    bytes = reinterpret_cast<const char*>(Bytes(offset, n));
    end = static_cast<const char*>(std::memchr(bytes, '\n', n));
  }
  TLine line;
  // The offset stays put for a line that is too long.
  if (end == nullptr && static_cast<int64_t>(n) < left) {
    line.tooLong = true;
    return line;
  }
  // Without a line end, the rest of the file is the last line.
  const size_t length = end != nullptr ? static_cast<size_t>(end - bytes) : n;
  line.text = std::string_view(bytes, length);
  if (!line.text.empty() && line.text.back() == '\r') line.text.remove_suffix(1);
  line.ended = end != nullptr;
  // The offset moves past the CR as well as the LF: "ab\r\n" at 0 gives "ab" and offset 4.
  offset += static_cast<int64_t>(end != nullptr ? length + 1 : length);
  return line;
}

}  // namespace telk
