#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "cli/commandtable.h"
#include "plotfilebuilder.h"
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

class StatsCommandTest : public testing::Test {
 protected:
  std::string Path(const char* name) { return (dir_ / name).string(); }
  Result Stats(Arguments args) {
    std::ostringstream out, err;
    const int code = RunCommand(kStatsCommand, args, out, err);
    return {code, err.str()};
  }
  // p rises from 0 to 20 in two seconds and falls back in two more; tempf stays at 300;
  // a restart at 4 s writes its record at 4 s again, then one at 5 s.
  void WriteRun() {
    test::TPlotFileBuilder b;
    b.VariableList({{"time", 0}, {"p", 10}, {"tempf", 10}});
    b.PlotRecord({0.0f, 0.0f, 300.0f});
    b.PlotRecord({1.0f, 10.0f, 300.0f});
    b.PlotRecord({2.0f, 20.0f, 300.0f});
    b.PlotRecord({4.0f, 0.0f, 300.0f});
    b.RestartBlock(2);
    b.VariableList({{"time", 0}, {"tempf", 10}, {"p", 10}});
    b.PlotRecord({4.0f, 300.0f, 0.0f});
    b.PlotRecord({5.0f, 300.0f, 4.0f});
    test::WriteBytes(dir_ / "rstplt", b.Bytes());
  }
  test::TempDir dir_;
};

TEST_F(StatsCommandTest, FiguresWorkedOutByHand) {
  WriteRun();
  Result r = Stats({Path("rstplt"), "--var", "p:10", "--var", "tempf:10", "--cross", "15",
                    "--cross", "300", "-o", Path("stats.txt")});
  ASSERT_EQ(r.code, 0) << r.err;
  // p: trapezoids 5 + 15 + 20, nothing for the restart's equal time, then 2: 42 over 5 s.
  EXPECT_EQ(test::ReadBytes(dir_ / "stats.txt"),
            "переменная\tзаписей\tвремя_первой\tпервое\tвремя_последней\tпоследнее\tмин\t"
            "время_мин\tмакс\tвремя_макс\tсреднее\tинтеграл\tвверх_15\tвниз_15\tвверх_300\t"
            "вниз_300\n"
            "p 10\t6\t0\t0\t5\t4\t0\t0\t20\t2\t8.4\t42\t1.5\t2.5\t\t\n"
            "tempf 10\t6\t0\t300\t5\t300\t300\t0\t300\t0\t300\t1500\t\t\t\t\n");
  EXPECT_EQ(r.err, "");

  // A window that starts between records, a shift, the figures as CSV.
  r = Stats({Path("rstplt"), "--var", "p:10", "--start", "0.5", "--end", "4.5", "--shift", "0",
             "--csv", "-o", Path("window.csv")});
  ASSERT_EQ(r.code, 0) << r.err;
  const TextLines lines = ReadTextFile(dir_ / "window.csv");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(SplitCsvLine(lines[1]),
            (std::vector<std::string>{"p 10", "4", "1", "10", "4", "0", "0", "4", "20", "2",
                                      "11.666666666666666", "35"}));
}

// With --units, each variable is named with its unit, its figures are in that unit and so
// are the crossing values; a variable with coefficients of its own keeps them.
TEST_F(StatsCommandTest, FiguresInTheChosenUnits) {
  WriteRun();
  Result r = Stats({Path("rstplt"), "--var", "tempf:10", "--var", "p:10:0.1", "--cross", "26",
                    "--units", "engineering", "--csv", "-o", Path("units.csv")});
  ASSERT_EQ(r.code, 0) << r.err;
  const TextLines lines = ReadTextFile(dir_ / "units.csv");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(
      SplitCsvLine(lines[1]),
      (std::vector<std::string>{"tempf 10 [°C]", "6", "0", "26.85", "5", "26.85", "26.85", "0",
                                "26.85", "0", "26.850000381469727", "134.25000190734863", "", ""}));
  // (The mean and the integral are worked out from the single-precision values shown.)
  EXPECT_EQ(SplitCsvLine(lines[2])[0], "p 10");
  EXPECT_EQ(SplitCsvLine(lines[2])[8], "200");  // the maximum, 20 divided by 0.1

  r = Stats({Path("rstplt"), "--var", "tempf:10", "--units", "imperial"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("--units"), std::string::npos) << r.err;
}

TEST_F(StatsCommandTest, EveryCodeOfANameAndItsPeak) {
  test::TPlotFileBuilder b;
  b.VariableList({{"time", 0}, {"httemp", 100100101}, {"httemp", 100100102}, {"p", 10}});
  b.PlotRecord({0.0f, 500.0f, 510.0f, 1.0f});
  b.PlotRecord({1.0f, 700.0f, 650.0f, 1.0f});
  b.PlotRecord({2.0f, 600.0f, 720.0f, 1.0f});
  test::WriteBytes(dir_ / "rstplt", b.Bytes());
  const Result r = Stats({Path("rstplt"), "--name", "httemp", "--peak", "-o", Path("peak.txt")});
  ASSERT_EQ(r.code, 0) << r.err;
  const TextLines lines = ReadTextFile(dir_ / "peak.txt");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_TRUE(lines[1].starts_with("httemp 100100101\t3\t"));
  EXPECT_TRUE(lines[2].starts_with("httemp 100100102\t3\t"));
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "имя\tкод\tмакс\tвремя_макс");
  EXPECT_EQ(lines[5], "httemp\t100100102\t720\t2");
}

