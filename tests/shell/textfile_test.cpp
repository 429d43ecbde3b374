#include "shell/textfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <thread>

#include <cerrno>
#include <random>

#include "../support/tempdir.h"
#include "shell/directwriter.h"
#include "shell/error.h"

namespace telk {
namespace {

using test::ReadBytes;
using test::TempDir;

TEST(SplitLines, AnyLineEnd) {
  const std::pair<std::string, TextLines> cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\rc", {"a", "b", "c"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\n\r\nb", {"a", "", "b"}},
      {"\n", {""}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(SplitLines(text), lines);
}

TEST(TextFile, WritesWindows1251WithCrLfAndReadsItBack) {
  TempDir dir;
  const auto path = dir / "out.txt";
  WriteTextFile(path, {"Запрос", "", "1.5"});
  EXPECT_EQ(ReadBytes(path), "\xC7\xE0\xEF\xF0\xEE\xF1\r\n\r\n1.5\r\n");
  EXPECT_EQ(ReadTextFile(path), (TextLines{"Запрос", "", "1.5"}));
}

TEST(TextFile, ReplacingKeepsNoTemporaryFiles) {
  TempDir dir;
  const auto path = dir / "vkt.cfg";
  WriteFileAtomically(path, "old");
  WriteFileAtomically(path, "new");
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(TextFile, AFailedWriteNamesTheFileAndLeavesTheOldOneWhole) {
  TempDir dir;
  // A folder where the file should be: the rename fails after the data was written.
  const auto blocked = dir / "blocked";
  std::filesystem::create_directory(blocked);
  test::WriteBytes(blocked / "inside", "keep");
  try {
    WriteTextFile(blocked, {"x"});
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find(blocked.string()), std::string::npos);
  }
  EXPECT_EQ(ReadBytes(blocked / "inside"), "keep");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  const auto nowhere = dir / "missing" / "file.txt";
  EXPECT_THROW(WriteTextFile(nowhere, {"x"}), Error);
  EXPECT_THROW(ReadTextFile(nowhere), Error);
}

// Large files go past the page cache after their first megabytes; pieces of any size and
// at any offset must still make the same file, also where the file system refuses direct
// writes (a memory file system).
TEST(TextFile, ALargeFileWrittenInPiecesOfAnySizeReadsBackWhole) {
  std::mt19937 random(3);
  // Past the first megabytes written the usual way, and twice round the direct writer's ring.
  std::string bytes(43 * 1000 * 1000 + 123, '\0');
  for (char& c : bytes) c = static_cast<char>('a' + random() % 26);
  const size_t pieces[] = {1, 4095, 4097, 5 << 20, 3 << 20, 7, 8 << 20, 1 << 12};
  TempDir dir;
  std::vector<std::filesystem::path> paths = {dir / "large.txt"};
  std::unique_ptr<TempDir> memory;
  if (std::filesystem::is_directory("/dev/shm")) {
    ::setenv("TMPDIR", "/dev/shm", 1);
    memory = std::make_unique<TempDir>();
    ::unsetenv("TMPDIR");
    paths.push_back(*memory / "large.txt");
  }
  for (const auto& path : paths) {
    TAtomicFileWriter writer(path);
    size_t at = 0;
    for (size_t i = 0; at < bytes.size(); ++i) {
      const size_t n = std::min(pieces[i % std::size(pieces)], bytes.size() - at);
      writer.Write(std::string_view(bytes).substr(at, n));
      at += n;
    }
    writer.Commit();
    EXPECT_TRUE(ReadBytes(path) == bytes) << path;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);
  }
}

TEST(TextFile, AnAbandonedLargeWriteLeavesTheOldFileWhole) {
  TempDir dir;
  const auto path = dir / "data.txt";
  WriteFileAtomically(path, "old");
  {
    TAtomicFileWriter writer(path);  // a save cancelled after its first 20 MB
    const std::string piece(5 << 20, 'x');
    for (int i = 0; i < 4; ++i) writer.Write(piece);
  }
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Writing to a named pipe (as to /dev/null) goes into it: the pipe is not replaced by a file.
TEST(TextFile, APipeIsWrittenIntoNotReplaced) {
  test::TempDir dir;
  const std::filesystem::path pipe = dir / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] {
    std::ifstream in(pipe, std::ios::binary);
    received.assign(std::istreambuf_iterator<char>(in), {});
  });
  const std::string text(10 << 20, 'x');  // past the size that goes past the page cache
  WriteFileAtomically(pipe, text);
  reader.join();
  EXPECT_EQ(received.size(), text.size());
  EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(DirectWriter, AFailedWriteIsReported) {
  TempDir dir;
  test::WriteBytes(dir / "read-only", "");
  const int fd = ::open((dir / "read-only").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  {
    TDirectWriter writer(fd, 0);
    const std::string buffer(TDirectWriter::kBufferSize, 'x');
    bool written = true;
    for (int i = 0; i < 3 && written; ++i) written = writer.Write(buffer);
    EXPECT_FALSE(written && writer.Finish());
    EXPECT_EQ(writer.Error(), EBADF);
  }
  ::close(fd);
}

}  // namespace
}  // namespace telk
