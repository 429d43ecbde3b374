#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/textfile.h"

namespace telk {

// The sampled inputs of an ensemble's runs: one row per run, a column naming the run (the
// one headed "run" or "прогон", else the first) and a column per input.
struct TDesign {
  std::vector<std::string> inputs;
  std::vector<std::string> runs;
  std::vector<std::vector<double>> values;  // per row, per input; NaN for an empty cell
};

// Reads a CSV with a header (commas, or semicolons with decimal commas). Throws Error naming
// the line of a cell that is not a number.
TDesign ReadDesign(const TextLines& lines);

// The row of a run file: the run cell equal to its path, its file name, or its file name
// without the extension.
std::optional<size_t> DesignRow(const TDesign& design, const std::string& runPath);

}  // namespace telk
