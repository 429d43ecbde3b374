#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "paint/charttypes.h"
#include "report/reporttemplate.h"

namespace telk {

// The report's curves, page by page and chart by chart. Every file is read once, with every
// variable the template names (by itself or in a channel's expression); a channel is worked
// out over its variables in the order the file holds them, in the chart's units. A variable
// or an expression the calculation cannot give is a TTemplateError at its line; a curve a run
// cannot give is left out and said in `warnings` ("в файле опыт.csv нет столбца \"p 1\"").
std::vector<std::vector<TChartCurves>> ReportCurves(const TReportTemplate& report,
                                                    std::vector<std::string>& warnings);

// The total AA of the page's accuracy tables: every judged curve weighted equally; none
// without one.
std::optional<double> PageAccuracy(const std::vector<TChartCurves>& charts);

// What the template's page and chart show besides their curves.
TChartPage ChartPageOf(const TReportPage& page);
TChartLook ChartLookOf(const TReportChart& chart);

}  // namespace telk
