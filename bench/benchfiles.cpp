#include "benchfiles.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "plotfilebuilder.h"

namespace telk::bench {
namespace {

const char* const kNames[] = {"p", "tempf", "tempg", "voidg", "rho", "velf", "velg", "quals"};

int32_t CodeOf(int j) { return (j / 8 + 1) * 1000000 + (j % 50) * 10000; }

}  // namespace

void WritePlotFile(const std::string& path, int variables, int records) {
  std::ofstream out(path, std::ios::binary);
  test::TPlotFileBuilder b;
  const int blocks = 4;
  for (int block = 0; block < blocks; ++block) {
    test::TPlotFileBuilder::Variables list = {{"time", 0}};
    for (int j = 1; j < variables; ++j) list.push_back({kNames[j % 8], CodeOf(j)});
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

TRequest SpreadRequest(int variables, int count) {
  TRequest request;
  request.StartTime = -1;
  for (int k = 0; k < count; ++k) {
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
  file.temporary = argc <= 1;
  if (!std::filesystem::exists(file.path)) {
    std::printf("writing %s (%d variables, %d records)...\n", file.path.c_str(), file.variables,
                file.records);
    WritePlotFile(file.path, file.variables, file.records);
  }
  std::printf("file: %.2f GB\n", static_cast<double>(std::filesystem::file_size(file.path)) / 1e9);
  return file;
}

double CatSeconds(const std::string& path) {
  RunProcess({"cat", path}, "/dev/null");  // into the page cache
  return Best([&] { return RunProcess({"cat", path}, "/dev/null").first; });
}

std::string CliBeside(const char* program) {
  return (std::filesystem::path(program).parent_path().parent_path() / "src" / "telk-cli").string();
}

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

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

}  // namespace telk::bench
