// telk-cli compare --accuracy of 100 variables of a 1 GB calculation against a measurement
// CSV, as a whole process, against cat of the calculation.
//
//   build/bench/accuracy_bench [FILE [VARIABLES [RECORDS]]]
//
// The calculation (default: 5,000 variables and 50,000 records, about 1 GB; also as long runs
// write it, with restarts and a list that changes part-way) and, made from it by telk-cli
// extract, a measurement CSV of the 100 variables at every 50th record (a measurement is
// sparser than a calculation; its values are the calculation's, so the figures are small).
// Each the best of three.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "benchfiles.h"
#include "request/requestfile.h"
#include "shell/textfile.h"

using telk::bench::Best;
using telk::bench::RunProcess;

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  std::string records = "50000";
  if (argc <= 3) {
    // A 1 GB file by default: half the records of the others' 2 GB.
    static std::string path = (std::filesystem::temp_directory_path() / "telk-bench-1gb").string();
    static std::string variables = "5000";
    args = {argv[0], argc > 1 ? argv[1] : path.data(), argc > 2 ? argv[2] : variables.data(),
            records.data()};
  }
  const telk::bench::TBigFile big =
      telk::bench::BigFileFromArguments(static_cast<int>(args.size()), args.data());
  const std::string cli = telk::bench::CliBeside(argv[0]);
  const std::string dir = std::filesystem::temp_directory_path().string();
  const std::string requestPath = dir + "/telk-bench-accuracy.i";
  telk::TRequest request = telk::bench::SpreadRequest(big.variables, 100);
  request.StartTime = -1;
  request.EndTime = 1e9;
  telk::WriteTextFile(requestPath, telk::RequestFileLines(request, '.'));
  for (const std::string& path : {big.path, big.longRunPath}) {
    std::printf("%s\n", path == big.path ? "plain file" : "as long runs write it");
    const std::string full = dir + "/telk-bench-accuracy-full.csv";
    const std::string measured = dir + "/telk-bench-accuracy.csv";
    RunProcess({cli, "extract", path, "--request", requestPath, "--csv", "-o", full}, "");
    {
      std::ifstream in(full);
      std::ofstream out(measured);
      std::string line;
      for (size_t k = 0; std::getline(in, line); ++k) {
        if (k % 50 == 0) out << line << '\n';  // the header and every 50th record
      }
    }
    std::filesystem::remove(full);
    const double cat = telk::bench::CatSeconds(path);
    double memory = 0;
    const double compare = Best([&] {
      const auto [time, peak] = RunProcess({cli, "compare", path, measured, "--request",
                                            requestPath, "--accuracy", "-o", "/dev/null"},
                                           "");
      memory = peak;
      return time;
    });
    std::printf("  cat                               %7.3f s\n", cat);
    std::printf("  compare --accuracy, 100 variables %7.3f s  %5.2f x cat  peak %.0f MB\n", compare,
                compare / cat, memory);
    std::filesystem::remove(measured);
  }
  std::filesystem::remove(requestPath);
  if (big.temporary) {
    std::filesystem::remove(big.path);
    std::filesystem::remove(big.longRunPath);
  }
  return 0;
}
