// MELCOR plot files: the shared sample against a third party's decode (in both byte orders),
// names, units and the texts that name indices, a changed variable list, damaged files, the
// rows read where they lie, a file that grows.

#include "melcor/ptffile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "merit/filefigures.h"
#include "ptffilebuilder.h"
#include "readrows.h"
#include "results/resultfiles.h"
#include "tempdir.h"

namespace telk {
namespace {

// Shared test files sit under the directory that the build defines as TELK_SHARED_DIR.
std::filesystem::path Shared(const char* name) {
  return std::filesystem::path(TELK_SHARED_DIR) / "melcor" / name;
}

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file as bytes, from the start to the end of the stream.
  return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The decode: its titles, then each row's values as the text gives them.
struct TDecode {
  std::vector<std::string> titles;
  std::vector<std::vector<float>> rows;
};

// The first line gives the titles. Every later line becomes a row of floats, split at commas;
// strtof gives 0 for a field it cannot read.
TDecode ReadDecode(const std::filesystem::path& path) {
  TDecode decode;
  std::istringstream lines(Contents(path));
  std::string line;
  for (bool first = true; std::getline(lines, line); first = false) {
    std::istringstream fields(line);
    std::string field;
    std::vector<float> row;
    while (std::getline(fields, field, ',')) {
      if (first) {
        decode.titles.push_back(field);
      } else {
        row.push_back(std::strtof(field.c_str(), nullptr));
      }
    }
    if (!first) decode.rows.push_back(std::move(row));
  }
  return decode;
}

// Each name with an empty code, divided by 1 with nothing added, over all times.
TRequest RequestOf(const std::vector<std::string>& names) {
  TRequest request;
  request.StartTime = -INFINITY;
  request.EndTime = INFINITY;
  for (const std::string& name : names)
    request.RequestItems.push_back(MakeQueryItem(name, "", 1, 0));
  return request;
}

TEST(PtfFile, TheSharedSampleInBothByteOrdersEqualsTheDecode) {
  const auto sample = Shared("sample.ptf");
  if (!std::filesystem::exists(sample)) GTEST_SKIP() << "no shared MELCOR file " << sample;
  const TDecode decode = ReadDecode(Shared("sample_decode.csv"));
  ASSERT_EQ(decode.titles.size(), 197u);
  ASSERT_EQ(decode.rows.size(), 204u);
  test::TempDir dir;
  // TurnedPtf writes the same file in the other byte order, and the first bytes show that it
  // really was turned.
  Write(dir / "turned.ptf", test::TurnedPtf(Contents(sample)));
  EXPECT_EQ(Contents(dir / "turned.ptf").substr(0, 4), std::string("\0\0\0\4", 4));

  // The decode's columns, the time aside, and the one it leaves out.
  std::vector<std::string> names(decode.titles.begin() + 1, decode.titles.end());
  // WARP and CPU are asked after the decode's columns, so they are the last two values of each
  // row.
  names.push_back("WARP");
  names.push_back("CPU");
  for (const auto& path : {sample, dir / "turned.ptf"}) {
    SCOPED_TRACE(path.string());
    EXPECT_EQ(KindOfResultFile(path), TResultKind::MelcorFile);
    const test::TReadRows read = test::ReadRows(path, RequestOf(names));
    ASSERT_EQ(read.rows.size(), decode.rows.size());
    for (size_t r = 0; r < read.rows.size(); ++r) {
      const auto& [time, values] = read.rows[r];
      ASSERT_EQ(time, decode.rows[r][0]) << "row " << r;
      // k + 2 stops before the two added columns, and k + 1 skips the decode's time column.
      for (size_t k = 0; k + 2 < names.size(); ++k) {
        ASSERT_EQ(values[k], decode.rows[r][k + 1]) << names[k] << " row " << r;
      }
      // The run's speed: the time over the record's CPU time.
      const float warp = values[names.size() - 2], cpu = values[names.size() - 1];
      if (cpu > 0) {
        // Within 0.1% of the speed itself.
        EXPECT_NEAR(warp, time / cpu, 1e-3 * warp) << "row " << r;
      }
      if (time == 20.0f) {
        EXPECT_NEAR(warp, 1330.6, 0.05);
      }
    }
  }
}

TEST(PtfFile, NamesUnitsAndWhatTheTextsSayOfIndices) {
  const auto sample = Shared("sample.ptf");
  if (!std::filesystem::exists(sample)) GTEST_SKIP() << "no shared MELCOR file " << sample;
  TPtfFile file(sample);
  const auto catalogue = file.Catalogue({});
  ASSERT_TRUE(catalogue);
  // Each word of a record, from the time on: 4 + 197.
  ASSERT_EQ(catalogue->size(), 201u);
  const std::vector<std::string> first = {"time", "DT", "CPU", "CYCLE", "GLOBALENERGYERR", "WARP"};
  // The catalogue starts with the time and the record's own words, before the plotted variables.
  for (size_t k = 0; k < first.size(); ++k) EXPECT_EQ((*catalogue)[k].Name, first[k]);
  struct Case {
    const char* name;
    const char* description;
    const char* unit;
  };
  const Case cases[] = {
      {"CVH-P.1", "CVH-P.1 — BND-CV001", "Pa"},
      {"CVH-RHO.1.2", "CVH-RHO.1.2 — CVH-CV002", "kg/m3"},
      {"CVH-CVOLLIQ.3", "CVH-CVOLLIQ.3 — BND-CV003", "m3"},
      {"FL-MFLOW.1.2", "FL-MFLOW.1.2 — FL002", "kg/s"},
      {"CFVALU.201", "CFVALU.201 — CF-MFLOW-FL002", ""},
      {"CVH-TOT-M", "", "kg"},
      {"GLOBALENERGYERR", "", ""},
      {"FL-EFLOW.P.3", "FL-EFLOW.P.3 — FL003", "J/s"},
      {"DT", "шаг по времени", "s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Describe gives nothing for a name the file does not hold, as for CVH-P.4 below.
    const auto note = file.Describe(c.name);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->Description, c.description);
    EXPECT_EQ(note->Unit, c.unit);
  }
  EXPECT_FALSE(file.Describe("CVH-P.4"));
}

TEST(PtfFile, UnitsAsUnitsAreSpelled) {
  const std::pair<const char*, const char*> cases[] = {
      {"PA", "Pa"}, {"KG/M**3", "kg/m3"}, {"m**3", "m3"},   {"J/KG", "J/kg"},
      {"K", "K"},   {"M/S", "m/s"},       {"m3/s", "m3/s"}, {"", ""},
      {"-", "-"},   {"W/M**2", "W/m2"},   {"S", "s"}};
  // Each written form maps to its usual spelling: KG/M**3 becomes kg/m3, K stays and S becomes s.
  for (const auto& [written, spelled] : cases) EXPECT_EQ(PtfUnit(written), spelled) << written;
}

// Two KEY blocks, as a restart that changed what is plotted writes them.
std::string TwoLists(bool bigEndian) {
  test::TPtfFileBuilder ptf(bigEndian);
  ptf.Title("TWO LISTS");
  // The first list plots CVH-P at 1 and 2, and GLOBALENERGYERR. The second plots only CVH-P.2 and
  // CFVALU.201, so CVH-P.1 ends and CFVALU.201 begins there.
  ptf.Keys({{"CVH-P", "PA", {1, 2}}, {"GLOBALENERGYERR", "", {0}}});
  ptf.Text("CVH-VOLUME-NAME((1))DOME");
  // Row's first argument is the time and its fourth is the cycle, as the expected rows show.
  ptf.Row(0, 0.5f, 0.01f, 0, {100, 200, 1});
  ptf.Row(1, 0.5f, 0.02f, 2, {110, 210, 2});
  ptf.Keys({{"CVH-P", "PA", {2}}, {"CFVALU", "", {201}}});
  ptf.Row(2, 0.5f, 0.03f, 4, {220, 7});
  ptf.Row(3, 0.5f, 0.04f, 6, {230, 8});
  return ptf.Take();
}

TEST(PtfFile, ASecondKeyBlockStartsANewListAndTheAbsentValueFillsTheGaps) {
  test::TempDir dir;
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian);
    const auto path = dir / "two.ptf";
    Write(path, TwoLists(bigEndian));
    TRequest request = RequestOf({"CVH-P.1", "CVH-P.2", "CFVALU.201", "CYCLE"});
    // CVH-P.2 is divided by 10 and has 1 added, so 200 reads as 21.
    request.RequestItems[1] = MakeQueryItem("CVH-P.2", "", 10, 1);  // /10 + 1
    const test::TReadRows read = test::ReadRows(path, request);
    EXPECT_EQ(read.result.variableLists, 2);
    const std::vector<std::pair<float, std::vector<float>>> expected = {
        {0, {100, 21, 0, 0}}, {1, {110, 22, 0, 2}}, {2, {0, 23, 7, 4}}, {3, {0, 24, 8, 6}}};
    EXPECT_EQ(read.rows, expected);

