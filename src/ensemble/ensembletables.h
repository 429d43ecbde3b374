#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ensemble/design.h"
#include "ensemble/meritchoice.h"
#include "ensemble/runsummary.h"

namespace telk {

// One row of a table at a time (the first is the header), to be written as it comes.
using TRowSink = std::function<void(const std::vector<std::string>& fields)>;

// A percentile asked for: its text as the user wrote it (the column's name) and its value.
struct TPercentile {
  std::string text;
  double percent = 0;
};

// Reads "5,50,95"; throws Error for a part that is not a number from 0 to 100.
std::vector<TPercentile> ParsePercentiles(const std::string& text);

// The runs read whole, in their order; the runs of a summary set agree on the grid and the
// variables (throws Error naming the first that does not).
std::vector<const TRunSummary*> RunsReadWhole(const std::vector<TRunSummary>& summaries);

// The grid indices [first, end) where some run has a sample; first == end for none.
std::pair<int64_t, int64_t> GridRange(const std::vector<const TRunSummary*>& runs);

// The spread of the runs' values of one variable at one grid index: how many runs have a
// value there, the smallest and largest, the quantiles at the fractions asked (linear between
// the closest ranks), the mean and the sample standard deviation (n − 1; 0 for one run).
struct TBandPoint {
  size_t count = 0;
  float minimum = 0, maximum = 0;
  std::vector<double> quantiles;
  double mean = 0, deviation = 0;
};
// `scratch` holds the values between calls (no allocation per point).
TBandPoint BandAt(const std::vector<const TRunSummary*>& runs, int64_t index, size_t variable,
                  const std::vector<double>& fractions, std::vector<float>& scratch);

// Each run: its name, the grid points it has values at, and "прочитан" or why it was left out.
void RunTable(const std::vector<TRunSummary>& summaries, const TRowSink& row);

// Per variable and grid time where at least one run has a value: the time, the variable, the
// count of runs there, the smallest, each percentile, the largest, the mean and the sample
// standard deviation (n − 1; 0 for one run).
void BandTable(const std::vector<const TRunSummary*>& runs,
               const std::vector<TPercentile>& percentiles, const TRowSink& row);

// Per run and variable: the run and the figures of merit as telk-cli stats writes them.
void FigureTable(const std::vector<const TRunSummary*>& runs,
                 const std::vector<std::string>& crossTexts, bool steady, const TRowSink& row);

// Per variable: the order-statistic bound of the chosen figure over the runs — the number
// of runs with the figure, the largest order they allow and the runs that order needs, and
// the bound (one-sided: above, or below for min; two-sided: both). Throws Error naming how
// many runs are needed when there are too few.
void BoundTable(const std::vector<const TRunSummary*>& runs, const TMeritChoice& merit,
                const TToleranceSpec& spec, const TRowSink& row);

// Per variable and input: Pearson's and Spearman's coefficients of the input with the chosen
// figure over the runs that have both. Throws Error naming a run the design lacks.
void SensitivityTable(const std::vector<const TRunSummary*>& runs, const TMeritChoice& merit,
                      const TDesign& design, const TRowSink& row);

}  // namespace telk
