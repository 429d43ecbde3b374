#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "cli/commandtable.h"
#include "plotfilebuilder.h"
#include "preview/runs.h"
#include "request/requestfile.h"
#include "shell/csv.h"
#include "shell/numbertext.h"
#include "shell/textfile.h"
#include "tempdir.h"

namespace telk::cli {
namespace {

struct Result {
  int code;
  std::string err;
};

Result Compare(const Arguments& args) {
  std::ostringstream out, err;
  const int code = RunCommand(kCompareCommand, args, out, err);
  return {code, err.str()};
}

std::vector<std::vector<std::string>> Rows(const std::filesystem::path& path) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : ReadTextFile(path)) rows.push_back(SplitCsvLine(line));
  return rows;
}

class CompareCommandTest : public testing::Test {
 protected:
  std::string Path(const char* name) { return (dir_ / name).string(); }
  test::TempDir dir_;
};

// The shared MELCOR run against a RELAP5 file of the same plant, each variable named as its
// code names it: the pressure 50 Pa higher at every record, the flow the same 0 -> 10 kg/s ramp.
TEST_F(CompareCommandTest, AMelcorRunAgainstARelap5RunThroughPairsOfNames) {
  const std::filesystem::path melcor = std::filesystem::path(TELK_SHARED_DIR) / "melcor/sample.ptf";
  if (!std::filesystem::exists(melcor)) GTEST_SKIP() << "no shared MELCOR file " << melcor;
  test::TPlotFileBuilder b;
  b.VariableList({{"time", 0}, {"p", 100010000}, {"mflowj", 110000000}});
  for (const float t : {0.0f, 10.0f, 20.0f}) b.PlotRecord({t, 99969.96f + 50, 0.5f * t});
  test::WriteBytes(dir_ / "rstplt", b.Bytes());

  Result r = Compare({melcor.string(), Path("rstplt"), "--var", "CVH-P.1=p:100010000", "--var",
                      "CFVALU.201=mflowj:110000000", "--csv", "-o", Path("ab.csv")});
  EXPECT_EQ(r.code, 0) << r.err;
  const auto rows = Rows(dir_ / "ab.csv");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][0], "CVH-P.1 = p 100010000");
  EXPECT_EQ(rows[1][1], "204");  // every MELCOR record from 0 to 20 s
  EXPECT_EQ(rows[1][2], "50");
  EXPECT_EQ(rows[1][5], "50");
  EXPECT_EQ(rows[2][0], "CFVALU.201 = mflowj 110000000");
  EXPECT_LT(std::stod(rows[2][2]), 1e-3);
  // A pair is compare's alone.
  std::ostringstream out, err;
  EXPECT_EQ(RunCommand(kStatsCommand, {melcor.string(), "--var", "CVH-P.1=p:100010000"}, out, err),
            2);
  EXPECT_NE(err.str().find("пара переменных ИМЯ_А=ИМЯ_Б только в compare"), std::string::npos);
}

