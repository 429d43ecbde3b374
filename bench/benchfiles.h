#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "request/request.h"

namespace telk::bench {

using Clock = std::chrono::steady_clock;

// The large restart-plot file of the benchmarks: `variables` per record (the time first),
// `records` records in four variable-list blocks with restart blocks between.
void WritePlotFile(const std::string& path, int variables, int records);

// The same amount of data written the way long real runs write it: four restarts, each
// going back in time (a restart run appends records from its restart time on, earlier than
// the last record written), and from half-way a second, shorter variable list (a restart
// with a changed plot request: every fifth variable dropped, a few new ones at the end, the
// rest in a new order).
void WriteLongRunPlotFile(const std::string& path, int variables, int records);

// A request of `count` variables of that file, spread over the record.
TRequest SpreadRequest(int variables, int count);

double Seconds(Clock::time_point start);

// The large restart-plot file of a benchmark run as `program [FILE [VARIABLES [RECORDS]]]`:
// the given file, or a temporary one of 5,000 variables and 100,000 records; written when
// absent, and beside it (FILE.longrun) the same data as a long run writes it. `temporary`
// when the benchmark should remove them at the end.
struct TBigFile {
  std::string path;
  std::string longRunPath;  // the same data as long runs write it
  int variables = 0;
  int records = 0;
  bool temporary = false;
};
TBigFile BigFileFromArguments(int argc, char** argv);

// `cat` of the file to /dev/null: once into the page cache, then the best of three.
double CatSeconds(const std::string& path);

// Writing so many bytes past the page cache, as fast as the machine writes: the best of
// three. `source` is zeros (no flush) or a file in the page cache (made durable, as the
// program's outputs are).
double WriteSeconds(const std::string& path, uintmax_t bytes, const std::string& source);

// telk-cli of the same build as the benchmark program.
std::string CliBeside(const char* program);

// Runs a command, returns its wall time and peak resident memory in MB.
std::pair<double, double> RunProcess(const std::vector<std::string>& argv, const std::string& out);

// Runs `measure` in a forked process of its own, so that the peak memory it reports is its
// own, and hands back the figures it returned (plain data); default figures when it failed.
template <typename Figures, typename Measure>
Figures MeasureInChild(Measure measure) {
  static_assert(std::is_trivially_copyable_v<Figures>);
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {};
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeEnds[0]);
    const Figures f = measure();
    const ssize_t written = ::write(pipeEnds[1], &f, sizeof f);
    ::_exit(written == sizeof f ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  Figures f{};
  if (::read(pipeEnds[0], &f, sizeof f) != sizeof f) std::printf("the run failed\n");
  ::close(pipeEnds[0]);
  ::waitpid(pid, nullptr, 0);
  return f;
}

// The best of three runs.
template <typename F>
double Best(F run) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) best = std::min(best, run());
  return best;
}

// The best of three runs of a whole process (to /dev/null); its largest peak memory in MB
// into `peak` when given.
inline double BestProcess(const std::vector<std::string>& command, double* peak = nullptr) {
  return Best([&] {
    const auto [seconds, megabytes] = RunProcess(command, "/dev/null");
    if (peak != nullptr) *peak = std::max(*peak, megabytes);
    return seconds;
  });
}

}  // namespace telk::bench
