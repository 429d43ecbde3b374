// SPECTRA plot files: both shared samples against a third party's decodes, fields that touch,
// names and units, damaged files, a file that grows.

#include "spectra/pltfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "readrows.h"
#include "results/resultfiles.h"
#include "tempdir.h"

namespace telk {
namespace {

// Resolves a name inside the spectra folder of the shared sample directory, which TELK_SHARED_DIR
// fixes at build time.
std::filesystem::path Shared(const std::string& name) {
  return std::filesystem::path(TELK_SHARED_DIR) / "spectra" / name;
}

// Reads the whole file as bytes; if the file cannot be opened the stream is failed and the result
// is empty.
std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Asks for each name over all time, with coefficient 1 and shift 0, so values come back as stored.
TRequest RequestOf(const std::vector<std::string>& names) {
  TRequest request;
  request.StartTime = -INFINITY;
  request.EndTime = INFINITY;
  for (const std::string& name : names)
    request.RequestItems.push_back(MakeQueryItem(name, "", 1, 0));
  return request;
}

TEST(SpectraFile, BothSharedSamplesEqualTheirDecodes) {
  for (const std::string sample : {"six_digit", "nine_digit"}) {
    SCOPED_TRACE(sample);
    const auto path = Shared(sample + ".plt");
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no shared SPECTRA file " << path;
    // The decode is a CSV whose first line holds the titles: the time column, then one column per
    // variable.
    std::istringstream lines(Contents(Shared(sample + "_decode.csv")));
    std::string line, field;
    std::getline(lines, line);
    std::vector<std::string> titles;
    for (std::istringstream fields(line); std::getline(fields, field, ',');)
      titles.push_back(field);
    // 1087 titles are the time plus 1086 variables, all of which are requested, so value k of a
    // row lines up with title k + 1.
    ASSERT_EQ(titles.size(), 1087u);
    EXPECT_EQ(KindOfResultFile(path), TResultKind::SpectraFile);
    const test::TReadRows read =
        test::ReadRows(path, RequestOf({titles.begin() + 1, titles.end()}));
    size_t r = 0;
    for (; std::getline(lines, line); ++r) {
      ASSERT_LT(r, read.rows.size());
      std::istringstream fields(line);
      std::getline(fields, field, ',');
      // Both sides are floats parsed from text, so exact equality is required, not a tolerance.
      ASSERT_EQ(read.rows[r].first, std::strtof(field.c_str(), nullptr));
      for (size_t k = 0; std::getline(fields, field, ','); ++k) {
        ASSERT_EQ(read.rows[r].second[k], std::strtof(field.c_str(), nullptr))
            << titles[k + 1] << " row " << r;
      }
    }
    EXPECT_EQ(r, 2u);
    EXPECT_EQ(read.rows.size(), 2u);
  }
}

// Three variables, two times, fields of 12 that touch where a minus sign took the blank.
constexpr const char* kSmall =
    " NPLT  =   3\n"
    "        1.  SL-000-Time-0000-s       \n"
    "        2.  CV-100-Pres-atms-Pa      \n"
    "        3.  JN-100-_P-F-atms-Pa      \n"
    "\n"
    " 0.00000E+00-2.88313E+00 1.00000E+05\n"
    "\n"
    " 1.00000E+00-5.76622E+00  1.2345-100\n";

// Names in the file carry their unit as a last dash part, so "CV-100-Pres-atms-Pa" is asked for
// without "-Pa" and described with unit Pa.
TEST(SpectraFile, FieldsThatTouchNamesAndUnits) {
  test::TempDir dir;
  const auto path = dir / "small.plt";
  Write(path, kSmall);
  const test::TReadRows read =
      test::ReadRows(path, RequestOf({"CV-100-Pres-atms", "JN-100-_P-F-atms"}));
  const std::vector<std::pair<float, std::vector<float>>> expected = {{0, {-2.88313f, 1e5f}},
                                                                      {1, {-5.76622f, 0}}};
  EXPECT_EQ(read.rows, expected);
  TSpectraFile file(path);
  ASSERT_TRUE(file.Describe("JN-100-_P-F-atms"));
  EXPECT_EQ(file.Describe("JN-100-_P-F-atms")->Unit, "Pa");
  EXPECT_EQ(file.Describe("time")->Unit, "s");
  EXPECT_FALSE(file.Describe("SL-000-Time-0000"));  // the time is "time", as in every file
}

// Each case either fails with a message naming the line of the damage, or reads its whole blocks
// and reports the cut one as a problem.
TEST(SpectraFile, DamagedFilesAreNamedByLineAndKeepTheirWholeBlocks) {
  struct Case {
    const char* name;
    std::string text;
    const char* error;  // empty: read, the whole blocks kept and the cut one told
    size_t rows;
  };
  const std::string small = kSmall;
  const Case cases[] = {
      {"not a number", std::string(small).replace(small.find("1.00000E+05"), 11, " 1.0000x+05"),
       "Строка 6 файла", 0},
      {"a block too short",
       std::string(small).replace(small.find("-5.76622E+00  1.2345-100"), 24, "-5.76622E+00\n\n"),
       "Строка 8 файла", 0},
      {"a line of another width", small + "\n 2.00000E+00 1.0 2.0\n", "Строка 10 файла", 0},
      {"cut last block", small + "\n 2.00000E+00 1.00000E+00", "", 2},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir / "damaged.plt";
    Write(path, c.text);
    const TRequest request = RequestOf({"CV-100-Pres-atms"});
    const std::string failure = test::ReadFailure(path, request);
    // A non-empty expected message means the read must fail with it; the remaining case must read
    // cleanly.
    if (*c.error != '\0') {
      EXPECT_NE(failure.find(c.error), std::string::npos) << failure;
      continue;
    }
    EXPECT_EQ(failure, "");
    TSpectraFile file(path);
    size_t rows = 0;
    file.Read(request)->Scan([&](float, const std::vector<float>&) { return ++rows, true; });
    EXPECT_EQ(rows, c.rows);
    ASSERT_EQ(file.Problems().size(), 1u);
    EXPECT_NE(file.Problems()[0].find("кончается внутри блока значений в строке 10"),
              std::string::npos)
        << file.Problems()[0];
  }
  // What each failure says about the field.
  Write(dir / "x.plt", cases[0].text);
  EXPECT_NE(test::ReadFailure(dir / "x.plt", RequestOf({"time"}))
                .find("столбец 25: «1.0000x+05» - не число"),
            std::string::npos);
}

TEST(SpectraFile, AGrowingFileIsReadOnFromWhereTheLastScanEnded) {
  test::TempDir dir;
  const auto path = dir / "growing.plt";
  const std::string text = kSmall;
  const size_t second = text.rfind(" 1.00000E+00");
  // Cutting at second + 15 keeps the 12-character time of the second block and three characters of
  // its next field, so the file ends inside that block.
  Write(path, text.substr(0, second + 15));
  TSpectraFile file(path);
  const auto reading = file.Read(RequestOf({"CV-100-Pres-atms"}));
  std::vector<float> seen;
  const auto take = [&](float, const std::vector<float>& values) {
    seen.push_back(values[0]);
    return true;
  };
  reading->Scan(take);
  EXPECT_EQ(seen, std::vector<float>{-2.88313f});
  EXPECT_TRUE(file.EndsInsideRecord());
  Write(path, text);
  EXPECT_EQ(file.Refresh(), TFileWindow::Change::Grew);
  // The same reading goes on after Refresh and yields only the newly completed block.
  reading->Scan(take);
  EXPECT_EQ(seen, (std::vector<float>{-2.88313f, -5.76622f}));
}

}  // namespace
}  // namespace telk
