#include "report/reportcurves.h"

#include <algorithm>
#include <map>
#include <optional>

#include "accuracy/accuracy.h"
#include "derived/derivedchannel.h"
#include "preview/runs.h"
#include "reading/catalogue.h"
#include "reading/naming.h"
#include "results/resultfiles.h"

namespace telk {

namespace {

[[noreturn]] void FailAt(const TReportTemplate& report, size_t line, const std::string& what) {
  throw TTemplateError(report.name, line, what);
}

// The names a channel's expression knows a calculation's variables by: "name code" of every
// variable of its first list but the time. Empty for a file that is not one.
std::vector<std::string> PlotFileVariables(const std::filesystem::path& path) {
  std::vector<std::string> names;
  std::optional<TCatalogue> catalogue;
  try {
    const std::unique_ptr<TResultFile> file = OpenResultFile(path);
    if (IsCalculation(file->Kind())) catalogue = file->FirstCatalogue();
  } catch (const Error&) {
    return names;  // (told where the file is read)
  }
  if (!catalogue) return names;
  for (const TRstpltData& variable : *catalogue) {
    if (variable.Name == "time") continue;
    for (const int32_t code : variable.Codes) {
      names.push_back(variable.Name + ' ' + std::to_string(code));
    }
  }
  return names;
}

void AddVariable(TRequest& request, const std::string& text) {
  for (const TQuerydata& item : request.RequestItems) {
    if (item.DisplayText == text) return;
  }
  request.RequestItems.push_back(ColumnItem(text));
}

// What every file is read with: the template's window and every variable it names, those of
// the channels as the calculation's file lists them. A channel that does not read is an error
// at its line.
TRequest ReportRequest(const TReportTemplate& report) {
  TRequest request = report.window;
  request.RequestItems.clear();
  std::optional<std::vector<std::string>> variables;  // read when a channel asks
  for (const TReportPage& page : report.pages) {
    for (const TReportChart& chart : page.charts) {
      for (const TReportCurve& curve : chart.curves) {
        if (!curve.IsChannel()) {
          AddVariable(request, curve.variable);
          continue;
        }
        if (!variables) variables = PlotFileVariables(report.file);
        if (variables->empty()) continue;  // a CSV: its columns are all read
        try {
          const TDerivedChannel channel = ParseNamedChannel(curve.channel, *variables);
          for (const size_t k : channel.Columns()) AddVariable(request, (*variables)[k]);
        } catch (const Error& error) {
          FailAt(report, curve.line, curve.channel.name + ": " + error.what());
        }
      }
    }
  }
  return request;
}

// The curve of one template curve from one file, in the chart's units; nothing with the
// reason when the file cannot give it.
struct TMadeCurve {
  std::optional<TCurve> points;
  std::string problem;
  TCurve written;  // the points in the file's order (a restart's times going back)
};

TMadeCurve Problem(std::string problem) { return {std::nullopt, std::move(problem), {}}; }

TMadeCurve MakeCurve(const TRun& run, const TReportCurve& curve) {
  if (!curve.IsChannel()) {
    const auto column = RunColumn(run, curve.variable);
    if (!column || std::find(run.Missing.begin(), run.Missing.end(), run.Titles[*column]) !=
                       run.Missing.end()) {
      return Problem("нет переменной \"" + curve.variable + "\"");
    }
    TCurve points = run.Columns[*column];
    TCurve written = points;
    SortByTime(points);
    return {std::move(points), {}, std::move(written)};
  }
  std::optional<TDerivedChannel> channel;
  try {
    channel = ParseNamedChannel(curve.channel, run.Titles);
  } catch (const Error& error) {
    return Problem("канал " + curve.channel.name + " не вычисляется: " + error.what());
  }
  // The channel's variables against one time: the file's, or a measurement's rows that give
  // every one of them.
  const std::vector<size_t>& used = channel->Columns();
  std::vector<TCurve> columns(run.Columns.size());
  for (const size_t k : used) {
    columns[k] = run.Columns[k];
    if (std::find(run.Missing.begin(), run.Missing.end(), run.Titles[k]) != run.Missing.end()) {
      return Problem("нет переменной \"" + run.Titles[k] + "\"");
    }
    if (columns[k].x != columns[used.front()].x) {
      return Problem("у переменных канала " + curve.channel.name + " разные времена");
    }
  }
  if (run.Columns.empty()) return Problem("нет ни одного столбца");
  const std::vector<double>& times = used.empty() ? run.Columns.front().x : columns[used.front()].x;
  const std::vector<double> values =
      channel->Evaluate(times, [&](size_t k) { return columns[k].y; });
  TCurve points;
  for (size_t row = 0; row < times.size(); ++row) AddPoint(points, times[row], values[row]);
  TCurve written = points;
  SortByTime(points);
  return {std::move(points), {}, std::move(written)};
}

// Each curve of the calculation against the same curve of the measurement run: AA and WF
// over the window both cover; a curve that cannot be judged is said in `warnings`.
std::vector<TAccuracyLine> AccuracyLines(const TReportChart& chart,
                                         const std::vector<TMadeCurve>& calculation,
                                         const TRun& measurement,
                                         std::vector<std::string>& warnings) {
  std::vector<TAccuracyLine> lines;
  for (size_t c = 0; c < chart.curves.size(); ++c) {
    TAccuracyLine line{chart.curves[c].Title(), {}, {}};
    const TMadeCurve measured = MakeCurve(measurement, chart.curves[c]);
    try {
      if (!measured.points) throw Error(measured.problem);
      const TVariableAccuracy found =
          VariableAccuracy(line.curve, calculation[c].written, measured.written, {});
      line.aa = found.figures.aa;
      line.wf = found.figures.wf;
    } catch (const Error& error) {
      warnings.push_back("строка " + std::to_string(chart.accuracyLine) + ": точность " +
                         line.curve + " не оценена: " + error.what());
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

std::vector<std::vector<TChartCurves>> ReportCurves(const TReportTemplate& report,
                                                    std::vector<std::string>& warnings) {
  const TRequest request = ReportRequest(report);
  // Each file is read once for each unit system its charts show (nearly always one): the
  // reading puts a calculation's values in the units, as telk-cli extract --units does; a
  // measurement is taken to be in them already.
  std::map<std::pair<std::filesystem::path, TUnitSystem>, TRun> runs;
  // What the calculation says of its own variables (an XTV file's units), for every run.
  const TFileVariables said = [&] {
    try {
      return TFileVariables(*OpenResultFile(report.file), request.RequestItems);
    } catch (const Error& error) {
      FailAt(report, report.fileLine, error.what());
    }
  }();
  const auto read = [&](const std::filesystem::path& path, size_t line,
                        TUnitSystem units) -> const TRun& {
    auto run = runs.find({path, units});
    if (run != runs.end()) return run->second;
    TRequest shown = request;
    ApplyUnitSystem(shown, units, &said);
    try {
      return runs.emplace(std::pair(path, units), ReadRunAsWritten(path, shown)).first->second;
    } catch (const Error& error) {
      FailAt(report, line, error.what());
    }
  };
  // The calculation's kind, and a file that does not read told at its line before any chart;
  // read in the first chart's units, which that chart then takes as it is.
  const TResultKind calculationKind =
      read(report.file, report.fileLine, report.pages.front().charts.front().units).Kind;
  // A measurement gives some of the curves and not others; a run of the template that gives
  // none at all is named (a wrong file or names that do not match).
  struct TRunUse {
    const TReportRun* run = nullptr;
    size_t curves = 0;
    std::string problem;  // the first
  };
  std::map<size_t, TRunUse> uses;  // by the template's line
  std::vector<std::vector<TChartCurves>> pages;
  for (const TReportPage& page : report.pages) {
    std::vector<TChartCurves>& charts = pages.emplace_back();
    for (const TReportChart& chart : page.charts) {
      TChartCurves& drawn = charts.emplace_back();
      std::vector<TQuerydata> items;  // the variables of the calculation, for the axis title
      const TRun& calculation = read(report.file, report.fileLine, chart.units);
      std::vector<TMadeCurve> made;
      for (size_t c = 0; c < chart.curves.size(); ++c) {
        const TReportCurve& curve = chart.curves[c];
        made.push_back(MakeCurve(calculation, curve));
        if (!made.back().points) {
          FailAt(report, curve.line, "в файле " + report.file.string() + " " + made.back().problem);
        }
        drawn.curves.push_back({curve.Title(), std::move(*made.back().points), c, 0});
        if (!curve.IsChannel()) items.push_back(ColumnItem(curve.variable));
      }
      for (size_t r = 0; r < chart.runs.size(); ++r) {
        const TReportRun& wanted = chart.runs[r];
        const TRun& run = read(wanted.path, wanted.line, chart.units);
        TRunUse& use = uses[wanted.line];
        use.run = &wanted;
        for (size_t c = 0; c < chart.curves.size(); ++c) {
          const TReportCurve& curve = chart.curves[c];
          TMadeCurve made = MakeCurve(run, curve);
          if (!made.points) {
            if (use.problem.empty()) use.problem = made.problem;
            continue;
          }
          ++use.curves;
          drawn.curves.push_back(
              {curve.Title() + " (" + wanted.label + ")", std::move(*made.points), c, r + 1});
        }
      }
      if (!chart.accuracyRun.empty()) {
        const auto measurement =
            std::find_if(chart.runs.begin(), chart.runs.end(),
                         [&](const TReportRun& run) { return run.label == chart.accuracyRun; });
        drawn.measurement = chart.accuracyRun;
        drawn.accuracy = AccuracyLines(
            chart, made, read(measurement->path, measurement->line, chart.units), warnings);
      }
      if (IsCalculation(calculationKind)) {
        drawn.axisTitle = ValueAxisTitle(items, chart.units, false, &said);
        drawn.axisBrief = ValueAxisTitle(items, chart.units, true, &said);
      }
    }
  }
  for (const auto& [line, use] : uses) {
    if (use.curves > 0) continue;
    warnings.push_back("строка " + std::to_string(line) + ": в файле " +
                       use.run->path.filename().string() + " нет ни одной кривой графиков (" +
                       use.problem + ")");
  }
  return pages;
}

std::optional<double> PageAccuracy(const std::vector<TChartCurves>& charts) {
  std::vector<double> aa;
  for (const TChartCurves& chart : charts) {
    for (const TAccuracyLine& line : chart.accuracy) {
      if (line.aa) aa.push_back(*line.aa);
    }
  }
  if (aa.empty()) return std::nullopt;
  const std::vector<double> weights(aa.size(), 1.0 / static_cast<double>(aa.size()));
  return TotalAccuracy(weights, aa);
}

TChartPage ChartPageOf(const TReportPage& page) {
  TChartPage shown{page.title, {}, {}};
  for (const TReportChart& chart : page.charts) shown.charts.push_back(ChartLookOf(chart));
  return shown;
}

TChartLook ChartLookOf(const TReportChart& chart) {
  return {chart.title, chart.x, chart.y, chart.limits, chart.events};
}

}  // namespace telk
