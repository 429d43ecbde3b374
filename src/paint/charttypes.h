#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "preview/curve.h"

// What a chart of time histories shows, in plain data: the curves, the axes' ranges, the
// marks. The painter draws it; whoever gathers curves (the report, telk-cli plot) fills it.
namespace telk {

// A line of a chart: a curve of the calculation or of a run beside it, in the chart's units,
// its points in ascending time.
struct TDrawnCurve {
  std::string title;  // the legend's: "p 555010000", "dp", "p 555010000 (опыт)"
  TCurve points;
  size_t colour = 0;  // the curve's place on the chart: its colour
  size_t run = 0;     // 0 for the calculation; k for the chart's k-th run: its line style
};

// A curve's accuracy against a measurement: the average amplitude and the weighted
// frequency (Hz) of the difference's spectrum; none where it cannot be judged.
struct TAccuracyLine {
  std::string curve;
  std::optional<double> aa, wf;
};

struct TChartCurves {
  std::vector<TDrawnCurve> curves;  // the calculation's first, then each run's
  std::string axisTitle;            // what the values are ("давление в объёме, bar")
  std::string axisBrief;    // the same by quantity, for a small chart ("давление, bar")
  std::string measurement;  // the run of the accuracy table; empty: no table
  std::vector<TAccuracyLine> accuracy;  // a line per curve, shown under the chart
};

// A value or a time marked across a chart, with its label.
struct TMark {
  double at = 0;
  std::string label;
};

struct TAxisLimits {
  double min = 0, max = 0;
};

// What a chart shows besides its curves.
struct TChartLook {
  std::string title;
  std::optional<TAxisLimits> x, y;  // the axes' ranges; fitted to the curves where not given
  std::vector<TMark> limits;        // horizontal lines at values, labelled
  std::vector<TMark> events;        // vertical lines at times, labelled
};

// A page of charts: its title and its charts' looks, in the order they are laid out.
struct TChartPage {
  std::string title;
  std::vector<TChartLook> charts;
  std::optional<double> accuracy;  // the total AA of the page's accuracy tables
};

}  // namespace telk
