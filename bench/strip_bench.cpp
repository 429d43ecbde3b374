// Reading a strip file against `wc -w` of the same file: both read every word.
//
//   build/bench/strip_bench [RECORDS]
//
// Writes a strip file of 321 entries (as the shared PWR strip run has) and RECORDS records
// (default 20,000: about 100 MB), and a small one of 200 records, then times, each the best
// of three whole processes:
//   wc -w FILE
//   telk-cli extract FILE --all --csv -o - (to /dev/null), with its peak memory
//   telk-cli catalogue FILE on the small and on the large file (it reads only the head)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "benchfiles.h"
#include "stripfilebuilder.h"

using telk::bench::BestProcess;
using telk::bench::RunProcess;

namespace {

// The strip file, written record by record (never whole in memory).
void WriteStripFile(const std::string& path, int records) {
  std::vector<std::pair<std::string, int32_t>> variables = {{"time", 0}};
  for (int k = 1; k < 321; ++k) {
    const char* names[] = {"httemp", "tempf", "p", "voidg", "mflowj"};
    variables.emplace_back(names[k % 5], 555000000 + k * 100);
  }
  std::ofstream out(path, std::ios::binary);
  out << telk::test::StripFileText(variables, {});
  std::mt19937 random(1);
  std::uniform_real_distribution<float> value(-1e6f, 1e6f);
  std::vector<float> record(variables.size());
  for (int r = 0; r < records; ++r) {
    record[0] = static_cast<float>(r) * 0.5f;
    for (size_t k = 1; k < record.size(); ++k) record[k] = value(random);
    out << telk::test::StripRecordText(record);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int records = argc > 1 ? std::stoi(argv[1]) : 20000;
  const std::string cli = telk::bench::CliBeside(argv[0]);
  const std::string dir = std::filesystem::temp_directory_path().string();
  const std::string large = dir + "/telk-bench-stripf", small = dir + "/telk-bench-stripf-small";
  WriteStripFile(large, records);
  WriteStripFile(small, 200);
  RunProcess({"cat", large}, "/dev/null");  // into the page cache
  const double megabytes = static_cast<double>(std::filesystem::file_size(large)) / 1e6;
  const double wc = BestProcess({"wc", "-w", large});
  double peak = 0;
  const double extract = BestProcess({cli, "extract", large, "--all", "--csv", "-o", "-"}, &peak);
  const double catalogueSmall = BestProcess({cli, "catalogue", small});
  const double catalogueLarge = BestProcess({cli, "catalogue", large});
  std::printf("strip file               %7.1f MB, %d records\n", megabytes, records);
  std::printf("wc -w                    %7.3f s\n", wc);
  std::printf("extract --all --csv      %7.3f s  %5.2f x wc -w, peak %.1f MB\n", extract,
              extract / wc, peak);
  std::printf("catalogue, 200 records   %7.3f s\n", catalogueSmall);
  std::printf("catalogue, %d records %7.3f s  %5.2f x the small file's\n", records, catalogueLarge,
              catalogueLarge / catalogueSmall);
  std::filesystem::remove(large);
  std::filesystem::remove(small);
  return 0;
}