    TPtfFile file(path);
    const auto last = file.Catalogue({});
    ASSERT_TRUE(last);
    EXPECT_EQ(last->back().Name, "CFVALU.201");
    // Catalogue gives the last list, and FirstCatalogue gives the first.
    EXPECT_EQ(file.FirstCatalogue()->back().Name, "GLOBALENERGYERR");
    EXPECT_EQ(file.RowStride(), 0u);  // rows of two lengths: read record by record
  }
}

TEST(PtfFile, DamagedFilesAreNamedByOffsetAndKeepTheirWholeRecords) {
  const auto good = [] {
    test::TPtfFileBuilder ptf;
    ptf.Keys({{"CVH-P", "PA", {1, 2}}});
    ptf.Row(0, 1, 1, 0, {1, 2});
    ptf.Row(1, 1, 1, 1, {3, 4});
    return ptf;
  };
  // The offset of the second row's mark: the KEY block is 2 marks and 5 records.
  const size_t keyBlock = 2 * 12 + (8 + 8) + (8 + 24) + (8 + 4) + (8 + 16) + (8 + 8);
  const size_t row = 12 + 8 + 16 + 8;
  struct Case {
    const char* name;
    std::function<std::string()> bytes;
    const char* error;  // empty: read, with the rows and problem below
    size_t rows;
  };
  const Case cases[] = {
      {"cut last record", [&] { return good().Bytes().substr(0, keyBlock + row + 30); }, "", 1},
      {"length words disagree",
       [&] {
         std::string bytes = good().Bytes();
         // The second row's record starts at 168 + 12, and its opening length says 24; its closing
         // word is set to 9.
         bytes[keyBlock + row + 12 + 4 + 24] = 9;  // the second row's closing length
         return bytes;
       },
       "смещение 180: длины записи в её начале и конце не совпадают (24 и 9)", 0},
      {"unknown mark",
       [&] {
         test::TPtfFileBuilder ptf = good();
         // A mark after the two rows, at 124 + 44 + 44 = 212.
         ptf.Record(".XY/");
         return ptf.Take();
       },
       "смещение 212: неизвестная метка «.XY/»", 0},
      {"counts do not match",
       [&] {
         test::TPtfFileBuilder ptf;
         ptf.Record("./*/");
         ptf.Record("KEY ");
         // The counts ask for three columns while only two indices follow. The block starts after
         // the 12-byte mark, hence offset 12.
         ptf.Record(ptf.Word(1) + ptf.Word(3));
         ptf.Record(std::string(24, 'P'));
         ptf.Record(ptf.Word(1));
         ptf.Record(std::string(16, ' '));
         ptf.Record(ptf.Word(1) + ptf.Word(2));  // two indices for three columns
         return ptf.Take();
       },
       "блок KEY на смещении 12: индексов столбцов 2 вместо 3", 0},
      {"row of the wrong length",
       [&] {
         test::TPtfFileBuilder ptf = good();
         // A third row with one value is 5 words, 20 bytes, where the KEY block's two columns make
         // 6 words, 24 bytes. Its record follows the mark at 212.
         ptf.Row(2, 1, 1, 2, {5});
         return ptf.Take();
       },
       "смещение 224: запись .TR/ в 20 байт, а по блоку KEY их 24", 0},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir / "damaged.ptf";
    Write(path, c.bytes());
    const TRequest request = RequestOf({"CVH-P.2"});
    const std::string failure = test::ReadFailure(path, request);
    // An empty error means the file must read, keeping the whole rows before the damage.
    if (*c.error != '\0') {
      EXPECT_NE(failure.find(c.error), std::string::npos) << failure;
      continue;
    }
    EXPECT_EQ(failure, "");
    TPtfFile file(path);
    const auto reading = file.Read(request);
    size_t rows = 0;
    // Counts the rows; the callback returns true to go on.
    reading->Scan([&](float, const std::vector<float>&) { return ++rows, true; });
    EXPECT_EQ(rows, c.rows);
    ASSERT_EQ(file.Problems().size(), 1u);
    EXPECT_NE(file.Problems()[0].find("кончается внутри записи на смещении 168"), std::string::npos)
        << file.Problems()[0];
    EXPECT_TRUE(file.EndsInsideRecord());
  }
}

