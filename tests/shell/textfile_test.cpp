#include "shell/textfile.h"

#include <gtest/gtest.h>

#include "../support/tempdir.h"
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

}  // namespace
}  // namespace telk
