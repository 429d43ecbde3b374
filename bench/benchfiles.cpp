/*
 * Writes the benchmarks' large restart-plot files through the test plot-file builder, builds
 * requests for their variables and times whole processes. The writers and SpreadRequest share
 * kNames and CodeOf, so a request names variables the files hold; RunProcess forks, runs and waits
 * for each command, and Best keeps the least of three times.
 */
#include "benchfiles.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "plotfilebuilder.h"

namespace telk::bench {
namespace {

const char* const kNames[] = {"p", "tempf", "tempg", "voidg", "rho", "velf", "velg", "quals"};

// The millions hold j / 8 + 1 and the rest (j % 50) * 10000, at most 490000, so the name and the
// code together fix j; for j = 9 the code is 2090000.
int32_t CodeOf(int j) { return (j / 8 + 1) * 1000000 + (j % 50) * 10000; }

}  // namespace

void WritePlotFile(const std::string& path, int variables, int records) {
  std::ofstream out(path, std::ios::binary);
  test::TPlotFileBuilder b;
  const int blocks = 4;
  // Each block repeats the variable list and holds records / blocks records, so a remainder of
  // records is not written.
  for (int block = 0; block < blocks; ++block) {
    test::TPlotFileBuilder::Variables list = {{"time", 0}};
    for (int j = 1; j < variables; ++j) list.push_back({kNames[j % 8], CodeOf(j)});
    b.VariableList(list);
    std::vector<float> values(static_cast<size_t>(variables));
    for (int r = 0; r < records / blocks; ++r) {
      const float time = static_cast<float>(block * (records / blocks) + r) * 0.01f;
      values[0] = time;
      // Value j is 1e5 plus time times j.
      for (int j = 1; j < variables; ++j)
        values[static_cast<size_t>(j)] = 1e5f + time * static_cast<float>(j);
      b.PlotRecord(values);
      if (r % 5000 == 4999) b.RestartBlock(20);
      // Once the builder holds more than 64 MiB its bytes go to the file, which bounds its memory;
      // the rest follows after the loop.
      if (b.Bytes().size() > (64 << 20)) out << b.Take();
    }
  }
  out << b.Take();
}

void WriteLongRunPlotFile(const std::string& path, int variables, int records) {
  std::ofstream out(path, std::ios::binary);
  test::TPlotFileBuilder b;
  test::TPlotFileBuilder::Variables first = {{"time", 0}};
  for (int j = 1; j < variables; ++j) first.push_back({kNames[j % 8], CodeOf(j)});
  // The second list: the halves swapped, every fifth variable dropped and a few new ones at
  // the end, so that its records are shorter: more of them to a megabyte than the first part
  // of the file promises.
  test::TPlotFileBuilder::Variables second = {{"time", 0}};
  const int half = variables / 2;
  for (int k = 1; k < variables; ++k) {
    // Rotates the indices by half: for 5,000 variables k = 1 gives j = 2501 and k = 2500 gives j =
    // 1.
    const int j = 1 + (k - 1 + half) % (variables - 1);
    if (j % 5 != 0) second.push_back(first[static_cast<size_t>(j)]);
  }
  // variables / 50 new variables, 100 for 5,000, with indices past the first list.
  for (int j = variables; j < variables + variables / 50; ++j) {
    second.push_back({kNames[j % 8], CodeOf(j)});
  }
  // Restarts at a fifth, two fifths, three and four fifths of the records, each going back
  // half a second; the new list from half-way, a restart of its own.
  std::vector<int> starts;
  for (int k = 1; k <= 4; ++k) starts.push_back(records * k / 5);
  // Keeps the starts ascending: a fifth, two fifths, half, three and four fifths.
  starts.insert(starts.begin() + 2, records / 2);
  float time = 0;
  b.VariableList(first);
  const test::TPlotFileBuilder::Variables* list = &first;
  std::vector<float> values(first.size());
  for (int r = 0; r < records; ++r) {
    if (std::find(starts.begin(), starts.end(), r) != starts.end()) {
      b.RestartBlock(20);
      time -= 0.5f;
      // Only the half-way restart switches lists; every restart writes the list in force again.
      if (r == records / 2) list = &second;
      b.VariableList(*list);
      values.resize(list->size());
    }
    time += 0.01f;
    values[0] = time;
    for (size_t j = 1; j < values.size(); ++j) {
      // Values depend on the variable's code, not its position, so a variable keeps its curve when
      // the second list moves it.
      values[j] = 1e5f + time * static_cast<float>((*list)[j].second % 9973);
    }
    b.PlotRecord(values);
    if (b.Bytes().size() > (64 << 20)) out << b.Take();
  }
  out << b.Take();
}

TRequest SpreadRequest(int variables, int count) {
  TRequest request;
  request.StartTime = -1;
  for (int k = 0; k < count; ++k) {
    // For 5,000 variables and 100 picks, k = 0 gives index 1, k = 1 gives 50 and k = 99 gives
    // 4950; picks stay distinct while count is at most variables - 1.
    const int j = 1 + (k * (variables - 1)) / count;
    request.RequestItems.push_back(MakeQueryItem(kNames[j % 8], std::to_string(CodeOf(j)), 1, 0));
  }
  return request;
}

TBigFile BigFileFromArguments(int argc, char** argv) {
  TBigFile file;
  file.path =
      argc > 1 ? argv[1] : (std::filesystem::temp_directory_path() / "telk-bench-rstplt").string();
  file.variables = argc > 2 ? std::stoi(argv[2]) : 5000;
  file.records = argc > 3 ? std::stoi(argv[3]) : 100000;
  // A file that exists is reused whatever VARIABLES and RECORDS say.
  file.temporary = argc <= 1;
  if (!std::filesystem::exists(file.path)) {
    std::printf("writing %s (%d variables, %d records)...\n", file.path.c_str(), file.variables,
                file.records);
    WritePlotFile(file.path, file.variables, file.records);
  }
  file.longRunPath = file.path + ".longrun";
  if (!std::filesystem::exists(file.longRunPath)) {
    std::printf("writing %s (the same data as a long run writes it)...\n",
                file.longRunPath.c_str());
    WriteLongRunPlotFile(file.longRunPath, file.variables, file.records);
  }
  std::printf("file: %.2f GB, long run %.2f GB\n",
              static_cast<double>(std::filesystem::file_size(file.path)) / 1e9,
              static_cast<double>(std::filesystem::file_size(file.longRunPath)) / 1e9);
  return file;
}

double CatSeconds(const std::string& path) {
  // This first run is untimed.
  RunProcess({"cat", path}, "/dev/null");  // into the page cache
  return Best([&] { return RunProcess({"cat", path}, "/dev/null").first; });
}

double WriteSeconds(const std::string& path, uintmax_t bytes, const std::string& source) {
  // Rounds up to whole 4 MiB blocks: 10 MiB gives 3 blocks, 12 MiB written.
  const uintmax_t blocks = (bytes + (4 << 20) - 1) / (4 << 20);
  const double seconds = Best([&] {
    // Syncing before each run keeps earlier dirty pages from being written inside the timing.
    std::filesystem::remove(path);
    ::sync();
    std::vector<std::string> command = {
        "dd",           "if=" + source, "of=" + path, "bs=4M", "count=" + std::to_string(blocks),
        "oflag=direct", "status=none"};
    if (source != "/dev/zero") command.push_back("conv=fsync");
    return RunProcess(command, "").first;
  });
  std::filesystem::remove(path);
  return seconds;
}

std::string CliBeside(const char* program) {
  // From build/bench/prog two levels up, then src/telk-cli.
  return (std::filesystem::path(program).parent_path().parent_path() / "src" / "telk-cli").string();
}

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::pair<double, double> RunProcess(const std::vector<std::string>& argv, const std::string& out) {
  // Without the flush, output buffered here would be written twice, once by the child.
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
    // _exit skips the copied buffers and exit handlers; a failed redirect or exec ends the child
    // with 127.
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // ru_maxrss is in kilobytes on Linux, hence megabytes after dividing by 1024; the time includes
  // the fork and exec.
  wait4(pid, &status, 0, &usage);
  return {Seconds(start), usage.ru_maxrss / 1024.0};
}

}  // namespace telk::bench