TEST(PtfFile, FiguresOfEveryColumnFromTheRowsWhereTheyLie) {
  const auto sample = Shared("sample.ptf");
  if (!std::filesystem::exists(sample)) GTEST_SKIP() << "no shared MELCOR file " << sample;
  TPtfFile file(sample);
  TRequest every;
  every.StartTime = -INFINITY;
  every.EndTime = INFINITY;
  const auto catalogue = file.Catalogue({});
  ASSERT_TRUE(catalogue);
  for (const TRstpltData& entry : *catalogue) {
    if (entry.Name != "time") every.RequestItems.push_back(MakeQueryItem(entry.Name, "", 1, 0));
  }
  const auto reading = file.Read(every);
  // Present when the file holds a single list with rows at one stride.
  ASSERT_TRUE(reading->RawRows());  // one list, rows at one stride
  const TFileFigures figures = ReadFileFigures(file, every, {}, 0);
  const auto find = [&](const std::string& name) -> const THistoryFigures& {
    for (size_t k = 0; k < every.RequestItems.size(); ++k) {
      if (every.RequestItems[k].DisplayText == name) return *figures.figures[k];
    }
    // A name that was not requested fails the test instead of giving a default.
    throw std::runtime_error(name);
  };
  // The deck's control function: a ramp from 0 to 10 kg/s over the 20 s.
  EXPECT_EQ(find("CFVALU.201").records, 204);
  EXPECT_FLOAT_EQ(find("CFVALU.201").maximum, 10.0f);
  EXPECT_FLOAT_EQ(find("CFVALU.201").maximumTime, 20.0f);
  EXPECT_NEAR(find("CFVALU.201").integral, 100.0, 0.5);
  // The cycle number, an integer among the reals.
  EXPECT_EQ(find("CYCLE").maximum, 221.0);
  EXPECT_EQ(find("CYCLE").first, 0.0);
  EXPECT_FLOAT_EQ(find("CVH-P.1").last, 99969.96f);
}

