#include "results/resultfiles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plotfilebuilder.h"
#include "readrows.h"
#include "shell/error.h"
#include "stripfilebuilder.h"
#include "tempdir.h"

namespace telk {
namespace {

TEST(ResultFiles, TheKindIsToldByTheContentNotTheName) {
  test::TPlotFileBuilder plot;
  plot.VariableList({{"time", 0}, {"p", 1}});
  plot.PlotRecord({0, 1});
  const struct {
    std::string name, bytes;
    TResultKind kind;
  } cases[] = {
      {"run.csv", plot.Bytes(), TResultKind::PlotFile},
      {"rstplt", test::StripFileText({{"time", 0}, {"p", 1}}, {{0, 1}}), TResultKind::StripFile},
      {"data.csv", "  0  1,5\r\n  1  2\r\n", TResultKind::DataFile},
      {"stripf", "time,p 1\n0,1\n", TResultKind::Csv},
      {"meas.txt", "t;sensor\n0,5;1,25\n", TResultKind::Csv},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    test::WriteBytes(dir / c.name, c.bytes);
    EXPECT_EQ(KindOfResultFile(dir / c.name), c.kind) << c.name;
    EXPECT_EQ(OpenResultFile(dir / c.name)->Kind(), c.kind) << c.name;
  }
}

TEST(ResultFiles, WhatDoesNotOpenIsSaid) {
  test::TempDir dir;
  test::WriteBytes(dir / "empty", "");
  test::WriteBytes(dir / "blank", "\n  \r\n");
  const struct {
    std::filesystem::path path;
    const char* message;
  } cases[] = {{dir / "none", "не найден"},
               {dir / "empty", "пуст"},
               {dir / "blank", "пуст"},
               {dir.path(), "не открывается"}};
  for (const auto& c : cases) {
    try {
      OpenResultFile(c.path);
      ADD_FAILURE() << c.path;
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(ResultFiles, TablesInTextOneRuleForEveryReader) {
  test::TempDir dir;
  // A CSV: columns by title (a unit in brackets aside), semicolons with decimal commas, an
  // empty field a missing point, a row cut short missing its last points.
  test::WriteBytes(dir / "meas.csv", "time;P 10 [bar];tempf 10\n0;1,5;300\n0,5;;301\n1;2,5\n");
  TRequest request;
  request.RequestItems = {MakeQueryItem("tempf", "10", 2, 0), MakeQueryItem("p", "10", 1, 0),
                          MakeQueryItem("voidg", "10", 1, 0)};
  const test::TReadRows csv = test::ReadRows(dir / "meas.csv", request);
  ASSERT_EQ(csv.rows.size(), 3u);
  EXPECT_EQ(csv.rows[0].second[0], 300.0f);  // as it is: no coefficients
  EXPECT_EQ(csv.rows[0].second[1], 1.5f);
  EXPECT_TRUE(std::isnan(csv.rows[1].second[1]));
  EXPECT_TRUE(std::isnan(csv.rows[2].second[0]));
  EXPECT_EQ(csv.result.itemFound, (std::vector<bool>{true, true, false}));

  // A number beyond single precision is infinite, as a table holds it.
  test::WriteBytes(dir / "huge.csv", "time,p 10\n0,1e300\n1e300,-1e300\n");
  const test::TReadRows huge = test::ReadRows(dir / "huge.csv", request);
  ASSERT_EQ(huge.rows.size(), 2u);
  EXPECT_EQ(huge.rows[0].second[1], INFINITY);
  EXPECT_EQ(huge.rows[1].first, INFINITY);
  EXPECT_EQ(huge.rows[1].second[1], -INFINITY);

  // A data file: the request's items by place; a row of another length names its line,
  // however long (a single line of many words is no table to pad).
  std::string data = "  0  1  2\n  1  3  4\n";
  test::WriteBytes(dir / "data.txt", data);
  const test::TReadRows rows = test::ReadRows(dir / "data.txt", request);
  ASSERT_EQ(rows.rows.size(), 2u);
  EXPECT_EQ(rows.rows[1].second[1], 4.0f);
  EXPECT_TRUE(std::isnan(rows.rows[1].second[2]));
  // A line of control characters only is as blank as one of spaces.
  test::WriteBytes(dir / "control.txt", "  0  1  2\n\001\r\n  1  3  4\n");
  EXPECT_EQ(test::ReadRows(dir / "control.txt", request).rows.size(), 2u);
  for (int k = 0; k < 400; ++k) data += "  " + std::to_string(k);
  test::WriteBytes(dir / "data.txt", data + "\n  3  5  6\n");
  try {
    test::ReadRows(dir / "data.txt", request);
    ADD_FAILURE() << "a long row read";
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find("Строка 3 файла"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace telk
