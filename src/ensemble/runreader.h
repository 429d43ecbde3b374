#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ensemble/runsummary.h"
#include "request/request.h"
#include "shell/progress.h"

namespace telk {

// What is read of every run of an ensemble: the request's variables (with their
// multipliers and addends) inside its window, the grid, and the figures' options.
struct TEnsembleReading {
  TRequest request;
  TEnsembleGrid grid;
  std::vector<double> crossValues;
  double steadySeconds = 0;
};

// The summary of one run file, read in one pass. A run that cannot be read whole — missing,
// damaged, cut short, without the variables or without a record in the window — comes back
// with its problem and no samples, so that the others go on.
TRunSummary ReadRunSummary(const std::string& path, const TEnsembleReading& reading);

// The times of the file's records inside the request's window, shifted, as a grid (for a grid
// of the first run's times). Throws Error naming the file when it cannot be read whole.
TEnsembleGrid GridOfRecordTimes(const std::string& path, const TRequest& request);

// The request's items that the file's first variable list holds (for an ensemble read by a
// request of more variables than the runs write). Throws Error naming the file when it has
// no variable list.
TRequest ItemsOfFile(const std::string& path, TRequest request);

// The summaries of many runs, read `threads` at a time; in the order of the paths. After each
// run `progress` is told how many of them are read; when it answers false no further run is
// begun (the runs not begun come back without samples, their problem "не прочитан").
std::vector<TRunSummary> ReadRunSummaries(const std::vector<std::string>& paths,
                                          const TEnsembleReading& reading, unsigned threads,
                                          const TProgress& progress = {});

}  // namespace telk
