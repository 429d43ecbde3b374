/*
 * Tests filling a data table from a result file and following a file that is still being written.
 * A TFollowedFill is built on a path and a request, and Fill reads everything that is present.
 * Each later Refresh compares the file with what was read. It reports Nothing, Appended (rows
 * added to the same table) or Refilled (the table read again from scratch). The tables keep two
 * header rows, names and then codes, above the data, and Cell takes the column first, then the row
 * counted from the first header row. A table made by DataRowsOnly takes the rows a refresh added
 * through TakeNewRows.
 */
#include "document/datafill.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plotfilebuilder.h"
#include "reading/catalogue.h"
#include "reading/extraction.h"
#include "readrows.h"
#include "stripfilebuilder.h"
#include "tempdir.h"

namespace telk {
namespace {

// Asks for p and tempf of code 100 over a time range wider than any test file, each divided by 1
// with 0 added, so the cells show the raw values.
TRequest PressureAndTemperature() {
  TRequest request;
  request.StartTime = -1;
  request.EndTime = 99999;
  request.RequestItems = {MakeQueryItem("p", "100", 1, 0), MakeQueryItem("tempf", "100", 1, 0)};
  return request;
}

// A calculation's plot file as it is written: the bytes so far, then more of them.
class GrowingFile {
 public:
  // Three records at times 0, 1 and 2, with p = 10 + r and tempf = 300 + r, so each row can be
  // checked by its numbers.
  GrowingFile() {
    builder_.VariableList({{"time", 0}, {"p", 100}, {"tempf", 100}});
    for (int r = 0; r < 3; ++r) builder_.PlotRecord({r * 1.0f, 10.0f + r, 300.0f + r});
  }
  test::TPlotFileBuilder& Builder() { return builder_; }
  // Writes the first `bytes` bytes of what was built (all when negative).
  void Write(long bytes = -1) {
    const std::string& all = builder_.Bytes();
    // A negative count takes the whole built file; any other count cuts it, which is how a record
    // still being written is made.
    test::WriteBytes(path(), all.substr(0, bytes < 0 ? all.size() : static_cast<size_t>(bytes)));
  }
  std::filesystem::path path() const { return dir_ / "rstplt"; }