// A calculation at 0, 1 and 2 s against measurements taken between its records.
TEST_F(CompareCommandTest, ACalculationAgainstMeasurements) {
  test::TPlotFileBuilder b;
  b.VariableList({{"time", 0}, {"p", 10}, {"tempf", 10}});
  b.PlotRecord({0.0f, 10.0f, 300.0f});
  b.PlotRecord({1.0f, 20.0f, 300.0f});
  b.PlotRecord({2.0f, 30.0f, 300.0f});
  test::WriteBytes(dir_ / "rstplt", b.Bytes());
  test::WriteBytes(dir_ / "exp.csv", "Time,P 10\n0.5,16\n1.5,25\n");

  Result r = Compare({Path("rstplt"), Path("exp.csv"), "--var", "p:10", "--var", "tempf:10", "-o",
                      Path("ab.txt")});
  EXPECT_EQ(r.code, 0) << r.err;
  // B (the measurements) at A's times inside B's range: only 1 s, where B reads 20.5.
  EXPECT_EQ(test::ReadBytes(dir_ / "ab.txt"),
            "переменная\tточек\tмакс_абс\tвремя_макс_абс\tмакс_отн\tско\n"
            "p 10\t1\t0.5\t1\t0.024390243902439\t0.5\n"
            "tempf 10\t0\t\t\t\t\n");
  EXPECT_EQ(r.err, "telk-cli compare: переменной tempf 10 нет в файле " + Path("exp.csv") + "\n");

  // The other way round: the calculation at the measurements' times, 15 and 25.
  r = Compare({Path("exp.csv"), Path("rstplt"), "--var", "p:10", "--csv", "-o", Path("ba.csv")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(test::ReadBytes(dir_ / "ba.csv"),
            "переменная,точек,макс_абс,время_макс_абс,макс_отн,ско\n"
            "p 10,2,1,0.5,0.0625,0.707106781186548\n");

  // A tolerance for regression checks: exceeded gives 1 and names the variable.
  r = Compare({Path("exp.csv"), Path("rstplt"), "--var", "p:10", "--tolerance", "0.05", "-o",
               Path("t.txt")});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("p 10: макс_отн 0.0625 больше допуска 0.05"), std::string::npos) << r.err;
  EXPECT_EQ(Compare({Path("exp.csv"), Path("rstplt"), "--var", "p:10", "--tolerance", "0.07", "-o",
                     Path("t.txt")})
                .code,
            0);
}

// Measurements in the units of a report: the calculation is shown in them, the
// measurements are taken as they are.
TEST_F(CompareCommandTest, MeasurementsInEngineeringUnits) {
  test::TPlotFileBuilder b;
  b.VariableList({{"time", 0}, {"tempf", 10}});
  b.PlotRecord({0.0f, 573.15f});
  b.PlotRecord({1.0f, 583.15f});
  test::WriteBytes(dir_ / "rstplt", b.Bytes());
  test::WriteBytes(dir_ / "exp.csv", "time,tempf 10\n0,300\n1,310\n");
  const Result r = Compare({Path("rstplt"), Path("exp.csv"), "--var", "tempf:10", "--units",
                            "engineering", "--csv", "-o", Path("c.csv")});
  EXPECT_EQ(r.code, 0) << r.err;
  const auto rows = Rows(dir_ / "c.csv");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][1], "2");
  EXPECT_LT(std::stod(rows[1][2]), 1e-3);  // 573.15 K is 300 °C: the same curve
}

