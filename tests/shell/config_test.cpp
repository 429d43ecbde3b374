/*
 * Checks the configuration file kept in a directory. A missing file gives no value. Paths with
 * Cyrillic or CJK characters come back unchanged. Short, empty or overlong contents are read into
 * exactly five remembered paths.
 */
#include "shell/config.h"

#include <gtest/gtest.h>

#include "../support/tempdir.h"

namespace telk {
namespace {

using test::TempDir;
using test::WriteBytes;

TEST(Configuration, MissingFileIsReportedAsAbsent) {
  TempDir dir;
  EXPECT_FALSE(ReadConfiguration(dir.path()).has_value());
}

TEST(Configuration, WrittenFilesComeBackByteForByte) {
  TempDir dir;
  const TRememberedFiles files{"/tmp/запрос.i", "/home/u/расчёт/indta", "/data/日本/rstplt",
                               "/tmp/strip", "/tmp/model.tlk"};
  WriteConfiguration(dir.path(), files);
  EXPECT_EQ(ReadConfiguration(dir.path()), files);
}

TEST(Configuration, ShortEmptyAndOddFiles) {
  struct Case {
    const char* bytes;
    TRememberedFiles files;
  };
  // Both CRLF and LF end a line. Blank or space-only lines before the first path are skipped and
  // leading spaces trimmed, while an empty line after it keeps its slot. Lines past the fifth are
  // dropped and missing ones read as empty.
  const Case cases[] = {
      {"a\r\nb\r\nc\r\n", {"a", "b", "c", "", ""}},
      {"", {"", "", "", "", ""}},
      {"\r\n/req\r\n/deck\r\n/plot\r\n/data\r\n/model\r\n",
       {"/req", "/deck", "/plot", "/data", "/model"}},
      {"  \r\n\r\n  /req\r\n/deck", {"/req", "/deck", "", "", ""}},
      {"1\n2\n3\n4\n5\n6\n7\n", {"1", "2", "3", "4", "5"}},
      {"1\n\n3\n", {"1", "", "3", "", ""}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteBytes(dir / kConfigurationFileName, c.bytes);
    EXPECT_EQ(ReadConfiguration(dir.path()), c.files) << c.bytes;
  }
}

}  // namespace
}  // namespace telk