// --all and --name take the last variable list's variables: here a later list adds one
// (reading 0 before it), drops one and changes the order. The figures are those of the
// same variables asked for one by one.
TEST_F(StatsCommandTest, TheLastListsVariablesAsIfAskedOneByOne) {
  test::TPlotFileBuilder b;
  b.VariableList({{"time", 0}, {"p", 10}, {"tempf", 10}, {"rho", 10}});
  b.PlotRecord({0.0f, 5.0f, 300.0f, 700.0f});
  b.PlotRecord({1.0f, 7.0f, 310.0f, 710.0f});
  b.RestartBlock(1);
  b.VariableList({{"time", 0}, {"tempf", 10}, {"voidg", 20}, {"p", 10}});
  b.PlotRecord({1.0f, 320.0f, 0.5f, 6.0f});
  b.PlotRecord({2.0f, 330.0f, 0.25f, 8.0f});
  test::WriteBytes(dir_ / "rstplt", b.Bytes());
  const struct {
    Arguments asked, oneByOne;
  } cases[] = {
      {{"--all"}, {"--var", "tempf:10", "--var", "voidg:20", "--var", "p:10"}},
      {{"--var", "p:10:2", "--all", "--cross", "0.3"},
       {"--var", "p:10:2", "--var", "tempf:10", "--var", "voidg:20", "--var", "p:10", "--cross",
        "0.3"}},
      {{"--name", "voidg", "--name", "p", "--peak", "--steady", "1"},
       {"--var", "voidg:20", "--var", "p:10", "--peak", "--steady", "1"}},
  };
  for (const auto& c : cases) {
    Arguments asked = {Path("rstplt"), "-o", Path("asked.txt")};
    asked.insert(asked.end(), c.asked.begin(), c.asked.end());
    Arguments oneByOne = {Path("rstplt"), "-o", Path("one.txt")};
    oneByOne.insert(oneByOne.end(), c.oneByOne.begin(), c.oneByOne.end());
    const Result r = Stats(asked);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(Stats(oneByOne).code, 0);
    EXPECT_EQ(test::ReadBytes(dir_ / "asked.txt"), test::ReadBytes(dir_ / "one.txt"))
        << c.asked.front();
  }
  // voidg before its list: 0 from 0 s, so its least value is 0 at 0 s.
  Stats({Path("rstplt"), "--name", "voidg", "-o", Path("voidg.txt")});
  const TextLines lines = ReadTextFile(dir_ / "voidg.txt");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[1].starts_with("voidg 20\t4\t0\t0\t2\t0.25\t0\t0\t0.5\t1\t")) << lines[1];
  // rho is in the first list only: not in the last one, so not in the file for --name.
  const Result r = Stats({Path("rstplt"), "--name", "rho", "-o", Path("rho.txt")});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("Переменной rho нет в файле"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "rho.txt"));
}

