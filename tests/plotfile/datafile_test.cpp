/*
 * Checks that WriteDataFile puts on disk exactly the lines DataFileLines makes from a table, each
 * ended by CR LF. This holds for tables of zero, a few and many rows, and a non-ASCII cell is
 * encoded through EncodeFileText. It also checks that a save stopped by its progress callback
 * keeps the old file byte for byte and leaves no other file in the directory.
 */
#include "plotfile/datafile.h"

#include <gtest/gtest.h>

#include "shell/codepage.h"
#include "tempdir.h"

namespace telk {
namespace {

// Builds a header row, a fixed first data row, then `rows` more. With rows = 2 the row indices run
// 0 to 3, so [3][1] is the last row's p cell.
TTableRows LongTable(size_t rows) {
  TTableRows table = {{"time", "p"}, {"0", "10"}};
  for (size_t r = 0; r < rows; ++r) {
    table.push_back({std::to_string(r) + ".5", std::to_string(r * 3)});
  }
  return table;
}

std::string Joined(const TextLines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

TEST(WriteDataFile, StreamsTheLinesTheProgramWrites) {
  test::TempDir dir;
  for (const size_t rows : {size_t(0), size_t(3), size_t(200000)}) {
    const TTableRows table = LongTable(rows);
    ASSERT_TRUE(WriteDataFile(dir / "data.txt", table));
    // The expected bytes come from DataFileLines itself, so this compares the streamed writing
    // with the line-by-line form.
    EXPECT_EQ(test::ReadBytes(dir / "data.txt"), Joined(DataFileLines(table))) << rows;
  }
  // A cell a user typed outside ASCII: written as every text file of the program is.
  TTableRows edited = LongTable(2);
  edited[3][1] = "нет";
  ASSERT_TRUE(WriteDataFile(dir / "edited.txt", edited));
  EXPECT_EQ(test::ReadBytes(dir / "edited.txt"), EncodeFileText(Joined(DataFileLines(edited))));
}

TEST(WriteDataFile, AStoppedSaveLeavesTheOldFileWhole) {
  test::TempDir dir;
  test::WriteBytes(dir / "data.txt", "old\r\n");
  int calls = 0;
  // The 300000 rows make the callback run more than once. It returns false on its second call, and
  // each percent it is given must lie within 0..100.
  EXPECT_FALSE(WriteDataFile(dir / "data.txt", LongTable(300000), [&](int percent) {
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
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

}  // namespace
}  // namespace telk
