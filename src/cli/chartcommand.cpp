// telk-cli plot: the preview page's chart of time histories drawn without a window, into
// a PNG, an SVG or a PDF.
#include <QPainter>
#include <string>
#include <vector>

#include "cli/drawingcommands.h"
#include "cli/offscreen.h"
#include "cli/options.h"
#include "cli/requestoptions.h"
#include "paint/curvechart.h"
#include "paint/picturefile.h"
#include "paint/reportchart.h"
#include "preview/runs.h"
#include "shell/error.h"
#include "shell/numbertext.h"
#include "units/unitsystem.h"

namespace telk::cli {
namespace {

// The curves to draw: the request's items by name and code, or every column of a CSV.
std::vector<size_t> ChosenColumns(const TRun& run, const TRequest& request,
                                  const std::string& path) {
  std::vector<size_t> columns;
  if (request.RequestItems.empty()) {
    if (IsCalculation(run.Kind)) throw TUsageError("нужен --request или --var", true);
    for (size_t k = 0; k < run.Columns.size(); ++k) columns.push_back(k);
  }
  for (const TQuerydata& item : request.RequestItems) {
    const auto column = RunColumn(run, item.DisplayText);
    if (!column) throw Error("В файле " + path + " нет столбца \"" + item.DisplayText + "\"");
    columns.push_back(*column);
  }
  return columns;
}

}  // namespace

int Plot(const TOptions& options, std::ostream&, std::ostream&) {
  const std::string& path = options.Positional().front();
  const auto output = options.Value("output");
  if (IsStandardOutput(output)) throw TUsageError("нужен -o ФАЙЛ.png, .svg или .pdf", true);
  const std::string size = options.Value("size").value_or("800x500");
  const auto [width, height] = ParsePixelSize(size);
  if (width < 100 || height < 100) throw Error("Неверный размер \"" + size + "\"");

  TRequest request = RequestFromOptions(options, nullptr);
  const std::optional<TUnitSystem> units = UnitsOption(options);
  // (what the file says of its variables also titles the value axis)
  const TFileVariables said(*OpenOrThrow(path), request.RequestItems);
  if (units) ApplyUnitSystem(request, *units, &said);
  const TRun run = ReadRun(path, request);
  if (units && !IsCalculation(run.Kind)) {
    throw TUsageError(
        "--units - только для файла результатов расчёта: в файле данных значения уже как есть");
  }
  const std::vector<size_t> columns = ChosenColumns(run, request, path);
  if (columns.size() > kSeriesColours.size() || columns.empty()) {
    throw Error("На графике от 1 до " + std::to_string(kSeriesColours.size()) + " кривых, а их " +
                std::to_string(columns.size()));
  }

  TChartCurves curves;
  for (size_t k = 0; k < columns.size(); ++k) {
    curves.curves.push_back({run.Titles[columns[k]], run.Columns[columns[k]], k, 0});
  }
  // The value axis says what the curves are, where the file says it: a restart-plot file
  // holds SI values of known names.
  if (IsCalculation(run.Kind)) {
    const TUnitSystem shown = units.value_or(TUnitSystem::Si);
    curves.axisTitle = ValueAxisTitle(request.RequestItems, shown, false, &said);
    curves.axisBrief = ValueAxisTitle(request.RequestItems, shown, true, &said);
  }
  TChartLook look;
  look.title = options.Value("title").value_or("");

  const TOffscreenApplication application;
  const QSize pixels(width, height);
  SavePicture(*output, pixels, [&](QPainter& painter) {
    PaintCurveChart(painter, QRectF(QPointF(0, 0), pixels.toSizeF()), curves, look);
  });
  return 0;
}

}  // namespace telk::cli
