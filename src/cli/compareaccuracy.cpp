#include "cli/compareaccuracy.h"

#include <string>
#include <vector>

#include "accuracy/accuracy.h"
#include "cli/numberoption.h"
#include "cli/requestoptions.h"
#include "cli/rowpipeline.h"
#include "preview/runs.h"
#include "shell/error.h"
#include "shell/numbertext.h"
#include "shell/textfile.h"

namespace telk::cli {
namespace {

TAccuracySettings SettingsFromOptions(const TOptions& options) {
  TAccuracySettings settings;
  if (const auto text = options.Value("points")) {
    const double points = NumberOption("--points", *text, TNumberRule::Positive);
    if (points > (1 << 24) || !IsPowerOfTwo(static_cast<size_t>(points)) ||
        points != static_cast<double>(static_cast<size_t>(points))) {
      throw TUsageError("--points: «" + *text + "» — нужна степень двойки от 2 до 16777216");
    }
    settings.points = static_cast<size_t>(points);
  }
  if (const auto text = options.Value("from")) settings.from = NumberOption("--from", *text);
  if (const auto text = options.Value("to")) settings.to = NumberOption("--to", *text);
  if (settings.from && settings.to && !(*settings.to > *settings.from)) {
    throw TUsageError("--to должно быть больше --from");
  }
  if (const auto text = options.Value("cutoff")) {
    settings.cutoff = NumberOption("--cutoff", *text, TNumberRule::Positive);
  }
  settings.mirror = options.Has("mirror");
  return settings;
}

// 15 significant digits: a figure of 0.1 reads 0.1, not its last bits.
std::string Figure(double value) { return FormatReal(value, '.'); }

}  // namespace

int CompareAccuracy(const TOptions& options, std::ostream& err) {
  const TAccuracySettings settings = SettingsFromOptions(options);
  std::optional<double> accept;
  if (const auto text = options.Value("accept")) {
    accept = NumberOption("--accept", *text, TNumberRule::NotNegative);
  }
  std::optional<std::map<std::string, double>> weights;
  if (const auto path = options.Value("weights")) {
    if (!std::filesystem::is_regular_file(*path)) throw Error("Файл " + *path + " не найден");
    weights = ReadWeights(ReadTextFile(*path), *path);
  }
  const bool csv = options.Has("csv");
  TRequest request = RequestFromOptions(options, nullptr);
  // The calculation in the units asked for; the measurement is taken to be in them already.
  if (const auto units = UnitsOption(options)) ApplyUnitSystem(request, *units);
  const TRun calculation = ReadRunAsWritten(options.Positional()[0], request);
  const TRun measurement = ReadRunAsWritten(options.Positional()[1], request);

  std::vector<TVariableAccuracy> rows;
  std::vector<std::string> variables;
  for (const TQuerydata& item : request.RequestItems) {
    const auto calc = RunColumn(calculation, item.DisplayText);
    const auto meas = RunColumn(measurement, item.DisplayText);
    for (const auto& [column, run] :
         {std::pair{calc, &calculation}, std::pair{meas, &measurement}}) {
      if (!column) {
        throw Error("Переменной " + item.DisplayText + " нет в файле " + run->Path.string());
      }
    }
    rows.push_back(VariableAccuracy(item.DisplayText, calculation.Columns[*calc],
                                    measurement.Columns[*meas], settings));
    variables.push_back(item.DisplayText);
  }
  const std::vector<double> weight = NormalisedWeights(variables, weights ? &*weights : nullptr);
  std::vector<double> aa, mirroredAa;
  for (const TVariableAccuracy& row : rows) {
    aa.push_back(row.figures.aa);
    if (row.mirrored) mirroredAa.push_back(row.mirrored->aa);
  }
  const double total = TotalAccuracy(weight, aa);

  TOutput output(options.Value("output"));
  std::string& text = output.Buffer();
  std::vector<std::string> header = {"переменная", "вес", "точек", "от", "до", "AA", "WF"};
  if (settings.mirror) header.insert(header.end(), {"AA_зеркало", "WF_зеркало"});
  AppendTableLine(text, header, csv);
  for (size_t k = 0; k < rows.size(); ++k) {
    const TVariableAccuracy& row = rows[k];
    std::vector<std::string> fields = {
        row.variable,   Figure(weight[k]),      std::to_string(row.points), Figure(row.from),
        Figure(row.to), Figure(row.figures.aa), Figure(row.figures.wf)};
    if (row.mirrored)
      fields.insert(fields.end(), {Figure(row.mirrored->aa), Figure(row.mirrored->wf)});
    AppendTableLine(text, fields, csv);
  }
  std::vector<std::string> totals = {"всего", "1", "", "", "", Figure(total), ""};
  if (settings.mirror) totals.insert(totals.end(), {Figure(TotalAccuracy(weight, mirroredAa)), ""});
  AppendTableLine(text, totals, csv);
  output.Finish();
  if (accept && total > *accept) {
    err << "telk-cli compare: AA всего " << Figure(total) << " больше допустимого "
        << Figure(*accept) << '\n';
    return 1;
  }
  return 0;
}

}  // namespace telk::cli
