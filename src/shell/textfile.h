#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace telk {

class TDirectWriter;

using TextLines = std::vector<std::string>;

// Splits text into lines at CR LF, LF or a lone CR; a final line break adds no empty line.
TextLines SplitLines(std::string_view text);

// All bytes of a file. Throws Error naming the file when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

// The lines of a text file, decoded as DecodeFileText says.
TextLines ReadTextFile(const std::filesystem::path& path);

// Whether the bytes are no text at all (a binary file): a zero byte, or many control bytes
// other than tabs, line and page breaks, near the start.
bool LooksBinary(std::string_view bytes);

// Writes a file through a temporary file in the same folder: Commit() renames it into place,
// so the old file stays whole until the new one is complete. Without Commit() the temporary
// file is removed. A device or a pipe (/dev/null, a named pipe) is written straight into
// instead. Errors throw Error naming the file.
class TAtomicFileWriter {
 public:
  explicit TAtomicFileWriter(std::filesystem::path path);
  ~TAtomicFileWriter();
  TAtomicFileWriter(const TAtomicFileWriter&) = delete;
  TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

  void Write(std::string_view bytes);
  void Commit();

 private:
  std::filesystem::path path_;
  std::string temporary_;  // empty when writing straight into a device or pipe
  int fd_ = -1;
  void WriteBuffered(std::string_view bytes);

  uint64_t written_ = 0;                   // through the page cache
  std::unique_ptr<TDirectWriter> direct_;  // the rest of a large file
};

// Replaces the file with the given bytes through a temporary file in the same folder and
// an atomic rename: a failed write leaves the old file whole. Throws Error naming the file.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Writes lines, each ended by CR LF, encoded as EncodeFileText says.
void WriteTextFile(const std::filesystem::path& path, const TextLines& lines);

}  // namespace telk
