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
//   telk-cli stats of 1,000 variables and of every variable (--all)
// and reports the peak memory of the extraction processes. An extraction that writes more
// than it reads is judged against the machine's own limit, measured in the same run: the
// larger of `cat` of the input and `dd oflag=direct` writing as many bytes as the output.
// Two such writes are timed. Zeros without a flush is the device's best case: a virtual
// disk takes zeros cheaply, and a direct write may end in the device's cache. The output
// is made durable (fsync before it replaces the old file, so that nothing is lost in a
// crash), so its own limit is the durable write of real bytes (the input's, from the page
// cache) with `conv=fsync`.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "benchfiles.h"
#include "plotfile/plotresult.h"
#include "request/requestfile.h"

using telk::bench::Best;
using telk::bench::Clock;
using telk::bench::RunProcess;
using telk::bench::Seconds;
using telk::bench::WriteSeconds;

int main(int argc, char** argv) {
  const telk::bench::TBigFile big = telk::bench::BigFileFromArguments(argc, argv);
  const std::string& path = big.path;
  const int variables = big.variables;
  const std::string cli = telk::bench::CliBeside(argv[0]);
  const double cat = telk::bench::CatSeconds(path);
  const double catalogue = Best([&] {
    const auto start = Clock::now();
    telk::TPlotFile file;
    file.Open(path);
    file.SetChunkSize(telk::TPlotFile::kCatalogueChunk);
    const auto result = telk::ReadCatalogue(file);
    if (!result) std::printf("no catalogue!\n");
    return Seconds(start);
  });
  std::printf("cat                      %7.3f s\n", cat);
  std::printf("catalogue                %7.3f s  %5.2f x cat\n", catalogue, catalogue / cat);

  const std::string dir = std::filesystem::temp_directory_path().string();
  for (const int count : {10, 1000}) {
    const telk::TRequest request = telk::bench::SpreadRequest(variables, count);
    const std::string requestPath = dir + "/telk-bench-request.i";
    telk::WriteTextFile(requestPath, telk::RequestFileLines(request, '.'));
    for (const bool csv : {false, true}) {
      const std::string dataPath = dir + (csv ? "/telk-bench-data.csv" : "/telk-bench-data.txt");
      double memory = 0;
      const double extract = Best([&] {
        // Each run writes a new file: replacing the last run's would time its deletion too,
        // and the deletion of a large file is finished (sync) before the clock starts.
        std::filesystem::remove(dataPath);
        ::sync();
        std::vector<std::string> command = {cli,       "extract", path, "--request", requestPath,
                                            "--start", "-1",      "-o", dataPath};
        if (csv) command.push_back("--csv");
        const auto [time, peak] = RunProcess(command, "");
        memory = peak;
        return time;
      });
      const auto bytes = std::filesystem::file_size(dataPath);
      std::filesystem::remove(dataPath);
      const double zeros = WriteSeconds(dir + "/telk-bench-dd", bytes, "/dev/zero");
      const double durable = WriteSeconds(dir + "/telk-bench-dd", bytes, path);
      std::printf(
          "extract %4d variables%s %7.3f s  %5.2f x cat  %5.2f x limit of durable bytes (dd "
          "%.3f s)  %5.2f x limit of zeros (dd %.3f s)  peak %.0f MB, %s %.0f MB\n",
          count, csv ? " CSV" : "    ", extract, extract / cat, extract / std::max(cat, durable),
          durable, extract / std::max(cat, zeros), zeros, memory, csv ? "CSV" : "data file",
          static_cast<double>(bytes) / 1e6);
    }
    std::filesystem::remove(requestPath);
  }
  const std::string requestPath = dir + "/telk-bench-request.i";
  telk::WriteTextFile(requestPath,
                      telk::RequestFileLines(telk::bench::SpreadRequest(variables, 1000), '.'));
  for (const bool all : {false, true}) {
    double memory = 0;
    const double stats = Best([&] {
      const auto [time, peak] = RunProcess(
          all ? std::vector<std::string>{cli, "stats", path, "--all", "--cross", "1e5", "-o",
                                         "/dev/null"}
              : std::vector<std::string>{cli, "stats", path, "--request", requestPath, "--start",
                                         "-1", "--cross", "1e5", "-o", "/dev/null"},
          "");
      memory = peak;
      return time;
    });
    std::printf("stats %s %7.3f s  %5.2f x cat  peak %.0f MB\n",
                all ? "--all (every variable)" : "1000 variables        ", stats, stats / cat,
                memory);
  }
  std::filesystem::remove(requestPath);
  if (big.temporary) std::filesystem::remove(path);
  return 0;
}
