#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace telk {

// Positioned reads of a file through one buffer. The file is never mapped: another program
// may write, grow, shrink or replace it while we read. Bytes past the end read as zero;
// when a read finds the file shorter than it was, Size() shrinks to what is there.
class TFileWindow {
 public:
  TFileWindow() = default;
  ~TFileWindow();
  TFileWindow(const TFileWindow&) = delete;
  TFileWindow& operator=(const TFileWindow&) = delete;

  // Opens for reading, denying no access to others; false when the system refuses.
  bool Open(const std::filesystem::path& path);

  // What became of the file since it was opened or last looked at.
  enum class Change { None, Grew, Shrank, Replaced };
  // Looks at the file again: its size now, and whether `path` still names it. A file that
  // was replaced is opened anew. The buffer is dropped unless nothing changed.
  Change Refresh(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // The size recorded at Open, or less when the file has since been found shorter.
  int64_t Size() const { return size_; }

  // How much is read at once when a position is not in the buffer: small for hopping from
  // record to record, large for reading through the file.
  void SetChunkSize(size_t bytes) { chunk_ = bytes; }
  size_t ChunkSize() const { return chunk_; }

  // The n bytes at pos (n at most the chunk size), valid until the next call.
  const unsigned char* Bytes(int64_t pos, size_t n);
  // The n bytes at pos when the file holds them all and they fit the buffer; null otherwise.
  const unsigned char* WholeBytes(int64_t pos, size_t n);

  // Reads up to n bytes at pos straight into `to` (the caller's room, not the buffer); how
  // many were read: fewer only at the file's end. Safe on several threads at once.
  size_t ReadInto(int64_t pos, unsigned char* to, size_t n) const;

  // Bytes of the file at `start` read by the caller (ReadInto), which Bytes, WholeBytes,
  // Int32 and Real32 give from where they lie until EndLoan instead of reading them again.
  void Lend(const unsigned char* bytes, int64_t start, size_t length) {
    lent_ = bytes;
    lentStart_ = start;
    lentLength_ = length;
  }
  void EndLoan() { lent_ = nullptr; }

  int32_t Int32(int64_t pos);
  // The 4-byte real at pos; NaN when the file does not hold all four bytes.
  float Real32(int64_t pos);

  // A line of a text file: its text without its line end (LF or CR LF); `ended` false for a
  // last line without one, `tooLong` when no line end comes within the longest allowed.
  struct TLine {
    std::string_view text;
    bool ended = false;
    bool tooLong = false;
  };
  // The line at `offset`, which moves past it; none at the file's end. A usual line is
  // found in the buffer; a long one is looked for in a piece up to `longest` bytes (at most
  // the chunk size). Valid until the next read.
  std::optional<TLine> LineAt(int64_t& offset, size_t longest);

  // The first position from `from` on where `pattern` stands, or Size() when none does.
  int64_t Find(int64_t from, std::string_view pattern);

 private:
  void Fill(int64_t pos, size_t n);
  // The n bytes at pos where they lie among the lent ones; null when not all of them do.
  const unsigned char* Lent(int64_t pos, size_t n) const {
    if (lent_ == nullptr || pos < lentStart_ ||
        pos + static_cast<int64_t>(n) > lentStart_ + static_cast<int64_t>(lentLength_)) {
      return nullptr;
    }
    return lent_ + (pos - lentStart_);
  }

  int fd_ = -1;
  int64_t size_ = 0;
  uint64_t device_ = 0, inode_ = 0;  // which file is open
  size_t chunk_ = 1 << 16;
  std::vector<unsigned char> buffer_;
  int64_t bufferStart_ = 0;
  size_t bufferLength_ = 0;  // bytes of buffer_ in use (zero padding included)
  int64_t fileEnd_ = 0;      // end of the bytes the file really gave, for the last fill
  const unsigned char* lent_ = nullptr;
  int64_t lentStart_ = 0;
  size_t lentLength_ = 0;
};

}  // namespace telk