 private:
  test::TempDir dir_;
  test::TPlotFileBuilder builder_;
};

TEST(FollowedFill, RefreshReadsWhatTheFileGained) {
  GrowingFile file;
  const long whole = static_cast<long>(file.Builder().Bytes().size());
  // Five bytes short of the end cuts the third record, so Fill must stop after two whole rows and
  // leave the rest for a refresh.
  file.Write(whole - 5);  // the last record is still being written
  TFollowedFill follow(file.path(), PressureAndTemperature(), '.');
  TDataTable table;
  follow.Fill(table);
  EXPECT_EQ(
      CellTexts(table),
      (TTableRows{
          {"time", "p", "tempf"}, {"0", "100", "100"}, {"0", "10", "300"}, {"1", "11", "301"}}));
  // The file has not changed since Fill, so the partial record must still not be added.
  EXPECT_EQ(follow.Refresh(table), TFollowedFill::TRefresh::Nothing);

  file.Write();  // the record is whole now
  EXPECT_EQ(follow.Refresh(table), TFollowedFill::TRefresh::Appended);
  ASSERT_EQ(table.DataRows(), 3u);
  // Column 2 is tempf, and row 4 is the third data row under the two header rows: 300 + 2.
  EXPECT_EQ(table.Cell(2, 4), "302");
  EXPECT_EQ(follow.Refresh(table), TFollowedFill::TRefresh::Nothing);

  // A restart: a new variable list in another order, matched as a fill matches it.
  file.Builder().RestartBlock(2);
  // tempf now comes before p, yet the record 3, 303, 13 must land as p = 13 and tempf = 303 in row
  // 5.
  file.Builder().VariableList({{"time", 0}, {"tempf", 100}, {"p", 100}});
  file.Builder().PlotRecord({3.0f, 303.0f, 13.0f});
  file.Write();
  EXPECT_EQ(follow.Refresh(table), TFollowedFill::TRefresh::Appended);
  ASSERT_EQ(table.DataRows(), 4u);
  EXPECT_EQ(table.Cell(1, 5), "13");
  EXPECT_EQ(table.Cell(2, 5), "303");
  EXPECT_EQ(follow.Refresh(table), TFollowedFill::TRefresh::Nothing);
}

// A strip run still being written is followed as a restart-plot file is: a record cut in
// the middle of a line waits for the rest.
TEST(FollowedFill, AStripFileAsItGrows) {
  test::TempDir dir;
  const std::vector<std::pair<std::string, int32_t>> variables = {
      {"time", 0}, {"p", 100}, {"tempf", 100}};
  std::string text = test::StripFileText(variables, {{0.0f, 10.0f, 300.0f}});
  const std::string next = test::StripRecordText({1.0f, 11.0f, 301.0f});
  // One whole record of text, then the next record with its last six characters left off.
  test::WriteBytes(dir / "stripf", text + next.substr(0, next.size() - 6));
  TFollowedFill follow(dir / "stripf", PressureAndTemperature(), '.');
  TDataTable table;
  follow.Fill(table);
  EXPECT_EQ(table.DataRows(), 1u);
  // The fill stopped before the cut record, and the file reports that it ends inside one.
  EXPECT_TRUE(follow.File().EndsInsideRecord());
  test::WriteBytes(dir / "stripf", text + next);
  EXPECT_EQ(follow.Refresh(table), TFollowedFill::TRefresh::Appended);
  EXPECT_EQ(
      CellTexts(table),
      (TTableRows{
          {"time", "p", "tempf"}, {"0", "100", "100"}, {"0", "10", "300"}, {"1", "11", "301"}}));
  EXPECT_EQ(follow.Refresh(table), TFollowedFill::TRefresh::Nothing);
}

TEST(FollowedFill, AShorterOrReplacedFileIsReadAgain) {
  GrowingFile file;
  file.Write();
  TFollowedFill follow(file.path(), PressureAndTemperature(), '.');
  TDataTable table;
  follow.Fill(table);
  ASSERT_EQ(table.DataRows(), 3u);

  // A new run into the same file: it starts shorter.
  test::TPlotFileBuilder rerun;
  rerun.VariableList({{"time", 0}, {"p", 100}, {"tempf", 100}});
  rerun.PlotRecord({0.0f, 50.0f, 500.0f});
  // One record in place of three: the file is now shorter than what was read, so the refresh
  // cannot append and must read it again.
  test::WriteBytes(file.path(), rerun.Bytes());
  EXPECT_EQ(follow.Refresh(table), TFollowedFill::TRefresh::Refilled);
  ASSERT_EQ(table.DataRows(), 1u);
  EXPECT_EQ(table.Cell(1, 2), "50");

  // Replaced by another file of the same name (written beside it, then renamed).
  rerun.PlotRecord({1.0f, 51.0f, 501.0f});
  rerun.PlotRecord({2.0f, 52.0f, 502.0f});
  const auto beside = file.path().parent_path() / "new";
  test::WriteBytes(beside, rerun.Bytes());
  // The renamed-in file is longer than the one-record file it replaces, yet the result must be
  // Refilled and not Appended, so a replacement is told apart from growth by more than the length.
  std::filesystem::rename(beside, file.path());
  EXPECT_EQ(follow.Refresh(table), TFollowedFill::TRefresh::Refilled);
  ASSERT_EQ(table.DataRows(), 3u);
  // Column 1 is p, and row 4 is the third data row: 52, from the third record.
  EXPECT_EQ(table.Cell(1, 4), "52");
}

TEST(FollowedFill, TheAnimationTableTakesTheNewRows) {
  GrowingFile file;
  file.Write();
  TFollowedFill follow(file.path(), PressureAndTemperature(), '.');
  TDataTable data;
  follow.Fill(data);
  // Made before the refresh, so it holds only the first three rows until it takes the new one.
  TDataTable animation = data.DataRowsOnly();
  file.Builder().PlotRecord({3.0f, 13.0f, 303.0f});
  file.Write();
  ASSERT_EQ(follow.Refresh(data), TFollowedFill::TRefresh::Appended);
  EXPECT_EQ(animation.DataRows(), 3u);  // shares the values, sees its own rows
  EXPECT_TRUE(animation.TakeNewRows(data));
  EXPECT_EQ(CellTexts(animation).back(), (std::vector<std::string>{"3", "13", "303"}));
}

// A refresh that reads megabytes makes room for the rows it expects: the animation table
// still shares the values and follows.
TEST(FollowedFill, TheAnimationTableFollowsALargeRefresh) {
  test::TempDir dir;
  test::TPlotFileBuilder builder;
  test::TPlotFileBuilder::Variables variables = {{"time", 0}};
  TRequest request;
  request.StartTime = -1;
  request.EndTime = 1e30;
  // 2000 codes of p make each record 2001 floats, about 8 KB, so hundreds of records add megabytes
  // in one refresh.
  for (int v = 1; v <= 2000; ++v) {
    variables.push_back({"p", v});
    request.RequestItems.push_back(MakeQueryItem("p", std::to_string(v), 1, 0));
  }
  builder.VariableList(variables);
  std::vector<float> record(variables.size());
  const auto add = [&](int records) {
    for (int r = 0; r < records; ++r) {
      record[0] += 1;
      // Each value is the record's time plus its column, so the last column of any row can be
      // compared across the two tables.
      for (size_t v = 1; v < record.size(); ++v) record[v] = record[0] + static_cast<float>(v);
      builder.PlotRecord(record);
    }
    test::WriteBytes(dir / "rstplt", builder.Bytes());
  };
  add(3);
  TFollowedFill follow(dir / "rstplt", request, '.');
  TDataTable data;
  follow.Fill(data);
  TDataTable animation = data.DataRowsOnly();
  for (const int records : {500, 1100}) {  // 4 MB, then 9 MB more
    SCOPED_TRACE(records);
    add(records);
    ASSERT_EQ(follow.Refresh(data), TFollowedFill::TRefresh::Appended);
    EXPECT_TRUE(animation.TakeNewRows(data));
    EXPECT_EQ(animation.DataRows(), data.DataRows());
    // The animation table has no header rows, so its last row is DataRows() - 1, while data's is
    // HeaderRows() + DataRows() - 1; column 2000 is p of code 2000.
    EXPECT_EQ(animation.Cell(2000, animation.DataRows() - 1),
              data.Cell(2000, data.HeaderRows() + data.DataRows() - 1));
  }
  // 3 + 500 + 1100 records.
  EXPECT_EQ(animation.DataRows(), 1603u);
}

TEST(FillDataTable, CellsAreTheTextsOfTheExtractedRows) {
  test::TPlotFileBuilder b;
  b.VariableList({{"time", 0}, {"p", 100}, {"tempf", 100}});
  for (int r = 0; r < 50; ++r) {
    b.PlotRecord({r * 0.1f, 1e5f + r / 3.0f, 300.0f - r * 1e-7f});
  }
  test::TempDir dir;
  test::WriteBytes(dir / "rstplt", b.Bytes());
  TRequest request;
  request.StartTime = -1;
  request.EndTime = 99999;
  // tempf is halved with 1 added, and voidg of code 7 is a variable this file does not hold. The
  // expected rows come from ReadRows with the same request, so both paths must agree cell for
  // cell.
  request.RequestItems = {MakeQueryItem("tempf", "100", 2, 1), MakeQueryItem("p", "100", 1, 0),
                          MakeQueryItem("voidg", "7", 1, 0)};

  TTableRows expected = DataTableHeader(request);
  for (const auto& [time, values] : test::ReadRows(dir / "rstplt", request).rows) {
    expected.push_back(DataTableRow(time, values, ','));
  }
  TDataTable table;
  const TExtractionResult result =
      FillDataTable(*OpenResultFile(dir / "rstplt"), request, ',', table);
  EXPECT_EQ(result.records, 50);
  EXPECT_EQ(CellTexts(table), expected);
  // Here column 2 is p, after time and tempf.
  EXPECT_EQ(table.Values(2).size(), 50u);  // one contiguous column per variable
}

TEST(FillDataTable, RowsExpectedFewerOrMoreThanComeGiveEveryRowOnce) {
  test::TPlotFileBuilder b;
  b.VariableList({{"time", 0}, {"p", 100}, {"tempf", 100}});
  for (int r = 0; r < 40; ++r) b.PlotRecord({r * 1.0f, 10.0f + r, 300.0f + r});
  test::TempDir dir;
  test::WriteBytes(dir / "rstplt", b.Bytes());
  // An expected-row count of 1 is far too few, 40 is exact and 1000 is far too many; each must
  // still give all 40 rows, once each.
  for (const size_t expected : {size_t{1}, size_t{40}, size_t{1000}}) {
    SCOPED_TRACE(expected);
    TDataTable table;
    FillDataTable(*OpenResultFile(dir / "rstplt"), PressureAndTemperature(), '.', table, {},
                  expected);
    ASSERT_EQ(table.DataRows(), 40u);
    // Values holds only data rows: index 39 is the fortieth record, at time 39.
    EXPECT_EQ(table.Values(0)[39], 39.0f);
    EXPECT_EQ(table.Values(1)[0], 10.0f);
    EXPECT_EQ(table.Values(2)[39], 339.0f);
  }
}

TEST(FillDataTable, RealFileEveryVariable) {
  const auto path = test::SharedDir() / "rstplt" / "lm_pwr_rstplt.bin";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no shared file " << path;
  const std::unique_ptr<TResultFile> file = OpenResultFile(path);
  const auto catalogue = file->Catalogue();
  ASSERT_TRUE(catalogue.has_value());
  TRequest request;
  request.StartTime = -1;
  request.EndTime = 1e30f;
  // Asks for every code of every catalogue entry, so every variable in the shared file is
  // compared.
  for (const TRstpltData& entry : *catalogue) {
    for (const int32_t code : entry.Codes) {
      request.RequestItems.push_back(MakeQueryItem(entry.Name, std::to_string(code), 1, 0));
    }
  }
  TTableRows expected = DataTableHeader(request);
  for (const auto& [time, values] : test::ReadRows(path, request).rows) {
    expected.push_back(DataTableRow(time, values, '.'));
  }
  TDataTable table;
  FillDataTable(*file, request, '.', table);
  ASSERT_EQ(table.DataRows(), 2u);
  EXPECT_EQ(CellTexts(table), expected);
}

}  // namespace
}  // namespace telk