TEST_F(CompareCommandTest, BadArgumentsAndFiles) {
  test::WriteBytes(dir_ / "exp.csv", "time,p 10\n0,1\n");
  const struct {
    Arguments args;
    int code;
  } cases[] = {
      {{Path("exp.csv")}, 2},
      {{Path("exp.csv"), Path("exp.csv")}, 2},
      {{Path("exp.csv"), Path("missing"), "--var", "p:10", "-o", Path("out")}, 1},
      {{Path("exp.csv"), Path("exp.csv"), "--var", "p:10", "--tolerance", "x", "-o", Path("out")},
       2},
  };
  for (const auto& c : cases) {
    const Result r = Compare(c.args);
    EXPECT_EQ(r.code, c.code) << c.args.size();
    EXPECT_FALSE(r.err.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out"));
}

// The shared run against itself with its pressures scaled by 1.01 and its liquid
// temperatures raised by 5 K: the differences are known.
TEST_F(CompareCommandTest, ARealRunAgainstItselfScaledAndShifted) {
  const auto plot = test::SharedDir() / "rstplt" / "lm_pwr_rstplt.bin";
  const auto request = test::SharedDir() / "decks" / "lm_pwr_strip_request.i";
  if (!std::filesystem::exists(plot)) GTEST_SKIP() << "no shared file " << plot;
  TRequest asked;
  ASSERT_TRUE(ReadRequestFile(ReadTextFile(request), ',', asked));
  asked.StartTime = -1;
  const TRun a = ReadRun(plot, asked);
  ASSERT_EQ(a.Columns.size(), 150u);
  std::string csv = "time";
  for (const std::string& title : a.Titles) csv += "," + title;
  csv += '\n';
  for (size_t r = 0; r < a.Columns[0].x.size(); ++r) {
    AppendShortestReal32(csv, static_cast<float>(a.Columns[0].x[r]));
    for (size_t k = 0; k < a.Columns.size(); ++k) {
      double value = a.Columns[k].y[r];
      if (a.Titles[k].starts_with("p ")) value *= 1.01;
      if (a.Titles[k].starts_with("tempf ")) value += 5;
      csv += ',';
      AppendShortestReal32(csv, static_cast<float>(value));
    }
    csv += '\n';
  }
  test::WriteBytes(dir_ / "changed.csv", csv);

  Result r = Compare({plot.string(), plot.string(), "--request", request.string(), "--start", "-1",
                      "--tolerance", "0", "--csv", "-o", Path("same.csv")});
  EXPECT_EQ(r.code, 0) << r.err;
  for (const auto& row : Rows(dir_ / "same.csv")) {
    if (row[0] == "переменная") continue;
    EXPECT_EQ(row[1], "2");
    EXPECT_EQ(row[2], "0");
    EXPECT_EQ(row[5], "0");
  }

  r = Compare({plot.string(), Path("changed.csv"), "--request", request.string(), "--start", "-1",
               "--tolerance", "0.001", "--csv", "-o", Path("changed-report.csv")});
  EXPECT_EQ(r.code, 1);
  const auto rows = Rows(dir_ / "changed-report.csv");
  ASSERT_EQ(rows.size(), 151u);
  for (size_t k = 0; k < 150; ++k) {
    const auto& row = rows[k + 1];
    ASSERT_EQ(row[0], a.Titles[k]);
    ASSERT_EQ(row[1], "2");
    const double maxAbs = *ParseReal(row[2], '.'), maxRel = *ParseReal(row[4], '.'),
                 rms = *ParseReal(row[5], '.');
    const TCurve& curve = a.Columns[k];
    if (row[0].starts_with("p ")) {
      const double largest = std::max(std::abs(curve.y[0]), std::abs(curve.y[1]));
      EXPECT_NEAR(maxAbs, 0.01 * largest, 1e-6 * largest) << row[0];
      EXPECT_NEAR(maxRel, 0.01 / 1.01, 1e-6) << row[0];
      EXPECT_NEAR(rms, 0.01 * std::hypot(curve.y[0], curve.y[1]) / std::sqrt(2.0), 1e-6 * largest)
          << row[0];
      EXPECT_NE(r.err.find(row[0] + ": макс_отн"), std::string::npos);
    } else if (row[0].starts_with("tempf ")) {
      EXPECT_NEAR(maxAbs, 5, 1e-3) << row[0];
      EXPECT_NEAR(rms, 5, 1e-3) << row[0];
    } else {  // the same values, read back from the shortest texts of single precision
      EXPECT_NEAR(maxRel, 0, 1e-7) << row[0];
    }
  }
}

}  // namespace
}  // namespace telk::cli