TEST(PtfFile, AGrowingFileIsReadOnFromWhereTheLastScanEnded) {
  test::TempDir dir;
  const auto path = dir / "growing.ptf";
  test::TPtfFileBuilder ptf;
  ptf.Keys({{"CVH-P", "PA", {1}}});
  ptf.Row(0, 1, 1, 0, {1});
  const std::string head = ptf.Bytes();
  ptf.Row(1, 1, 1, 1, {2});
  ptf.Row(2, 1, 1, 2, {3});
  const std::string all = ptf.Bytes();
  // head + 20 bytes stops inside the second row.
  Write(path, all.substr(0, head.size() + 20));  // the second row half written
  TPtfFile file(path);
  const auto reading = file.Read(RequestOf({"CVH-P.1"}));
  std::vector<float> seen;
  const auto take = [&](float, const std::vector<float>& values) {
    seen.push_back(values[0]);
    return true;
  };
  reading->Scan(take);
  EXPECT_EQ(seen, std::vector<float>{1});
  EXPECT_TRUE(file.EndsInsideRecord());
  Write(path, all);
  // Refresh finds the file longer and reports Grew. The next Scan goes on from the cut row, not
  // from the start, so 1 is not seen twice.
  EXPECT_EQ(file.Refresh(), TFileWindow::Change::Grew);
  reading->Scan(take);
  EXPECT_EQ(seen, (std::vector<float>{1, 2, 3}));
  EXPECT_FALSE(file.EndsInsideRecord());
}

}  // namespace
}  // namespace telk
