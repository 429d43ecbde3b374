#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "derived/namedexpression.h"
#include "paint/charttypes.h"
#include "request/request.h"
#include "shell/error.h"
#include "shell/textfile.h"
#include "units/unitsystem.h"

namespace telk {

// A wrong line of a report template: the message names the line ("Строка 7 шаблона report.txt:
// …").
class TTemplateError : public Error {
 public:
  // `name`: the template's file.
  TTemplateError(const std::string& name, size_t line, const std::string& what);
  size_t Line() const { return line_; }  // 1 for the first line

 private:
  size_t line_;
};

// A curve of a chart: a variable of the calculation ("p 555010000"), or a channel of one's own
// worked out from its variables ("dp = p 100010000 - p 555010000").
struct TReportCurve {
  std::string variable;      // "name code", blanks between made one; empty for a channel
  TNamedExpression channel;  // the channel's name and expression
  size_t line = 0;
  bool IsChannel() const { return variable.empty(); }
  // The name the legend shows: the variable's text or the channel's name.
  const std::string& Title() const { return IsChannel() ? channel.name : variable; }
};

// Another calculation or a measurement drawn beside the curves: a restart-plot file, a data
// file of the program or a CSV.
struct TReportRun {
  std::filesystem::path path;
  std::string label;  // the legend's; the file's name when the template gives none
  size_t line = 0;
};

struct TReportChart {
  std::string title;
  std::vector<TReportCurve> curves;
  std::vector<TReportRun> runs;  // the report's runs, then the chart's own
  std::optional<TAxisLimits> x, y;
  TUnitSystem units = TUnitSystem::Si;
  std::vector<TMark> limits;  // horizontal lines at values
  std::vector<TMark> events;  // vertical lines at times: the report's, then the chart's own
  size_t line = 0;
  // The label of the run the curves' accuracy (AA, WF) is judged against; empty for none.
  std::string accuracyRun;
  size_t accuracyLine = 0;
};

struct TReportPage {
  std::string title;
  std::vector<TReportChart> charts;
  size_t line = 0;
};

struct TReportTemplate {
  std::string name;  // the template's file, as messages name it
  std::string title;
  std::filesystem::path file;      // the calculation the curves are read from
  size_t fileLine = 0;             // the line that names it
  int width = 1123, height = 794;  // a page in pixels: A4 across at 96 dots an inch
  TRequest window;                 // its time window (no items): every record by default
  std::vector<TReportPage> pages;
};

// The most curves a chart holds (each has a colour of its own) and charts a page holds.
inline constexpr size_t kMostCurvesOnAChart = 6;
inline constexpr size_t kMostChartsOnAPage = 6;

// Reads the lines of a template. A line holds a word and what it says; '#' at the start of a
// line makes it a comment. Before the first `page`: `title`, `file` (required), `size WxH`,
// `units`, `start`, `shift`, `end`, and `run` and `event` for every chart. Then `page TITLE`,
// `chart TITLE`, and for the chart `curve`, `run FILE [LABEL]`, `x MIN MAX`, `y MIN MAX`,
// `units`, `limit VALUE [LABEL]`, `event TIME [LABEL]`, `accuracy LABEL` (a table of each
// curve's AA and WF against the chart's run of that label). Files are relative to `folder`.
// Throws TTemplateError at the first wrong line; `name` is the template's, for the message.
TReportTemplate ParseReportTemplate(const TextLines& lines, const std::filesystem::path& folder,
                                    const std::string& name);

// The template file read and parsed, its files relative to its folder.
TReportTemplate ReadReportTemplate(const std::filesystem::path& path);

}  // namespace telk
