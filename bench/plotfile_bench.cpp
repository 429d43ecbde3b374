// Reading a large restart-plot file against `cat` of the same file, from the page cache.
//
//   build/bench/plotfile_bench [FILE [VARIABLES [RECORDS]]]
//
// Writes the file (default: a temporary one of 5,000 variables and 100,000 records, about
// 2 GB) with several variable-list blocks and restart blocks, then times, each the best
// of three runs:
//   cat FILE > /dev/null
//   the catalogue (telk-cli catalogue's work)
//   telk-cli extract of 10 and of 1,000 variables over all records, data file and CSV written
// and reports the peak memory of the extraction processes.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "plotfile/catalogue.h"
#include "plotfilebuilder.h"
#include "request/requestfile.h"

namespace {

using Clock = std::chrono::steady_clock;

void WritePlotFile(const std::string& path, int variables, int records) {
  std::ofstream out(path, std::ios::binary);
  telk::test::TPlotFileBuilder b;
  const int blocks = 4;
  for (int block = 0; block < blocks; ++block) {
    telk::test::TPlotFileBuilder::Variables list = {{"time", 0}};
    const char* names[] = {"p", "tempf", "tempg", "voidg", "rho", "velf", "velg", "quals"};
    for (int j = 1; j < variables; ++j) {
      list.push_back({names[j % 8], (j / 8 + 1) * 1000000 + (j % 50) * 10000});
    }
    b.VariableList(list);
    std::vector<float> values(static_cast<size_t>(variables));
    for (int r = 0; r < records / blocks; ++r) {
      const float time = static_cast<float>(block * (records / blocks) + r) * 0.01f;
      values[0] = time;
      for (int j = 1; j < variables; ++j)
        values[static_cast<size_t>(j)] = 1e5f + time * static_cast<float>(j);
      b.PlotRecord(values);
      if (r % 5000 == 4999) b.RestartBlock(20);
      if (b.Bytes().size() > (64 << 20)) out << b.Take();
    }
  }
  out << b.Take();
}

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs a command, returns its wall time and peak resident memory in MB.
std::pair<double, double> RunProcess(const std::vector<std::string>& argv, const std::string& out) {
  std::fflush(stdout);
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (!out.empty()) {
      if (!std::freopen(out.c_str(), "w", stdout)) _exit(127);
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  return {Seconds(start), usage.ru_maxrss / 1024.0};
}

template <typename F>
double Best(F run) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) best = std::min(best, run());
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path =
      argc > 1 ? argv[1] : (std::filesystem::temp_directory_path() / "telk-bench-rstplt").string();
  const int variables = argc > 2 ? std::stoi(argv[2]) : 5000;
  const int records = argc > 3 ? std::stoi(argv[3]) : 100000;
  const std::string cli =
      (std::filesystem::path(argv[0]).parent_path().parent_path() / "src" / "telk-cli").string();
  if (!std::filesystem::exists(path)) {
    std::printf("writing %s (%d variables, %d records)...\n", path.c_str(), variables, records);
    WritePlotFile(path, variables, records);
  }
  std::printf("file: %.2f GB\n", std::filesystem::file_size(path) / 1e9);
  RunProcess({"cat", path}, "/dev/null");  // into the page cache

  const double cat = Best([&] { return RunProcess({"cat", path}, "/dev/null").first; });
  const double catalogue = Best([&] {
    const auto start = Clock::now();
    telk::TPlotFile file;
    file.Open(path);
    file.SetChunkSize(512);
    const auto result = telk::ReadCatalogue(file);
    if (!result) std::printf("no catalogue!\n");
    return Seconds(start);
  });
  std::printf("cat                      %7.3f s\n", cat);
  std::printf("catalogue                %7.3f s  %5.2f x cat\n", catalogue, catalogue / cat);

  const std::string dir = std::filesystem::temp_directory_path().string();
  for (const int count : {10, 1000}) {
    telk::TRequest request;
    for (int k = 0; k < count; ++k) {
      const int j = 1 + (k * (variables - 1)) / count;  // spread over the record
      const char* names[] = {"p", "tempf", "tempg", "voidg", "rho", "velf", "velg", "quals"};
      request.RequestItems.push_back(telk::MakeQueryItem(
          names[j % 8], std::to_string((j / 8 + 1) * 1000000 + (j % 50) * 10000), 1, 0));
    }
    const std::string requestPath = dir + "/telk-bench-request.i";
    telk::WriteTextFile(requestPath, telk::RequestFileLines(request, '.'));
    for (const bool csv : {false, true}) {
      const std::string dataPath = dir + (csv ? "/telk-bench-data.csv" : "/telk-bench-data.txt");
      double memory = 0;
      const double extract = Best([&] {
        std::vector<std::string> command = {cli,       "extract", path, "--request", requestPath,
                                            "--start", "-1",      "-o", dataPath};
        if (csv) command.push_back("--csv");
        const auto [time, peak] = RunProcess(command, "");
        memory = peak;
        return time;
      });
      std::printf("extract %4d variables%s %7.3f s  %5.2f x cat  peak %.0f MB, %s %.0f MB\n", count,
                  csv ? " CSV" : "    ", extract, extract / cat, memory, csv ? "CSV" : "data file",
                  std::filesystem::file_size(dataPath) / 1e6);
      std::filesystem::remove(dataPath);
    }
    std::filesystem::remove(requestPath);
  }
  if (argc <= 1) std::filesystem::remove(path);
  return 0;
}
