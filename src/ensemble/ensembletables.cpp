/*
 * Turns run summaries into tables, handing each row to a row sink as soon as it is built, always
 * header first, even when there are no runs. The tables list the runs and their state, the band of
 * values per variable and grid time, each run's figures, an order-statistic bound, and
 * correlations with design inputs. RunsReadWhole keeps the runs read without a problem and checks
 * that all summaries agree on grid and variables. The later tables therefore take the grid and the
 * variable names from the first run and index every run's figures by the same variable number.
 */
#include "ensemble/ensembletables.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "merit/figuretable.h"
#include "shell/error.h"
#include "shell/numbertext.h"
#include "shell/shortestreal.h"

namespace telk {
namespace {

// A number the table computed from single-precision data: as the shortest single text.
std::string SingleText(double value) { return ShortestSingleText(value); }

// A coefficient, empty where it is not defined (no spread).
std::string CoefficientText(double value) {
  // Pearson and Spearman give NaN for fewer than two pairs or no spread, and that shows as an
  // empty cell.
  return std::isnan(value) ? std::string() : ShortestDoubleText(value);
}

}  // namespace

// An empty text or a trailing comma yields an empty part, which must pass ParseReal like any other
// part.
std::vector<TPercentile> ParsePercentiles(const std::string& text) {
  std::vector<TPercentile> percentiles;
  size_t from = 0;
  while (from <= text.size()) {
    // The min turns a missing comma (npos) into the text's end, so the last part is taken. For
    // "5,50,95" the parts are "5", "50" and "95", and from then becomes 8, past the size of 7,
    // which ends the loop.
    const size_t comma = std::min(text.find(',', from), text.size());
    const std::string part = text.substr(from, comma - from);
    const auto value = ParseReal(part, '.');
    // The range test is negated so that a NaN, which fails every comparison, is rejected too.
    if (!value || !(*value >= 0 && *value <= 100)) {
      throw Error("процентиль \"" + part + "\": нужно число от 0 до 100");
    }
    // The text is kept as written because BandTable names the column "p" plus this text, so "05"
    // and "5" give different headers.
    percentiles.push_back({part, *value});
    from = comma + 1;
  }
  return percentiles;
}

std::vector<const TRunSummary*> RunsReadWhole(const std::vector<TRunSummary>& summaries) {
  std::vector<const TRunSummary*> runs;
  for (const TRunSummary& summary : summaries) {
    // Every summary, including skipped ones and the first itself, is checked against the first.
    // Skipped summaries carry the reading's grid and variables, so they pass this check.
    if (!summaries.empty() && (summary.grid != summaries.front().grid ||
                               summary.variables != summaries.front().variables)) {
      throw Error("Сводка прогона " + summary.run +
                  " сделана с другой сеткой или переменными, чем " + summaries.front().run);
    }
    // The result points into the caller's vector, which must outlive it and must not be resized.
    if (summary.problem.empty()) runs.push_back(&summary);
  }
  return runs;
}

void RunTable(const std::vector<TRunSummary>& summaries, const TRowSink& row) {
  row({"прогон", "точек", "состояние"});
  for (const TRunSummary& summary : summaries) {
    row({summary.run, std::to_string(summary.points),
         summary.problem.empty() ? "прочитан" : "пропущен: " + summary.problem});
  }
}

// Runs with no points are ignored. For example, a run at [3, 8) and one at [6, 10) give [3, 10).
// When no run has points, the starting sentinels leave first ≥ end, and the result is (0, 0).
std::pair<int64_t, int64_t> GridRange(const std::vector<const TRunSummary*>& runs) {
  int64_t first = INT64_MAX, end = INT64_MIN;
  for (const TRunSummary* run : runs) {
    if (run->points == 0) continue;
    first = std::min(first, run->firstIndex);
    end = std::max(end, run->firstIndex + static_cast<int64_t>(run->points));
  }
  return first < end ? std::pair(first, end) : std::pair<int64_t, int64_t>(0, 0);
}

TBandPoint BandAt(const std::vector<const TRunSummary*>& runs, int64_t index, size_t variable,
                  const std::vector<double>& fractions, std::vector<float>& values) {
  // Only runs whose span covers the index take part, and their NaN samples (times their records do
  // not reach) are dropped. The count is therefore how many runs really have a value there.
  values.clear();
  for (const TRunSummary* run : runs) {
    if (index < run->firstIndex || index >= run->firstIndex + static_cast<int64_t>(run->points)) {
      continue;
    }
    const float value = run->Sample(index, variable);
    if (!std::isnan(value)) values.push_back(value);
  }
  TBandPoint band;
  band.count = values.size();
  if (values.empty()) return band;
  // The sort puts the minimum and maximum at the ends and gives SortedQuantile the ascending order
  // it requires.
  std::sort(values.begin(), values.end());
  const double n = static_cast<double>(values.size());
  double sum = 0;
  for (const float value : values) sum += value;
  band.mean = sum / n;
  double squares = 0;
  for (const float value : values) squares += (value - band.mean) * (value - band.mean);
  // For example, with values 1, 2 and 4 the mean is 7/3 ≈ 2.333, the squares sum to about 4.667,
  // and the deviation is sqrt(4.667/2) ≈ 1.528. The median (fraction 0.5) lands on position 1,
  // which holds 2.
  band.deviation = values.size() > 1 ? std::sqrt(squares / (n - 1)) : 0.0;
  band.minimum = values.front();
  band.maximum = values.back();
  for (const double fraction : fractions)
    band.quantiles.push_back(SortedQuantile(values, fraction));
  return band;
}

void BandTable(const std::vector<const TRunSummary*>& runs,
               const std::vector<TPercentile>& percentiles, const TRowSink& row) {
  std::vector<std::string> header = {"время", "переменная", "прогонов", "мин"};
  for (const TPercentile& p : percentiles) header.push_back("p" + p.text);
  for (const char* name : {"макс", "среднее", "ско"}) header.emplace_back(name);
  row(header);
  // With runs present, the grid and variables of the first run stand for all of them, because
  // RunsReadWhole has checked that they agree.
  if (runs.empty()) return;
  const auto [first, end] = GridRange(runs);
  const TEnsembleGrid& grid = runs.front()->grid;
  const std::vector<std::string>& variables = runs.front()->variables;
  std::vector<double> fractions;
  // A percent becomes the fraction SortedQuantile takes; for example, 95 becomes 0.95.
  for (const TPercentile& p : percentiles) fractions.push_back(p.percent / 100);
  std::vector<float> scratch;
  std::vector<std::string> fields;
  // Variable is the outer loop, so the rows run through all times of one variable before the next.
  for (size_t v = 0; v < variables.size(); ++v) {
    for (int64_t k = first; k < end; ++k) {
      const TBandPoint band = BandAt(runs, k, v, fractions, scratch);
      // A grid index where no run has a value gives no row at all, not a row of empty cells.
      if (band.count == 0) continue;
      fields = {SingleText(grid.Time(k)), variables[v], std::to_string(band.count),
                SingleText(band.minimum)};
      for (const double quantile : band.quantiles) fields.push_back(SingleText(quantile));
      fields.push_back(SingleText(band.maximum));
      fields.push_back(SingleText(band.mean));
      fields.push_back(SingleText(band.deviation));
      row(fields);
    }
  }
}

void FigureTable(const std::vector<const TRunSummary*>& runs,
                 const std::vector<std::string>& crossTexts, bool steady, const TRowSink& row) {
  std::vector<std::string> header = FigureHeader(crossTexts, steady);
  header.insert(header.begin(), "прогон");
  row(header);
  for (const TRunSummary* run : runs) {
    for (size_t v = 0; v < run->variables.size(); ++v) {
      // A variable with no figures in this run gives no row.
      if (!run->figures[v]) continue;
      std::vector<std::string> fields = FigureFields(run->variables[v], *run->figures[v], steady);
      fields.insert(fields.begin(), run->run);
      row(fields);
    }
  }
}

namespace {

// The chosen figure of each run that has it, for one variable.
std::vector<std::pair<const TRunSummary*, double>> MeritsOf(
    const std::vector<const TRunSummary*>& runs, size_t variable, const TMeritChoice& merit) {
  std::vector<std::pair<const TRunSummary*, double>> merits;
  for (const TRunSummary* run : runs) {
    // Runs without figures for the variable, or whose chosen crossing never happens, are left out,
    // so n counts only runs that have the figure.
    if (!run->figures[variable]) continue;
    if (const auto value = MeritOf(*run->figures[variable], merit))
      merits.emplace_back(run, *value);
  }
  return merits;
}

}  // namespace

void BoundTable(const std::vector<const TRunSummary*>& runs, const TMeritChoice& merit,
                const TToleranceSpec& spec, const TRowSink& row) {
  row({"переменная", "показатель", "прогонов", "порядок", "нужно_прогонов", "нижняя", "верхняя"});
  if (runs.empty()) return;
  for (size_t v = 0; v < runs.front()->variables.size(); ++v) {
    std::vector<double> values;
    for (const auto& [run, value] : MeritsOf(runs, v, merit)) values.push_back(value);
    const int n = static_cast<int>(values.size());
    // The error comes after the rows of earlier variables have already gone to the sink.
    const auto order = LargestOrder(n, spec);
    if (!order) {
      throw Error(runs.front()->variables[v] + ": для границы нужно не меньше " +
                  std::to_string(RunsNeeded(1, spec)) + " прогонов с показателем " + merit.text +
                  ", а их " + std::to_string(n));
    }
    std::sort(values.begin(), values.end());
    // After the ascending sort, values[m − 1] is the m-th smallest and values[n − m] is the m-th
    // largest. For example, at 95 %/95 % one-sided with n = 100, LargestOrder gives 2 (93 ≤ 100 <
    // 124), so the upper bound is the second largest.
    const size_t m = static_cast<size_t>(*order);
    // A one-sided bound on min is a lower bound; every other figure one-sided gets only the upper
    // bound.
    const bool below = spec.twoSided || merit.kind == TMeritChoice::kMin;
    const bool above = spec.twoSided || merit.kind != TMeritChoice::kMin;
    row({runs.front()->variables[v], merit.text, std::to_string(n), std::to_string(m),
         std::to_string(RunsNeeded(*order, spec)), below ? MeritText(values[m - 1], merit) : "",
         above ? MeritText(values[values.size() - m], merit) : ""});
  }
}

void SensitivityTable(const std::vector<const TRunSummary*>& runs, const TMeritChoice& merit,
                      const TDesign& design, const TRowSink& row) {
  row({"переменная", "показатель", "вход", "прогонов", "пирсон", "спирмен"});
  // Every run is matched to its design row before any data row is written, so one unmatched run
  // stops the whole table after its header.
  std::vector<size_t> rows;
  for (const TRunSummary* run : runs) {
    const auto at = DesignRow(design, run->run);
    if (!at) throw Error("Прогона " + run->run + " нет в файле плана");
    rows.push_back(*at);
  }
  if (runs.empty()) return;
  for (size_t v = 0; v < runs.front()->variables.size(); ++v) {
    for (size_t input = 0; input < design.inputs.size(); ++input) {
      std::vector<double> x, y;
      for (size_t r = 0; r < runs.size(); ++r) {
        const auto& figures = runs[r]->figures[v];
        const auto value = figures ? MeritOf(*figures, merit) : std::nullopt;
        const double in = design.values[rows[r]][input];
        // A pair is used only when the run has the figure and its input cell is not empty (NaN).
        // The count column is the number of pairs kept.
        if (!value || std::isnan(in)) continue;
        x.push_back(in);
        y.push_back(*value);
      }
      row({runs.front()->variables[v], merit.text, design.inputs[input], std::to_string(x.size()),
           CoefficientText(Pearson(x, y)), CoefficientText(Spearman(x, y))});
    }
  }
}

}  // namespace telk