TEST_F(StatsCommandTest, SteadyStateDrift) {
  test::TPlotFileBuilder b;
  b.VariableList({{"time", 0}, {"p", 10}, {"tempf", 10}});
  for (int k = 0; k <= 100; ++k) {
    b.PlotRecord({k * 1.0f, 1.5e7f, 500.0f + k * 0.5f});  // p settled, tempf still rising
  }
  test::WriteBytes(dir_ / "rstplt", b.Bytes());
  Result r = Stats({Path("rstplt"), "--var", "p:10", "--var", "tempf:10", "--steady", "20",
                    "--drift", "0.001", "-o", Path("steady.txt")});
  EXPECT_EQ(r.code, 1);
  // tempf over 80..100 s: rises by 10 on a mean of 545; p is not named.
  const std::string head = "telk-cli stats: tempf 10: дрейф ";
  ASSERT_TRUE(r.err.starts_with(head)) << r.err;
  EXPECT_NEAR(std::stod(r.err.substr(head.size())), 10.0 / 545, 1e-12);
  EXPECT_TRUE(r.err.ends_with(" больше допуска 0.001\n")) << r.err;
  EXPECT_EQ(r.err.find("p 10"), std::string::npos);
  const TextLines lines = ReadTextFile(dir_ / "steady.txt");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[1].ends_with("\t0\t0")) << lines[1];  // p: no drift, no range
  EXPECT_TRUE(lines[2].ends_with("\t10")) << lines[2];    // the range
  r = Stats({Path("rstplt"), "--var", "p:10", "--steady", "20", "--drift", "0.001", "-o",
             Path("settled.txt")});
  EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(StatsCommandTest, BadInputSaysOneLineAndWritesNothing) {
  WriteRun();
  const struct {
    Arguments args;
    int code;
    std::string err;
  } cases[] = {
      {{Path("rstplt"), "--var", "p:10", "--cross", "1,5"},
       2,
       "telk-cli stats: --cross: «1,5» — не число\n"},
      {{Path("rstplt"), "--var", "p:10", "--drift", "0.1"},
       2,
       "telk-cli stats: --drift: нужен и --steady\n"},
      {{Path("rstplt"), "--var", "voidg:10"},
       1,
       "telk-cli stats: Переменной voidg 10 нет в файле " + Path("rstplt") + "\n"},
      {{Path("rstplt"), "--var", "voidg:10", "--var", "p:10", "--var", "rho:10"},
       1,
       "telk-cli stats: Переменных нет в файле " + Path("rstplt") + " (2): voidg 10, rho 10\n"},
      {{Path("rstplt"), "--name", "voidg"},
       1,
       "telk-cli stats: Переменной voidg нет в файле " + Path("rstplt") + "\n"},
      {{Path("rstplt"), "--var", "p:10", "--start", "10"},
       1,
       "telk-cli stats: В окне времени нет ни одной записи (записей в файле: 6)\n"},
      {{Path("rstplt")},
       2,
       "telk-cli stats: нужен --request, --var, --all или --name (см. "
       "telk-cli stats --help)\n"},
  };
  for (const auto& c : cases) {
    Arguments args = c.args;
    args.push_back("-o");
    args.push_back(Path("out.txt"));
    const Result r = Stats(args);
    EXPECT_EQ(r.code, c.code) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.txt")) << c.err;
  }
}

// The shared PWR run: the peak over every heat-structure point is the largest httemp
// extract gives, at its time.
TEST_F(StatsCommandTest, TheSharedPwrRun) {
  const auto run = test::SharedDir() / "rstplt" / "lm_pwr_rstplt.bin";
  if (!std::filesystem::exists(run)) GTEST_SKIP() << "no shared run " << run;
  Result r = Stats({run.string(), "--name", "httemp", "--peak", "--csv", "-o", Path("s.csv")});
  ASSERT_EQ(r.code, 0) << r.err;
  std::ostringstream out, err;
  ASSERT_EQ(RunCommand(kExtractCommand, {run.string(), "--all", "--csv", "-o", Path("all.csv")},
                       out, err),
            0);
  const TextLines all = ReadTextFile(dir_ / "all.csv");
  const std::vector<std::string> names = SplitCsvLine(all[0]);
  float largest = -INFINITY;
  std::string where, when;
  for (size_t row = 1; row < all.size(); ++row) {
    const std::vector<std::string> cells = SplitCsvLine(all[row]);
    for (size_t c = 1; c < cells.size(); ++c) {
      if (!names[c].starts_with("httemp ")) continue;
      const float value = *ParseReal32(cells[c], '.');
      if (value > largest) {
        largest = value;
        where = names[c].substr(7);
        when = cells[0];
      }
    }
  }
  const TextLines stats = ReadTextFile(dir_ / "s.csv");
  EXPECT_EQ(SplitCsvLine(stats.back()),
            (std::vector<std::string>{"httemp", where, SplitCsvLine(stats.back())[2], when}));
  EXPECT_EQ(*ParseReal32(SplitCsvLine(stats.back())[2], '.'), largest);
}

}  // namespace
}  // namespace telk::cli