namespace telk::cli {
namespace {

// A CSV of a history: "time,NAME" and a row per point.
std::string HistoryCsv(const std::string& name,
                       const std::vector<std::pair<double, double>>& points) {
  std::string text = "time," + name + "\n";
  for (const auto& [t, v] : points)
    text += FormatRealExact(t, '.') + "," + FormatRealExact(v, '.') + "\n";
  return text;
}

TEST_F(CompareCommandTest, AccuracyOfACalculationAgainstMeasurements) {
  // The calculation: a restart-plot file at 0…64 s by 0.25 s whose records after a restart at
  // 32 s hold; p 1 reads 1 + 0.2·sin(2π·4t/64) where it counts, tempf 1 reads 2.2.
  test::TPlotFileBuilder b;
  b.VariableList({{"time", 0}, {"p", 1}, {"tempf", 1}});
  const auto sine = [](double t) { return 1 + 0.2 * std::sin(2 * 3.14159265358979 * 4 * t / 64); };
  for (int k = 0; k <= 160; ++k) b.PlotRecord({k * 0.25f, 5.0f, 2.2f});  // overwritten from 32 s
  b.RestartBlock(161);
  for (int k = 128; k <= 256; ++k) {
    b.PlotRecord({k * 0.25f, static_cast<float>(sine(k * 0.25)), 2.2f});
  }
  test::WriteBytes(dir_ / "rstplt", b.Bytes());
  std::vector<std::pair<double, double>> one, two;
  for (int k = 0; k <= 64; ++k) {
    one.push_back({k, 1});
    two.push_back({k, 2});
  }
  test::WriteBytes(dir_ / "p.csv", HistoryCsv("p 1", one));
  std::string both = "time,p 1,tempf 1\n";
  for (int k = 0; k <= 64; ++k) both += std::to_string(k) + ",1,2\n";
  test::WriteBytes(dir_ / "exp.csv", both);
  test::WriteBytes(dir_ / "w.csv", "variable,weight\np 1,1\ntempf 1,3\n");

  // From 32 s to 64 s only the sine counts: AA 0.1 at 2 periods in 32 s (1/16 Hz); tempf's
  // 10 % everywhere. The weights 1:3 give 0.25·0.1 + 0.75·0.1.
  Result r = Compare({Path("rstplt"), Path("exp.csv"), "--var", "p:1", "--var", "tempf:1",
                      "--accuracy", "--points", "128", "--from", "32", "--to", "64", "--weights",
                      Path("w.csv"), "--mirror", "--csv", "-o", Path("aa.csv")});
  EXPECT_EQ(r.code, 0) << r.err;
  const auto rows = Rows(dir_ / "aa.csv");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"переменная", "вес", "точек", "от", "до", "AA", "WF",
                                               "AA_зеркало", "WF_зеркало"}));
  EXPECT_EQ((std::vector<std::string>(rows[1].begin(), rows[1].begin() + 5)),
            (std::vector<std::string>{"p 1", "0.25", "128", "32", "64"}));
  EXPECT_NEAR(std::stod(rows[1][5]), 0.1, 1e-6);  // the file's single precision
  EXPECT_NEAR(std::stod(rows[1][6]), 0.0625, 1e-5);
  EXPECT_NEAR(std::stod(rows[2][5]), 0.1, 1e-6);
  EXPECT_EQ(rows[3][0], "всего");
  EXPECT_NEAR(std::stod(rows[3][5]), 0.1, 1e-6);

  // --accept: the total against the limit, exit 1 above it.
  const Arguments accept = {Path("rstplt"), Path("p.csv"), "--var", "p:1",         "--accuracy",
                            "--from",       "32",          "-o",    Path("a.txt"), "--accept"};
  Arguments above = accept, below = accept;
  above.push_back("0.05");
  below.push_back("0.2");
  EXPECT_EQ(Compare(above).code, 1);
  EXPECT_EQ(Compare(below).code, 0);

  // What cannot be judged is an error naming the variable; wrong options, usage errors.
  r = Compare({Path("rstplt"), Path("p.csv"), "--var", "p:1", "--accuracy", "--to", "100", "-o",
               Path("x.txt")});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("p 1: измерение 0…64 s не охватывает окно 0…100 s"), std::string::npos)
      << r.err;
  // Of many variables judged at once, the first that cannot be judged is the one named.
  test::TPlotFileBuilder many;
  std::vector<std::pair<std::string, int32_t>> list = {{"time", 0}};
  for (int32_t v = 1; v <= 8; ++v) list.push_back({"tempf", v});
  many.VariableList(list);
  for (int k = 0; k <= 64; ++k) many.PlotRecord({k * 1.0f, 1, 2, 3, 4, 5, 6, 7, 8});
  test::WriteBytes(dir_ / "many", many.Bytes());
  std::string measured = "time";
  for (int v = 1; v <= 8; ++v) measured += ",tempf " + std::to_string(v);
  for (int k = 0; k <= 64; ++k) {
    measured += '\n' + std::to_string(k);
    for (int v = 1; v <= 8; ++v) measured += v == 3 || v == 6 || v == 8 ? ",0" : ",1";
  }
  test::WriteBytes(dir_ / "many.csv", measured + '\n');
  Arguments judgeMany = {Path("many"), Path("many.csv"), "--accuracy", "-o", Path("m.txt")};
  for (int v = 8; v >= 1; --v) {  // the request's order: tempf 8 first
    judgeMany.insert(judgeMany.end(), {"--var", "tempf:" + std::to_string(v)});
  }
  r = Compare(judgeMany);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("tempf 8: спектр измерения в окне - нули"), std::string::npos) << r.err;
  for (const Arguments& args :
       {Arguments{Path("rstplt"), Path("p.csv"), "--var", "p:1", "--accuracy", "--points", "1000"},
        Arguments{Path("rstplt"), Path("p.csv"), "--var", "p:1", "--mirror"},
        Arguments{Path("rstplt"), Path("p.csv"), "--var", "p:1", "--accuracy", "--tolerance", "1"},
        Arguments{Path("rstplt"), Path("p.csv"), "--var", "p:1", "--accuracy", "--cutoff", "0"}}) {
    EXPECT_EQ(Compare(args).code, 2) << args.back();
  }
}

}  // namespace
}  // namespace telk::cli
