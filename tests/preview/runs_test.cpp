/*
 * Tests comparing two curves and reading a measured or computed run from disk. The comparison
 * interpolates one curve at the other's times over their common range. ReadRun tells a CSV, a
 * whitespace-separated data file and a plot file apart, and returns titled columns found by
 * RunColumn. A fixture writes each input into a temporary directory and supplies one request,
 * whose items name the columns of a data file and are read from a plot file.
 */
#include "preview/runs.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plotfilebuilder.h"
#include "preview/curvecompare.h"
#include "shell/error.h"
#include "tempdir.h"

namespace telk {
namespace {

// Points are added one by one in the given order, so tests can build curves with repeated or
// backward times.
TCurve Curve(std::vector<double> x, std::vector<double> y) {
  TCurve curve;
  for (size_t i = 0; i < x.size(); ++i) AddPoint(curve, x[i], y[i]);
  return curve;
}

TEST(CurveCompare, ValueAtInterpolatesInsideAndIsNanOutside) {
  // Time 1 appears twice. Interpolation at 2 uses the later point (1, 30) and (3, 50), which gives
  // 40.
  const TCurve c = Curve({0, 1, 1, 3}, {10, 20, 30, 50});
  const struct {
    double time, value;
  } cases[] = {{0, 10}, {0.25, 12.5}, {1, 30}, {2, 40}, {3, 50}};  // at 1: the later point
  for (const auto& k : cases) EXPECT_DOUBLE_EQ(ValueAt(c, k.time), k.value) << k.time;
  EXPECT_TRUE(std::isnan(ValueAt(c, -0.1)));
  EXPECT_TRUE(std::isnan(ValueAt(c, 3.1)));
  EXPECT_TRUE(std::isnan(ValueAt(TCurve(), 0)));
}

TEST(CurveCompare, DifferencesOverTheCommonRange) {
  const TCurve a = Curve({0, 1, 2, 3, 4}, {0, 10, 20, 30, 40});
  // b covers 1..3 only; at a's times 1, 2, 3 it is 10, 23, 30 (2 lies between 1.5 and 2.5).
  const TCurve b = Curve({1, 1.5, 2.5, 3}, {10, 16, 30, 30});
  // Only a's times 1, 2 and 3 lie inside b's range. At time 2, b is 23 and a is 20, so the largest
  // difference is 3 and the RMS is sqrt((0 + 9 + 0) / 3).
  const TCurveDifference d = CompareCurves(a, b);
  EXPECT_EQ(d.points, 3u);
  EXPECT_DOUBLE_EQ(d.maxAbs, 3);
  EXPECT_DOUBLE_EQ(d.maxAbsTime, 2);
  // The relative difference is divided by b's value, 23, not a's.
  EXPECT_DOUBLE_EQ(d.maxRel, 3.0 / 23.0);
  EXPECT_DOUBLE_EQ(d.rms, std::sqrt(9.0 / 3.0));

  const TCurve difference = DifferenceCurve(a, b);
  EXPECT_EQ(difference.x, (std::vector<double>{1, 2, 3}));
  // The difference curve is b minus a, at a's times within the common range.
  EXPECT_EQ(difference.y, (std::vector<double>{0, 3, 0}));

  // The curves do not overlap, so there are no points and the statistics stay zero instead of NaN.
  const TCurveDifference none = CompareCurves(a, Curve({10, 11}, {1, 1}));
  EXPECT_EQ(none.points, 0u);
  EXPECT_EQ(none.rms, 0);
  // Zero against zero is no relative difference.
  EXPECT_EQ(CompareCurves(Curve({0, 1}, {0, 0}), Curve({0, 1}, {0, 0})).maxRel, 0);
}

class RunsTest : public testing::Test {
 protected:
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    test::WriteBytes(dir_ / name, bytes);
    return dir_ / name;
  }
  TRequest Request() const {
    TRequest request;
    // The start is -1 because a record at time 0 must fall strictly inside the window.
    request.StartTime = -1;
    request.EndTime = 1e6f;
    // The arguments are name, code, multiplier (a divisor) and addend, so 1 and 0 take values as
    // they are.
    request.RequestItems = {MakeQueryItem("p", "10", 1, 0), MakeQueryItem("tempf", "10", 1, 0)};
    return request;
  }
  test::TempDir dir_;
};

TEST_F(RunsTest, ACsvOfMeasurements) {
  const TRun run = ReadRun(Write("exp.csv",
                                 "time,P  10,\"T, outlet\"\r\n"
                                 "0,1.5,300\r\n"
                                 "1,,301\r\n"  // no pressure measured at 1 s
                                 "2,2.5,302\r\n"),
                           Request());
  EXPECT_EQ(run.Kind, TResultKind::Csv);
  EXPECT_EQ(run.Name, "exp.csv");
  // Titles are kept exactly as written, including the doubled blank and the quoted comma.
  EXPECT_EQ(run.Titles, (std::vector<std::string>{"P  10", "T, outlet"}));
  // The empty pressure cell at 1 s is skipped without ending the column, so x is 0 and 2.
  EXPECT_EQ(run.Columns[0].x, (std::vector<double>{0, 2}));
  EXPECT_EQ(run.Columns[1].y, (std::vector<double>{300, 301, 302}));
  EXPECT_EQ(RunColumn(run, "p 10"), 0u);  // blanks and case aside
  // The title T, outlet shares no name with tempf 10. Only the Chosen map, keyed by the item's
  // text, links it to a column.
  EXPECT_EQ(RunColumn(run, "tempf 10"), std::nullopt);
  TRun chosen = run;
  chosen.Chosen["tempf 10"] = 1;
  EXPECT_EQ(RunColumn(chosen, "tempf 10"), 1u);

  // Semicolons with decimal commas, as some spreadsheets write them.
  const TRun semicolons = ReadRun(Write("exp2.csv", "t;p 10\n0,5;1,25\n1,5;2\n"), Request());
  EXPECT_EQ(semicolons.Columns[0].x, (std::vector<double>{0.5, 1.5}));
  EXPECT_EQ(semicolons.Columns[0].y, (std::vector<double>{1.25, 2}));
}

TEST_F(RunsTest, ADataFileTakesTheRequestsItemsInOrder) {
  const TRun run =
      ReadRun(Write("data.txt", "  0,5  2,75  300  5\r\n  1  3,25  301  6\r\n  1.5  4  302  7\r\n"),
              Request());
  EXPECT_EQ(run.Kind, TResultKind::DataFile);
  EXPECT_EQ(run.Titles, (std::vector<std::string>{"p 10", "tempf 10", "столбец 4"}));
  EXPECT_EQ(run.Columns[0].y, (std::vector<double>{2.75, 3.25, 4}));
  EXPECT_EQ(RunColumn(run, "tempf 10"), 1u);
  // A row of another length is damaged, named by its line.
  try {
    // The first two rows set the width at three cells, so the four-cell third row is refused with
    // its line number.
    ReadRun(Write("data.txt", "  0  1  2\r\n  1  2  3\r\n  2  3  4  5\r\n"), Request());
    ADD_FAILURE() << "a longer row read";
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find("Строка 3 файла"), std::string::npos) << error.what();
  }
}

