/*
 * Reads whole files into memory and splits them into lines, and writes files through a temporary
 * file renamed into place. TAtomicFileWriter opens a temporary beside the target, or the target
 * itself when it is a device or pipe. Write takes bytes, moving to a TDirectWriter for the rest of
 * a large file, and Commit finishes, syncs, closes and renames. Failures throw Error carrying the
 * path and the system's reason.
 */
#include "shell/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "shell/codepage.h"
#include "shell/directwriter.h"
#include "shell/error.h"

namespace telk {
namespace {

std::string SystemReason(int error) { return std::strerror(error); }

[[noreturn]] void ThrowFileError(const char* what, const std::filesystem::path& path, int error) {
  throw Error(std::string(what) + " \"" + path.string() + "\": " + SystemReason(error));
}

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // A short write is no error: the loop writes what remains, and an interrupted call is retried.
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

mode_t NewFileMode(const std::filesystem::path& path) {
  struct stat existing {};
  // An existing file's permission bits carry over to its replacement; otherwise 0666 less the
  // umask, so umask 022 gives 0644.
  if (::stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
  // The umask can only be read by setting it, so it is set to 0 and put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

TextLines SplitLines(std::string_view text) {
  TextLines lines;
  lines.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // CR LF counts as one break: "a\r\nb" gives "a" and "b", while "a\r\rb" gives "a", "" and "b".
    if (text[i] == '\n' || text[i] == '\r') {
      lines.emplace_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  // Text after the last break is a line of its own; empty text gives no lines.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) ThrowFileError("Не удалось открыть файл", path, errno);
  std::string bytes;
  struct stat info {};
  // The size is only reserved for a regular file; the loop reads until end of file regardless.
  if (::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode)) {
    bytes.reserve(static_cast<size_t>(info.st_size));
  }
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowFileError("Не удалось прочитать файл", path, errno);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  return bytes;
}

TextLines ReadTextFile(const std::filesystem::path& path) {
  return SplitLines(DecodeFileText(ReadFileBytes(path)));
}

bool LooksBinary(std::string_view bytes) {
  const std::string_view head = bytes.substr(0, 1 << 16);
  size_t control = 0;
  for (const char c : head) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0) return true;
    // Tab, line feed, vertical tab, form feed, carriage return and the old end-of-file mark.
    const bool usual = (byte >= 9 && byte <= 13) || byte == 26;
    if (byte < 32 && !usual) ++control;
  }
  // Binary when more than one byte in twenty of the first 64 KB is such a control byte: of 100
  // bytes, 6 make it binary and 5 do not.
  return control * 20 > head.size();
}

TAtomicFileWriter::TAtomicFileWriter(std::filesystem::path path) : path_(std::move(path)) {
  // A device or a pipe (/dev/null, a named pipe another program reads) is written straight
  // into: renaming a temporary file over it would replace the device itself with a file.
  struct stat target {};
  if (::stat(path_.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode)) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) ThrowFileError("Не удалось записать файл", path_, errno);
    return;
  }
  const std::filesystem::path folder =
      path_.has_parent_path() ? path_.parent_path() : std::filesystem::path(".");
  // The temporary sits in the target's own folder, so the rename stays within one file system;
  // mkstemp fills in the X's.
  temporary_ = (folder / ("." + path_.filename().string() + ".XXXXXX")).string();
  fd_ = ::mkstemp(temporary_.data());
  if (fd_ < 0) ThrowFileError("Не удалось записать файл", path_, errno);
  // The temporary gets the mode the finished file should have, taken from the file it replaces.
  if (::fchmod(fd_, NewFileMode(path_)) != 0) {
    const int error = errno;
    ::close(std::exchange(fd_, -1));
    ::unlink(temporary_.c_str());
    ThrowFileError("Не удалось записать файл", path_, error);
  }
}

TAtomicFileWriter::~TAtomicFileWriter() {
  direct_.reset();  // its thread writes to the descriptor
  if (fd_ >= 0) {
    ::close(fd_);
    // Reached only without Commit, which leaves fd_ at -1.
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
  }
}

void TAtomicFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0) ThrowFileError("Не удалось записать файл", path_, EBADF);
  // A large file goes past the page cache from the first block boundary after its first
  // megabytes on; small files, devices and pipes are written the usual way.
  constexpr uint64_t kDirectFrom = uint64_t{8} << 20;
  // Only a temporary file goes direct. Were a block 4096 bytes and written_ 10000, the boundary
  // would be 12288: 2288 bytes go buffered first, so the direct part starts aligned.
  if (!direct_ && !temporary_.empty() && written_ + bytes.size() >= kDirectFrom) {
    constexpr uint64_t kBlock = TDirectWriter::kAlignment;
    const uint64_t boundary = (written_ + kBlock - 1) / kBlock * kBlock;
    const size_t head = std::min<size_t>(bytes.size(), boundary - written_);
    WriteBuffered(bytes.substr(0, head));
    bytes.remove_prefix(head);
    // From here on every Write goes to the direct writer, which starts at the offset already
    // written.
    direct_ = std::make_unique<TDirectWriter>(fd_, written_);
  }
  if (direct_) {
    if (!direct_->Write(bytes)) ThrowFileError("Не удалось записать файл", path_, direct_->Error());
    return;
  }
  WriteBuffered(bytes);
}

void TAtomicFileWriter::WriteBuffered(std::string_view bytes) {
  if (!WriteAll(fd_, bytes)) ThrowFileError("Не удалось записать файл", path_, errno);
  written_ += bytes.size();
}

void TAtomicFileWriter::Commit() {
  int error = 0;
  if (direct_) {
    // The first error is kept; the descriptor is closed regardless, but sync and rename are
    // skipped after an error.
    if (!direct_->Finish()) error = direct_->Error();
    direct_.reset();
  }
  const bool straight = temporary_.empty();
  // Syncing before the rename puts the new data on disk before it takes the old file's name.
  if (error == 0 && !straight && ::fsync(fd_) != 0) error = errno;
  if (::close(std::exchange(fd_, -1)) != 0 && error == 0) error = errno;
  if (error == 0 && !straight && ::rename(temporary_.c_str(), path_.c_str()) != 0) error = errno;
  if (error != 0) {
    // On failure the temporary is removed and the old file stays as it was.
    if (!straight) ::unlink(temporary_.c_str());
    ThrowFileError("Не удалось записать файл", path_, error);
  }
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  TAtomicFileWriter writer(path);
  writer.Write(bytes);
  writer.Commit();
}

void WriteTextFile(const std::filesystem::path& path, const TextLines& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    // Every line, the last one too, ends in CR LF, whatever breaks the text was read with.
    text += "\r\n";
  }
  WriteFileAtomically(path, EncodeFileText(text));
}

}  // namespace telk
