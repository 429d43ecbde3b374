/*
 * Gathers the runs whose summary reports no problem and finds the variable's index in the first of
 * them by normalised title. It then walks the grid range of those runs, asking BandAt for the
 * minimum, maximum and quantiles at each index, and appends them as points of the band's curves.
 */
#include "preview/ensembleband.h"

#include "ensemble/ensembletables.h"
#include "preview/runs.h"

namespace telk {

std::optional<TEnsembleBand> EnsembleBand(const std::vector<TRunSummary>& summaries,
                                          const std::string& variable,
                                          const std::vector<double>& fractions) {
  std::vector<const TRunSummary*> runs;
  for (const TRunSummary& summary : summaries) {
    if (summary.problem.empty()) runs.push_back(&summary);
  }
  if (runs.empty()) return std::nullopt;
  // The index v found in the first run's list is passed to BandAt for every run.
  const std::vector<std::string>& variables = runs.front()->variables;
  const std::string wanted = NormalisedTitle(variable);
  size_t v = 0;
  while (v < variables.size() && NormalisedTitle(variables[v]) != wanted) ++v;
  if (v == variables.size()) return std::nullopt;

  TEnsembleBand band;
  band.runs = runs.size();
  band.quantiles.resize(fractions.size());
  const auto [first, end] = GridRange(runs);
  std::vector<float> scratch;
  for (int64_t k = first; k < end; ++k) {
    const TBandPoint point = BandAt(runs, k, v, fractions, scratch);
    // Grid times where no run has a value add no point, so the band's curves simply join across
    // them.
    if (point.count == 0) continue;
    // The time of index k is taken from the first run's grid.
    const double t = runs.front()->grid.Time(k);
    AddPoint(band.minimum, t, point.minimum);
    AddPoint(band.maximum, t, point.maximum);
    for (size_t q = 0; q < fractions.size(); ++q)
      AddPoint(band.quantiles[q], t, point.quantiles[q]);
  }
  return band;
}

}  // namespace telk
