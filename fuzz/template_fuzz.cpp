// libFuzzer target: any bytes as a report template, decoded and read as the program reads a
// template file; a template that reads must hold what it promises (a page, charts, curves).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "report/reporttemplate.h"
#include "shell/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    const telk::TReportTemplate report =
        telk::ParseReportTemplate(telk::SplitLines(telk::DecodeFileText(bytes)), "/t", "t.txt");
    if (report.pages.empty() || report.file.empty()) std::abort();
    for (const telk::TReportPage& page : report.pages) {
      if (page.charts.empty() || page.charts.size() > telk::kMostChartsOnAPage) std::abort();
      for (const telk::TReportChart& chart : page.charts) {
        if (chart.curves.empty() || chart.curves.size() > telk::kMostCurvesOnAChart) std::abort();
        if (chart.x && !(chart.x->min < chart.x->max)) std::abort();
      }
    }
  } catch (const telk::TTemplateError& error) {
    if (error.Line() == 0) std::abort();  // every fault is at a line
  }
  return 0;
}
