#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "preview/curve.h"
#include "report/reporttemplate.h"

namespace telk {

// A line of a chart: a curve of the calculation or of a run beside it, in the chart's units,
// its points in ascending time.
struct TDrawnCurve {
  std::string title;  // the legend's: "p 555010000", "dp", "p 555010000 (опыт)"
  TCurve points;
  size_t colour = 0;  // the template curve's place on the chart: its colour
  size_t run = 0;     // 0 for the calculation; k for the chart's k-th run: its line style
};

struct TChartCurves {
  std::vector<TDrawnCurve> curves;  // the calculation's first, then each run's
  std::string axisTitle;            // what the values are ("давление в объёме, bar")
  std::string axisBrief;  // the same by quantity, for a small chart ("давление, bar")
};

// The report's curves, page by page and chart by chart. Every file is read once, with every
// variable the template names (by itself or in a channel's expression); a channel is worked
// out over its variables in the order the file holds them, in the chart's units. A variable
// or an expression the calculation cannot give is a TTemplateError at its line; a curve a run
// cannot give is left out and said in `warnings` ("в файле опыт.csv нет столбца \"p 1\"").
std::vector<std::vector<TChartCurves>> ReportCurves(const TReportTemplate& report,
                                                    std::vector<std::string>& warnings);

}  // namespace telk