TEST_F(RunsTest, APlotFileIsReadWithTheRequest) {
  test::TPlotFileBuilder b;
  // The file lists tempf before p, yet the run's columns follow the request's item order.
  b.VariableList({{"time", 0}, {"tempf", 10}, {"p", 10}});
  b.PlotRecord({0.0f, 300.0f, 1.0f});
  b.PlotRecord({0.5f, 301.0f, 2.0f});
  TRequest request = Request();
  request.RequestItems[0].Multiplier = 2;  // p 10 is divided by 2
  const TRun run = ReadRun(Write("rstplt", b.Bytes()), request);
  EXPECT_EQ(run.Kind, TResultKind::PlotFile);
  EXPECT_EQ(run.Titles, (std::vector<std::string>{"p 10", "tempf 10"}));
  // With Multiplier 2, the recorded p values 1 and 2 become 0.5 and 1.
  EXPECT_EQ(run.Columns[0].y, (std::vector<double>{0.5, 1}));
  EXPECT_EQ(run.Columns[1].x, (std::vector<double>{0, 0.5}));
}

TEST_F(RunsTest, FilesThatAreNoRunSayWhy) {
  const struct {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty.csv", "\r\n  \r\n", "пуст"},
      {"bad.csv", "time,p 10\n0,abc\n", "\"abc\" не является числом"},
      {"badtime.csv", "time,p 10\nx,1\n", "время \"x\""},
      {"bad.txt", "  0  1\r\n  1  1e\r\n", "Строка 2"},
      {"nolist", std::string("\0\0\0\0binary", 10), "нет перечня переменных"},
  };
  for (const auto& c : cases) {
    try {
      ReadRun(Write(c.name, c.bytes), Request());
      ADD_FAILURE() << c.name;
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
  // A path that does not exist is checked separately, since there is no bytes content to write.
  EXPECT_THROW(ReadRun(dir_ / "missing.csv", Request()), Error);
}

}  // namespace
}  // namespace telk
