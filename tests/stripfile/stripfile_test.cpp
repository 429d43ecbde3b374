/*
 * Checks the strip-file reader against hand-written and generated text files and a shared run. The
 * Fortran real parser is tested on its own first. A hand-made file's catalogue and rows must read
 * exactly, a record cut at the end must be reported, and the same reading must pick up the rest
 * once the file grows. Damaged records must fail with the line where the record starts and the
 * detail of the damage. Rows from a strip file must equal rows read from a binary restart-plot
 * file built from the same values with the same request.
 */
#include "stripfile/stripfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "plotfilebuilder.h"
#include "readrows.h"
#include "shell/error.h"
#include "shell/fortranreal.h"
#include "stripfilebuilder.h"
#include "tempdir.h"

namespace telk {
namespace {

// Wraps the items in a request that spans all time.
TRequest Every(std::vector<TQuerydata> items) {
  TRequest request;
  request.StartTime = -INFINITY;
  request.EndTime = INFINITY;
  request.RequestItems = std::move(items);
  return request;
}

// Numbers may drop the exponent letter ("1.234567-100"), use D, or lack digits around the point;
// out-of-range exponents become 0 or infinity rather than failing, while trailing text, a bare E,
// a doubled sign or an empty field give no value.
TEST(FortranReal, FormsRelapWrites) {
  const struct {
    const char* text;
    std::optional<float> value;
  } cases[] = {
      {"1.250325E+01", 12.50325f},
      {"-6.000000E+02", -600.0f},
      {"0.000000E+00", 0.0f},
      {"1.234567-100", 0.0f},
      {"-1.5+100", -INFINITY},
      {"2.5D-01", 0.25f},
      {"7.", 7.0f},
      {"+3", 3.0f},
      {".5e1", 5.0f},
      {"abc", std::nullopt},
      {"1.2E", std::nullopt},
      {"1.2E+0x", std::nullopt},
      {"--1", std::nullopt},
      {"", std::nullopt},
      {"1.0E+01.5", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFortranReal(c.text), c.value) << c.text;
}

// A strip file written by hand: names repeated for their codes, CR LF line ends, a
// three-digit exponent without its letter.
const char* kHandMade =
    "  RELAP5/3.3gl          strip file                05-May-22    09:20:13   \r\n"
    " a small run\r\n"
    "  plotinf          6         0\r\n"
    "  plotalf   time      p         p         tempf     cntrlvar\r\n"
    "  plotnum          0  10010000  20010000  10010000         5\r\n"
    "  plotrec         0.000000E+00   1.500000E+05  -2.250000E+00   3.000000E+02\r\n"
    "   1.234567-100\r\n"
    "  plotrec         5.000000E-01   1.600000E+05  -2.000000E+00   3.010000E+02\r\n"
    "   7.500000E+00\r\n";

TEST(StripFile, AHandMadeFileReadsExactly) {
  test::TempDir dir;
  test::WriteBytes(dir / "stripf", kHandMade);
  TStripFile file(dir / "stripf");
  const auto catalogue = file.Catalogue({});
  ASSERT_TRUE(catalogue.has_value());
  // The catalogue keeps names in the order first seen and gathers each name's codes, so the two p
  // columns share one entry.
  EXPECT_EQ(
      *catalogue,
      (TCatalogue{
          {"time", {0}}, {"p", {10010000, 20010000}}, {"tempf", {10010000}}, {"cntrlvar", {5}}}));
  EXPECT_TRUE(file.Problems().empty());
  // Values come back divided by the coefficient and then shifted: tempf 300 with coefficient 2 and
  // shift 1 gives 300 / 2 + 1 = 151. voidg is not in the file, so its column is 0 and it is marked
  // not found.
  const TRequest request =
      Every({MakeQueryItem("p", "20010000", 1, 0), MakeQueryItem("cntrlvar", "5", 1, 0),
             MakeQueryItem("tempf", "10010000", 2, 1), MakeQueryItem("voidg", "1", 1, 0)});
  const test::TReadRows read = test::ReadRows(dir / "stripf", request);
  ASSERT_EQ(read.rows.size(), 2u);
  EXPECT_EQ(read.rows[0].first, 0.0f);
  // Each record holds five values, four on the plotrec line and cntrlvar on the next; the first
  // cntrlvar "1.234567-100" underflows to 0.
  EXPECT_EQ(read.rows[0].second, (std::vector<float>{-2.25f, 0.0f, 151.0f, 0.0f}));
  EXPECT_EQ(read.rows[1].first, 0.5f);
  EXPECT_EQ(read.rows[1].second, (std::vector<float>{-2.0f, 7.5f, 151.5f, 0.0f}));
  EXPECT_EQ(read.result.itemFound, (std::vector<bool>{true, true, true, false}));
}

TEST(StripFile, ACutLastRecordEndsTheReadingAtTheRecordBefore) {
  test::TempDir dir;
  std::string text = kHandMade;
  text += "  plotrec         1.000000E+00   1.700000E+05\r\n";  // the rest never written
  test::WriteBytes(dir / "stripf", text);
  const std::unique_ptr<TResultFile> file = OpenResultFile(dir / "stripf");
  const std::unique_ptr<TResultReading> reading =
      file->Read(Every({MakeQueryItem("p", "10010000", 1, 0)}));
  std::vector<float> times;
  reading->Scan([&](float time, const std::vector<float>&) {
    times.push_back(time);
    return true;
  });
  EXPECT_EQ(times, (std::vector<float>{0.0f, 0.5f}));
  ASSERT_EQ(file->Problems().size(), 1u);
  EXPECT_NE(file->Problems()[0].find("записи plotrec в строке 10"), std::string::npos)
      << file->Problems()[0];
  EXPECT_TRUE(file->EndsInsideRecord());

  // The calculation writes the rest: the next scan reads it, and only it.
  text += "   1.800000E+00   3.020000E+02   8.000000E+00\r\n";
  test::WriteBytes(dir / "stripf", text);
  EXPECT_EQ(file->Refresh(), TFileWindow::Change::Grew);
  reading->Scan([&](float time, const std::vector<float>& values) {
    times.push_back(time);
    EXPECT_EQ(values, (std::vector<float>{1.7e5f}));
    return true;
  });
  EXPECT_EQ(times, (std::vector<float>{0.0f, 0.5f, 1.0f}));
  EXPECT_TRUE(file->Problems().empty());
}

TEST(StripFile, DamagedRecordsAreNamedByTheirLine) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {
          std::string(kHandMade) + "  plotrec         1.000000E+00   x.7E+05  1  2\r\n   3\r\n",
          "Строка 10 файла",
      },
      {std::string(kHandMade) + "  plotrec         1.000000E+00   1  2  3\r\n"
                                "  plotrec         2.000000E+00   1  2  3  4\r\n",
       "Строка 10 файла"},
      {std::string(kHandMade) + "   1.0   2.0\r\n", "Строка 8 файла"},
  };
  // Column 34 is where "x.7E+05" starts, after the 9-character plotrec tag, 9 blanks, the
  // 12-character time and 3 blanks; the second case ends a record early with the next plotrec, the
  // third adds a continuation line after a complete record. Each message names the line where its
  // record starts, 10 or 8.
  const char* what[] = {"столбец 34: «x.7E+05» — не число", "в записи plotrec 4 значений вместо 5",
                        "в записи plotrec больше 5 значений"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    test::TempDir dir;
    test::WriteBytes(dir / "stripf", cases[i].text);
    const std::string message =
        test::ReadFailure(dir / "stripf", Every({MakeQueryItem("p", "10010000", 1, 0)}));
    EXPECT_NE(message.find(cases[i].message), std::string::npos) << message;
    EXPECT_NE(message.find(what[i]), std::string::npos) << message;
  }
}

// The same values written as a strip file and as a restart-plot file give the same rows,
// with coefficients, a shift and a window.
TEST(StripFile, TheSameRowsAsTheRestartPlotFileOfTheSameValues) {
  // The name p appears with two codes, so rows must be matched by code as well as by name.
  const std::vector<std::pair<std::string, int32_t>> variables = {
      {"time", 0}, {"p", 100010000}, {"p", 100020000}, {"tempf", 100010000}, {"mflowj", 100010000}};
  std::mt19937 random(3);
  std::uniform_real_distribution<double> value(-1e6, 1e6);
  std::vector<std::vector<float>> records;
  for (int r = 0; r < 60; ++r) {
    // 60 records at t = 0, 0.25, ..., 14.75.
    std::vector<float> record = {static_cast<float>(r * 0.25)};
    for (size_t k = 1; k < variables.size(); ++k) {
      // Values with six digits, which E format with seven gives back exactly.
      char text[32];
      // %.5E gives six significant digits; parsing the text back makes the float the exact value
      // both files will hold.
      std::snprintf(text, sizeof text, "%.5E", value(random));
      record.push_back(std::stof(text));
    }
    records.push_back(record);
  }
  test::TPlotFileBuilder plot;
  plot.VariableList(variables);
  for (const auto& record : records) plot.PlotRecord(record);
  test::TempDir dir;
  test::WriteBytes(dir / "rstplt", plot.Bytes());
  test::WriteBytes(dir / "stripf", test::StripFileText(variables, records));
  TRequest request;
  request.StartTime = 2;
  request.ShiftTime = -0.5;
  request.EndTime = 11;
  // Items come in another order than the file's: tempf is shifted by -273.15, p is divided by 1e5.
  request.RequestItems = {
      MakeQueryItem("tempf", "100010000", 1, -273.15f), MakeQueryItem("p", "100020000", 1e5f, 0),
      MakeQueryItem("mflowj", "100010000", 1, 0), MakeQueryItem("p", "100010000", 1, 0)};
  const test::TReadRows fromPlot = test::ReadRows(dir / "rstplt", request);
  const test::TReadRows fromStrip = test::ReadRows(dir / "stripf", request);
  EXPECT_EQ(fromStrip.rows.size(), 35u);
  EXPECT_EQ(fromStrip.rows, fromPlot.rows);
  // Besides equal rows, both readers must count the same records.
  EXPECT_EQ(fromStrip.result.records, fromPlot.result.records);
}

TEST(StripFile, TheSharedStripRun) {
  const auto path = test::SharedDir() / "stripf" / "lm_pwr_stripf.txt";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no shared file " << path;
  const std::unique_ptr<TResultFile> file = OpenResultFile(path);
  EXPECT_EQ(file->Kind(), TResultKind::StripFile);
  const auto catalogue = file->Catalogue();
  ASSERT_TRUE(catalogue.has_value());
  size_t entries = 0;
  for (const TRstpltData& entry : *catalogue) entries += entry.Codes.size();
  EXPECT_EQ(entries, 321u);  // the time and 320 values; plotinf says one more
  EXPECT_EQ(catalogue->front(), (TRstpltData{"time", {0}}));
  EXPECT_EQ((*catalogue)[1], (TRstpltData{"cntrlvar", {110, 120}}));
  // The first record's line: "0.000000E+00   1.250325E+01   5.662500E+02   6.000000E+02".
  const test::TReadRows read = test::ReadRows(
      path,
      Every({MakeQueryItem("cntrlvar", "110", 1, 0), MakeQueryItem("tempf", "555500000", 1, 0),
             MakeQueryItem("httemp", "555000101", 1, 0)}));
  ASSERT_EQ(read.rows.size(), 201u);
  EXPECT_EQ(read.rows[0].first, 0.0f);
  EXPECT_EQ(read.rows[0].second, (std::vector<float>{12.50325f, 566.25f, 600.0f}));
  EXPECT_EQ(read.rows[1].first, 0.5001979f);
  EXPECT_EQ(read.rows.back().first, 100.0038f);
  EXPECT_TRUE(file->Problems().empty());

  // A file holding only its header gives no rows, yet its one variable list is counted and the
  // item is found in it.
  const auto header = test::SharedDir() / "stripf" / "lm_header_only_stripf.txt";
  const test::TReadRows none =
      test::ReadRows(header, Every({MakeQueryItem("rhof", "555010000", 1, 0)}));
  EXPECT_TRUE(none.rows.empty());
  EXPECT_EQ(none.result.variableLists, 1);
  EXPECT_EQ(none.result.itemFound, (std::vector<bool>{true}));
}

}  // namespace
}  // namespace telk
