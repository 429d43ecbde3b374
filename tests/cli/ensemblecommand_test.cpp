/*
 * Tests the ensemble command, which reads several runs and writes the tables bands.txt, runs.txt,
 * figures.txt and sensitivities.txt into the folder named by -o. The fixture writes runs with
 * TPlotFileBuilder: a restarted run whose later block lists its variables in another order, a
 * short run, a long run, a file cut inside a record and a path that does not exist, so each test
 * meets read and skipped runs together. One test checks bands against numbers worked by hand, one
 * that --map summaries joined by --reduce give the same bytes as one local run, and one that wrong
 * input gives the expected exit code and message and leaves the output folders empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/commandtable.h"
#include "plotfilebuilder.h"
#include "tempdir.h"

namespace telk::cli {
namespace {

namespace fs = std::filesystem;

// The exit code and standard error; standard output is dropped.
struct Result {
  int code;
  std::string err;
};

class EnsembleCommandTest : public testing::Test {
 protected:
  std::string Path(const std::string& name) { return (dir_ / name).string(); }
  Result Ensemble(Arguments args) {
    std::ostringstream out, err;
    const int code = RunCommand(kEnsembleCommand, args, out, err);
    return {code, err.str()};
  }
  // Each record of records is {time, p 10, tempf 10}; each of restarted, written after
  // RestartBlock(2), is {time, tempf 10, p 10} because the second list swaps the two.
  void WriteRun(const std::string& name, const std::vector<std::vector<float>>& records,
                const std::vector<std::vector<float>>& restarted = {}) {
    test::TPlotFileBuilder b;
    b.VariableList({{"time", 0}, {"p", 10}, {"tempf", 10}});
    for (const auto& record : records) b.PlotRecord(record);
    if (!restarted.empty()) {
      b.RestartBlock(2);
      b.VariableList({{"time", 0}, {"tempf", 10}, {"p", 10}});  // another order
      for (const auto& record : restarted) b.PlotRecord(record);
    }
    test::WriteBytes(dir_ / name, b.Bytes());
  }
  // Three runs of p = 10 t + 2 k: the first restarted from 2.5 s with other values, the
  // second ended at 2 s; a fourth cut inside a record and a fifth missing.
  std::vector<std::string> WriteRuns() {
    WriteRun("r1.bin", {{0, 0, 1}, {1, 10, 1}, {2, 20, 1}, {3, 30, 1}, {4, 40, 1}},
             {{2.5f, 1, 100}, {4, 1, 250}});
    WriteRun("r2.bin", {{0, 2, 1}, {2, 22, 1}});
    WriteRun("r3.bin", {{0, 4, 1}, {1, 14, 1}, {2, 24, 1}, {3, 34, 1}, {4, 44, 1}, {5, 54, 1}});
    // cut.bin keeps r3 only to 12 bytes past the start of its last "plotrec " marker, so the file
    // ends inside that record.
    const std::string whole = test::ReadBytes(dir_ / "r3.bin");
    test::WriteBytes(dir_ / "cut.bin", whole.substr(0, whole.rfind("plotrec ") + 12));
    return {Path("r1.bin"), Path("r2.bin"), Path("r3.bin"), Path("cut.bin"), Path("gone.bin")};
  }
  test::TempDir dir_;
};

TEST_F(EnsembleCommandTest, BandsOfRunsOfDifferentLengthsWorkedOutByHand) {
  Arguments args = WriteRuns();
  // A grid of 1 s and a single percentile, p50.
  for (const char* option : {"--var", "p:10", "--grid", "1", "--percentiles", "50", "-o"}) {
    args.push_back(option);
  }
  args.push_back(Path("out"));
  const Result r = Ensemble(args);
  // r2 ends at 2 s, so from 3 s only two runs count: at 3 s the values 34 and 150 give median and
  // mean 92 and sample deviation 116/√2 ≈ 82.024; at 5 s only r3 is left, so the deviation is 0.
  ASSERT_EQ(r.code, 0) << r.err;
  // At 3 and 4 s the first run has the restarted values (150 between 100 at 2.5 s and 250).
  EXPECT_EQ(test::ReadBytes(dir_ / "out" / "bands.txt"),
            "время\tпеременная\tпрогонов\tмин\tp50\tмакс\tсреднее\tско\n"
            "0\tp 10\t3\t0\t2\t4\t2\t2\n"
            "1\tp 10\t3\t10\t12\t14\t12\t2\n"
            "2\tp 10\t3\t20\t22\t24\t22\t2\n"
            "3\tp 10\t2\t34\t92\t150\t92\t82.02438\n"
            "4\tp 10\t2\t44\t147\t250\t147\t145.664\n"
            "5\tp 10\t1\t54\t54\t54\t54\t0\n");
  // runs.txt has a line for every path given, read or skipped with its reason; a skipped run is
  // also reported on standard error.
  const std::string runs = test::ReadBytes(dir_ / "out" / "runs.txt");
  EXPECT_NE(runs.find(Path("r2.bin") + "\t3\tпрочитан\n"), std::string::npos) << runs;
  EXPECT_NE(runs.find(Path("cut.bin") + "\t0\tпропущен: Файл кончается внутри записи"),
            std::string::npos)
      << runs;
  EXPECT_NE(runs.find(Path("gone.bin") + "\t0\tпропущен: файл не найден"), std::string::npos);
  EXPECT_NE(r.err.find("прогон " + Path("cut.bin") + " пропущен"), std::string::npos) << r.err;
  // The figures as stats gives them: r1's maximum is the restarted 250 at 4 s.
  const std::string figures = test::ReadBytes(dir_ / "out" / "figures.txt");
  // r1's maximum is the restarted 250 at 4 s, not the 40 of its first block.
  EXPECT_NE(figures.find(Path("r1.bin") + "\tp 10\t7\t0\t0\t4\t250\t0\t0\t250\t4\t"),
            std::string::npos)
      << figures;
}

TEST_F(EnsembleCommandTest, SummariesReducedGiveTheSameBytesAsOneMachine) {
  const std::vector<std::string> runs = WriteRuns();
  test::WriteBytes(dir_ / "design.csv", "run,a\nr1,1\nr2,2\nr3,4\n");
  const Arguments common = {"--var", "p:10",  "--var",    "tempf:10", "--cross",
                            "15",    "--fom", "cross=25", "--design", Path("design.csv")};
  // Both ways of choosing the times are checked: a fixed step of 0.75 s, and none at all.
  for (const bool stepped : {true, false}) {
    SCOPED_TRACE(stepped ? "a step" : "the first run's times");
    // Without a grid option one machine takes the first run's times; the tasks are told.
    Arguments grid = stepped ? Arguments{"--grid", "0.75"} : Arguments{};
    Arguments local = runs;
    local.insert(local.end(), common.begin(), common.end());
    local.insert(local.end(), grid.begin(), grid.end());
    local.insert(local.end(), {"-o", Path("local")});
    ASSERT_EQ(Ensemble(local).code, 0);

    // Each --map task reads one run alone, so without a step it must be told the first run's path
    // to share the times the local command takes by default.
    if (!stepped) grid = {"--grid-from", runs.front()};
    Arguments reduce = {"--reduce"};
    // Every path, the cut and the missing one included, gets its own summary and each map must
    // exit 0; the reduce then takes the summaries in the runs' order.
    for (size_t k = 0; k < runs.size(); ++k) {
      const std::string summary = Path("run" + std::to_string(k) + ".sum");
      Arguments map = {"--map", runs[k], "-o", summary};
      map.insert(map.end(), common.begin(), common.end());
      map.insert(map.end(), grid.begin(), grid.end());
      ASSERT_EQ(Ensemble(map).code, 0);
      reduce.push_back(summary);
    }
    reduce.insert(reduce.end(), common.begin(), common.end());
    reduce.insert(reduce.end(), {"-o", Path("reduced")});
    const Result r = Ensemble(reduce);
    ASSERT_EQ(r.code, 0) << r.err;
    // The four tables must match byte for byte and be non-empty, so an empty pair cannot pass.
    for (const char* table : {"bands.txt", "figures.txt", "runs.txt", "sensitivities.txt"}) {
      EXPECT_EQ(test::ReadBytes(dir_ / "reduced" / table), test::ReadBytes(dir_ / "local" / table))
          << table;
      EXPECT_FALSE(test::ReadBytes(dir_ / "local" / table).empty()) << table;
    }
  }
  // The figures' header names both crossings, --cross's and --fom's.
  const std::string figures = test::ReadBytes(dir_ / "local" / "figures.txt");
  EXPECT_NE(figures.find("\tвверх_15\tвниз_15\tвверх_25\tвниз_25\n"), std::string::npos) << figures;
  // The crossing of 25 up: r1 at 2.5 s, r2 never (22 at the end), r3 at 2.1 s.
  EXPECT_NE(
      test::ReadBytes(dir_ / "local" / "sensitivities.txt").find("p 10\tcross=25\ta\t2\t-1\t-1\n"),
      std::string::npos)
      << test::ReadBytes(dir_ / "local" / "sensitivities.txt");
}

TEST_F(EnsembleCommandTest, WrongInputStopsWithOneLineAndWritesNothing) {
  const std::vector<std::string> runs = WriteRuns();
  test::WriteBytes(dir_ / "notasummary", "text");
  struct Case {
    Arguments args;
    int code;
    std::string said;
  };
  // Option errors give 2 and input that cannot be processed gives 1; the wilks case needs 59 runs
  // and has 3, the "none" case has only the cut and the missing run.
  const Case cases[] = {
      {{runs[0], "--grid", "1"}, 2, "нужен --request или --var"},
      {{runs[0], "--var", "p:10", "--grid", "0"}, 2, "--grid: «0» — нужно число больше нуля"},
      {{runs[0], "--var", "p:10", "--grid", "1", "--grid-from", runs[0]}, 2, "нужен один из них"},
      {{"--var", "p:10", "--map", runs[0], "--grid", "1"}, 2, "нужен -o"},
      {{"--var", "p:10", "--map", runs[0], "-o", Path("s")}, 2, "нужен --grid"},
      {{runs[0], runs[1], runs[2], "--var", "p:10", "--wilks", "0.95/0.95", "-o", Path("w")},
       1,
       "нужно не меньше 59 прогонов с показателем max, а их 3"},
      {{runs[3], runs[4], "--var", "p:10", "--grid", "1", "-o", Path("none")},
       1,
       "Ни один прогон не прочитан"},
      {{"--reduce", Path("notasummary"), "--var", "p:10"}, 1, "notasummary: Это не файл сводки"},
      {{runs[0], "--var", "p:10", "--fom", "peak"}, 1, "нужен max, min"},
  };
  for (const Case& c : cases) {
    const Result r = Ensemble(c.args);
    EXPECT_EQ(r.code, c.code) << c.said << ": " << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  // Any output folder a failing case names must be absent or empty afterwards.
  for (const char* folder : {"w", "none", "s"}) {
    EXPECT_TRUE(!fs::exists(dir_ / folder) || fs::is_empty(dir_ / folder)) << folder;
  }
}

}  // namespace
}  // namespace telk::cli
