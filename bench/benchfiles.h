#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "request/request.h"

namespace telk::bench {

using Clock = std::chrono::steady_clock;

// The large restart-plot file of the benchmarks: `variables` per record (the time first),
// `records` records in four variable-list blocks with restart blocks between.
void WritePlotFile(const std::string& path, int variables, int records);

// A request of `count` variables of that file, spread over the record.
TRequest SpreadRequest(int variables, int count);

double Seconds(Clock::time_point start);

// Runs a command, returns its wall time and peak resident memory in MB.
std::pair<double, double> RunProcess(const std::vector<std::string>& argv, const std::string& out);

// The best of three runs.
template <typename F>
double Best(F run) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) best = std::min(best, run());
  return best;
}

}  // namespace telk::bench
