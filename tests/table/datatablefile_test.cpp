#include "table/datatablefile.h"

#include <gtest/gtest.h>

#include "readrows.h"
#include "shell/codepage.h"
#include "tempdir.h"

namespace telk {
namespace {

TDataTable LongTable(size_t rows) {
  TDataTable table({{"time", "p"}, {"0", "10"}}, '.');
  for (size_t r = 0; r < rows; ++r) {
    const float values[] = {static_cast<float>(r * 3) + 0.1f};
    table.AppendRow(static_cast<float>(r) + 0.5f, values);
  }
  return table;
}

std::string Joined(const TextLines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

TEST(WriteDataFile, StreamsTheLinesTheTableShows) {
  test::TempDir dir;
  for (const size_t rows : {size_t(0), size_t(3), size_t(200000)}) {
    const TDataTable table = LongTable(rows);
    ASSERT_TRUE(WriteDataFile(dir / "data.txt", table));
    EXPECT_EQ(test::ReadBytes(dir / "data.txt"), Joined(DataFileLines(table))) << rows;
  }
  EXPECT_EQ(DataFileLines(LongTable(2)),
            (TextLines{"  0.5  0.100000001490116", "  1.5  3.09999990463257"}));
  // A cell a user typed outside ASCII: written as every text file of the program is.
  TDataTable edited = LongTable(2);
  edited.SetCell(1, 3, "нет");
  ASSERT_TRUE(WriteDataFile(dir / "edited.txt", edited));
  EXPECT_EQ(test::ReadBytes(dir / "edited.txt"), EncodeFileText(Joined(DataFileLines(edited))));
  EXPECT_EQ(DataFileLines(edited)[1], "  1.5  нет");
  // Edited cells far into a long table: their lines as typed, the rest from the values.
  TDataTable long_ = LongTable(200000);
  long_.SetCell(1, 2 + 123456, "1,5");
  long_.SetCell(0, 2 + 199999, "");
  ASSERT_TRUE(WriteDataFile(dir / "long.txt", long_));
  const TextLines lines = DataFileLines(long_);
  EXPECT_EQ(lines[123456], "  123456.5  1,5");
  EXPECT_EQ(lines[199999], "    599997.125");
  EXPECT_EQ(test::ReadBytes(dir / "long.txt"), Joined(lines));
}

TEST(WriteDataFile, AStoppedSaveLeavesTheOldFileWhole) {
  test::TempDir dir;
  test::WriteBytes(dir / "data.txt", "old\r\n");
  int calls = 0;
  EXPECT_FALSE(WriteDataFile(dir / "data.txt", LongTable(300000), [&](int64_t done, int64_t whole) {
    EXPECT_GE(done, 0);
    EXPECT_LE(done, whole);
    EXPECT_GE(whole, 300000);
    return ++calls < 2;  // the user presses "Отмена" during the save
  }));
  EXPECT_EQ(test::ReadBytes(dir / "data.txt"), "old\r\n");
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1u);  // no temporary file left
}

// The data file a table writes reads back through the one reader of result files: every
// value as the table holds it.
TEST(DataFile, GivesBackTheFileItsTableWrote) {
  test::TempDir dir;
  const TDataTable table = LongTable(4);
  ASSERT_TRUE(WriteDataFile(dir / "data.txt", table));
  TRequest request;
  request.RequestItems = {MakeQueryItem("p", "10", 1, 0)};
  const test::TReadRows read = test::ReadRows(dir / "data.txt", request);
  ASSERT_EQ(read.rows.size(), 4u);
  for (size_t r = 0; r < read.rows.size(); ++r) {
    EXPECT_EQ(read.rows[r].first, table.Values(0)[r]);
    EXPECT_EQ(read.rows[r].second, (std::vector<float>{table.Values(1)[r]}));
  }
}

}  // namespace
}  // namespace telk
