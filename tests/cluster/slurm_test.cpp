/*
 * Starts a throwaway Slurm cluster in SetUp with the script named by TELK_SLURM_SCRIPT, skips the
 * test when that fails, and stops the cluster in TearDown whenever it may have started. The test
 * writes twenty plot files and runs "telk-cli ensemble" on them twice, once locally and once with
 * --slurm through that cluster. It then expects the three result tables to be equal byte for byte.
 * Shell runs each command line through std::system.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "plotfilebuilder.h"
#include "tempdir.h"

namespace telk {
namespace {

namespace fs = std::filesystem;

// The exit code of a shell command line.
int Shell(const std::string& line) {
  const int status = std::system(line.c_str());
  // A command ended by a signal gives -1, which no assertion here accepts as success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SlurmEnsembleTest : public testing::Test {
 protected:
  void SetUp() override {
    slurm_ = dir_ / "slurm";
    const int code = Shell(std::string("bash ") + TELK_SLURM_SCRIPT + " start '" + slurm_.string() +
                           "' > '" + (dir_ / "start.txt").string() + "' 2>&1");
    if (code != 0) {
      // Exit code 77 means the script started nothing; any other failure keeps started_ true so
      // TearDown still runs stop.
      started_ = code != 77;  // a failure half-way may leave daemons to stop
      const std::string why = test::ReadBytes(dir_ / "start.txt");
      // Only the first line of the start log becomes the skip reason.
      GTEST_SKIP() << why.substr(0, why.find('\n'));
    }
    started_ = true;
  }
  void TearDown() override {
    if (started_)
      Shell(std::string("bash ") + TELK_SLURM_SCRIPT + " stop '" + slurm_.string() + "'");
  }
  // Twenty runs of different lengths and levels, one restarted half-way, one cut short.
  std::string WriteRuns() {
    std::string names;
    for (int k = 0; k < 20; ++k) {
      test::TPlotFileBuilder b;
      b.VariableList({{"time", 0}, {"p", 10}, {"tempf", 10}});
      // Runs hold 40 to 97 records, 0.25 s apart.
      const int records = 40 + 3 * k;
      for (int r = 0; r < records; ++r) {
        const float t = 0.25f * r;
        // For k = 2 at t = 1 s, p is 1e5 + 2e3 + 50 = 102050 and tempf is 303, so every run has
        // its own levels.
        b.PlotRecord({t, 1e5f + 1e3f * k + 50 * t * t, 300 + k + t});
      }
      // Run 7 restarts at 2 s with tempf and p listed in the other order.
      if (k == 7) {
        b.RestartBlock(2);
        b.VariableList({{"time", 0}, {"tempf", 10}, {"p", 10}});
        for (int r = 0; r < 20; ++r) b.PlotRecord({2.0f + 0.5f * r, 310.0f + r, 2e5f - 100 * r});
      }
      std::string bytes = b.Take();
      // Run 11 ends 10 bytes past the start of its last "plotrec ", so that record is cut;
      // runs.txt must then list it with 0 and as skipped.
      if (k == 11) bytes.resize(bytes.rfind("plotrec ") + 10);
      const std::string name = "run" + std::to_string(k) + ".bin";
      test::WriteBytes(dir_ / name, bytes);
      names += " " + name;
    }
    return names;
  }
  test::TempDir dir_;
  fs::path slurm_;
  bool started_ = false;
};

TEST_F(SlurmEnsembleTest, TheClusterGivesTheOneMachineResult) {
  const std::string runs = WriteRuns();
  const std::string options =
      " --var p:10 --var tempf:10 --grid 0.5 --fom max --cross 2e5 --percentiles 5,50,95";
  // Both runs start in the temporary directory so the relative -o paths and run names resolve
  // there.
  const std::string in = "cd '" + dir_.path().string() + "' && ";
  const std::string program = std::string("'") + TELK_CLI + "' ensemble";
  ASSERT_EQ(Shell(in + program + options + runs + " -o local 2>/dev/null"), 0);
  // timeout 300 keeps a stuck cluster job from hanging the test.
  ASSERT_EQ(
      Shell(in + "SLURM_CONF='" + (slurm_ / "slurm.conf").string() + "' timeout 300 " + program +
            options + runs + " --slurm --partition telk -o cluster > said.txt 2>&1"),
      0)
      << test::ReadBytes(dir_ / "said.txt");
  EXPECT_NE(test::ReadBytes(dir_ / "said.txt").find("Результат: " + (dir_ / "cluster").string()),
            std::string::npos);
  for (const char* table : {"bands.txt", "figures.txt", "runs.txt"}) {
    const std::string local = test::ReadBytes(dir_ / "local" / table);
    EXPECT_FALSE(local.empty()) << table;
    EXPECT_EQ(test::ReadBytes(dir_ / "cluster" / table), local) << table;
  }
  EXPECT_NE(test::ReadBytes(dir_ / "cluster" / "runs.txt").find("run11.bin\t0\tпропущен"),
            std::string::npos);
}

}  // namespace
}  // namespace telk
