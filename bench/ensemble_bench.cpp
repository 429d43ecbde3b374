// An ensemble of runs through the whole telk-cli process against `cat` of all its files.
//
//   build/bench/ensemble_bench [FOLDER [RUNS [VARIABLES [RECORDS]]]]
//
// Writes RUNS restart-plot files (default: 20 of 5,000 variables and 5,000 records, about
// 100 MB each) into FOLDER (default: a temporary one, removed at the end) — every other one
// written as long real runs write them (restarts going back in time, a second variable
// list) — and times, each the best of three, from the page cache:
//   cat of every file > /dev/null
//   telk-cli ensemble of 10, 100 and 1,000 variables, with bounds, on the first run's times
//   and on a grid of 0.1 s
// with the peak memory of the process.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "benchfiles.h"
#include "request/requestfile.h"
#include "shell/textfile.h"

using telk::bench::Best;
using telk::bench::RunProcess;

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const bool temporary = argc < 2;
  const fs::path folder =
      temporary ? fs::temp_directory_path() / "telk-bench-ensemble" : fs::path(argv[1]);
  const int runs = argc > 2 ? std::stoi(argv[2]) : 20;
  const int variables = argc > 3 ? std::stoi(argv[3]) : 5000;
  const int records = argc > 4 ? std::stoi(argv[4]) : 5000;
  fs::create_directories(folder);
  std::vector<std::string> paths;
  uintmax_t bytes = 0;
  for (int k = 0; k < runs; ++k) {
    const std::string path = (folder / ("run" + std::to_string(k) + ".rstplt")).string();
    if (!fs::exists(path)) {
      if (k % 2) {
        telk::bench::WriteLongRunPlotFile(path, variables, records);
      } else {
        telk::bench::WritePlotFile(path, variables, records);
      }
    }
    paths.push_back(path);
    bytes += fs::file_size(path);
  }
  const std::string cli = telk::bench::CliBeside(argv[0]);
  std::vector<std::string> cat = {"cat"};
  cat.insert(cat.end(), paths.begin(), paths.end());
  RunProcess(cat, "/dev/null");  // into the page cache
  const double catSeconds = Best([&] { return RunProcess(cat, "/dev/null").first; });
  std::printf("%d runs, %.0f MB in all\n", runs, static_cast<double>(bytes) / 1e6);
  std::printf("cat                        %7.3f s\n", catSeconds);

  const fs::path requestPath = folder / "request.i";
  const fs::path out = folder / "tables";
  // On the first run's record times (as many points as records: the tables are as large as
  // a file's extract) and on a grid of 0.1 s (500 points, as bands are usually drawn).
  for (const char* grid : {"", "0.1"}) {
    for (const int count : {10, 100, 1000}) {
      telk::WriteTextFile(
          requestPath, telk::RequestFileLines(telk::bench::SpreadRequest(variables, count), '.'));
      std::vector<std::string> command = {cli,       "ensemble",  "--request", requestPath.string(),
                                          "--start", "-1",        "--wilks",   "0.5/0.5",
                                          "-o",      out.string()};
      if (*grid) command.insert(command.end(), {"--grid", grid});
      command.insert(command.end(), paths.begin(), paths.end());
      double memory = 0;
      const double seconds = Best([&] {
        const auto [time, peak] = RunProcess(command, "/dev/null");
        memory = peak;
        return time;
      });
      std::printf(
          "ensemble %4d variables, %-14s %7.3f s  %5.2f x cat  %5.2f x cat's throughput  "
          "peak %4.0f MB  bands %.0f MB\n",
          count, *grid ? "grid 0.1 s" : "first's times", seconds, seconds / catSeconds,
          catSeconds / seconds, memory,
          static_cast<double>(fs::file_size(out / "bands.txt")) / 1e6);
    }
  }
  fs::remove(requestPath);
  fs::remove_all(out);
  if (temporary) fs::remove_all(folder);
  return 0;
}
