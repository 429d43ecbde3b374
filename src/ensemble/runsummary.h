#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ensemble/grid.h"
#include "merit/historyfigures.h"

namespace telk {

// What an ensemble keeps of one run: its values on the common grid and the figures of
// merit of each variable. Small beside the run's file (grid × variables), so many runs fit
// in memory, and the same whether made here or on a node of a cluster and read back.
struct TRunSummary {
  std::string run;      // the file's name as given
  std::string problem;  // why the run is left out; empty for a run read whole
  TEnsembleGrid grid;
  std::vector<std::string> variables;  // as the tables name them ("p 555010000")
  int64_t firstIndex = 0;              // of the grid, of the first sample
  size_t points = 0;
  // Variable by variable, each its points in time order (so that the tables, which go
  // variable by variable, read each run straight on); NaN where the run has no record.
  std::vector<float> samples;
  std::vector<std::optional<THistoryFigures>> figures;  // per variable; none without a record

  float Sample(int64_t index, size_t variable) const {
    return samples[variable * points + static_cast<size_t>(index - firstIndex)];
  }
};

// The summary as bytes (a file of telk-cli ensemble --map): every number exactly.
std::string SummaryBytes(const TRunSummary& summary);
// Reads the bytes back; throws Error for bytes that are not a whole summary.
TRunSummary SummaryFromBytes(std::string_view bytes);

}  // namespace telk
