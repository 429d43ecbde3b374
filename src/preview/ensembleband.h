#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ensemble/runsummary.h"
#include "preview/curve.h"

namespace telk {

// An ensemble's spread of one variable as curves to draw over time: the smallest and the
// largest value of the runs read whole, and the quantiles asked for, at each grid time where
// some run has a value.
struct TEnsembleBand {
  TCurve minimum, maximum;
  std::vector<TCurve> quantiles;  // per fraction asked
  size_t runs = 0;                // read whole
};

// None when the ensemble has no runs read whole or not the variable (its name and code,
// blanks and letter case aside).
std::optional<TEnsembleBand> EnsembleBand(const std::vector<TRunSummary>& summaries,
                                          const std::string& variable,
                                          const std::vector<double>& fractions);

}  // namespace telk
