#include "cli/compareaccuracy.h"

#include <exception>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "accuracy/accuracy.h"
#include "accuracy/resample.h"
#include "cli/numberoption.h"
#include "cli/requestoptions.h"
#include "cli/rowpipeline.h"
#include "document/datafill.h"
#include "preview/runs.h"
#include "reading/notinfile.h"
#include "results/resultfiles.h"
#include "shell/error.h"
#include "shell/numbertext.h"
#include "shell/shareditems.h"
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

// The request items' histories in a file, each made one function of time when asked for (a
// restart's records hold). A calculation is read into a table of columns, as a fill reads it
// (the bulk of the work: a column a variable, no bookkeeping per point); a table in text
// (measurements) as a run, its values as written.
class THistories {
 public:
  THistories(const std::string& path, const TRequest& request) {
    const std::unique_ptr<TResultFile> file = OpenOrThrow(path);
    const auto missing = [&](const TQuerydata& item) {
      return Error(NotInFileText(path, {item.DisplayText}, true));
    };
    if (IsCalculation(file->Kind())) {
      const TExtractionResult result = FillDataTable(*file, request, '.', table_);
      if (result.variableLists == 0) throw Error(NoVariableListMessage(*file));
      problems_ = file->Problems();
      for (size_t k = 0; k < request.RequestItems.size(); ++k) {
        if (!result.itemFound[k]) throw missing(request.RequestItems[k]);
      }
      const std::span<const float> times = table_.Values(0);
      kept_ = LatestRows(times);
      for (const size_t row : kept_) keptTimes_.push_back(times[row]);
      return;
    }
    run_ = ReadRunAsWritten(path, request);
    problems_ = run_.Problems;
    for (const TQuerydata& item : request.RequestItems) {
      const auto column = RunColumn(run_, item.DisplayText);
      if (!column) throw missing(item);
      columns_.push_back(*column);
    }
  }
  // What the file's format found wrong.
  const std::vector<std::string>& Problems() const { return problems_; }

  // The item's history handed to `judge`: a view of its column where that already is one
  // function of time (no copy); across restarts, the rows every column keeps (found once
  // from the times) gathered from it into `room`; else the history made of its points one by
  // one. Threads may judge items at once, each with a room of its own.
  template <typename Judge>
  auto Judged(size_t item, std::vector<float>& room, Judge judge) const {
    if (columns_.empty()) {
      const std::span<const float> times = table_.Values(0), values = table_.Values(item + 1);
      if (kept_.size() == times.size()) {
        if (const auto plain = PlainHistory(times, values)) return judge(*plain);
      } else if (AllFinite(values)) {
        room.resize(kept_.size());
        for (size_t i = 0; i < kept_.size(); ++i) room[i] = values[kept_[i]];
        return judge(THistoryView<float>{keptTimes_, room});
      }
      const TCurve made = LatestHistory(times, values);
      return judge(ViewOf(made));
    }
    const TCurve made = LatestHistory(run_.Columns[columns_[item]]);
    return judge(ViewOf(made));
  }

 private:
  std::vector<std::string> problems_;
  TDataTable table_;
  // The rows every all-finite column keeps, and their times.
  std::vector<size_t> kept_;
  std::vector<float> keptTimes_;
  TRun run_;
  std::vector<size_t> columns_;  // the run's column of each item
};

// 15 significant digits: a figure of 0.1 reads 0.1, not its last bits.
std::string Figure(double value) { return FormatReal(value, '.'); }

// Each item's figures, the items shared out between the processors: each is resampled and
// transformed on its own, and a hundred of them took a tenth of the command's time on one.
// A failure is that of the first item that fails, as one item after another would find.
std::vector<TVariableAccuracy> JudgeAll(const TRequest& request, const THistories& calculation,
                                        const THistories& measurement,
                                        const TAccuracySettings& settings) {
  const size_t items = request.RequestItems.size();
  std::vector<std::optional<TVariableAccuracy>> judged(items);
  std::vector<std::exception_ptr> failures(items);
  const size_t threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::vector<float>> calcRooms(threads), expRooms(threads);  // each thread's
  DoSharedOut(items, threads, [&](size_t k, size_t worker) {
    const std::string& variable = request.RequestItems[k].DisplayText;
    try {
      judged[k] = calculation.Judged(k, calcRooms[worker], [&](auto calc) {
        return measurement.Judged(k, expRooms[worker], [&](auto exp) {
          return HistoryAccuracy(variable, calc, exp, settings);
        });
      });
    } catch (...) {
      failures[k] = std::current_exception();
    }
    return true;
  });
  std::vector<TVariableAccuracy> rows;
  for (size_t k = 0; k < items; ++k) {
    if (failures[k]) std::rethrow_exception(failures[k]);
    rows.push_back(std::move(*judged[k]));
  }
  return rows;
}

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
  if (const auto units = UnitsOption(options)) {
    ApplyUnitsOfFile(*OpenOrThrow(options.Positional()[0]), *units, request);
  }
  // The measurement (a small table in text, as a rule) is read while the calculation is.
  std::future<THistories> measured =
      std::async(std::launch::async, [&] { return THistories(options.Positional()[1], request); });
  const THistories calculation(options.Positional()[0], request);
  const THistories measurement = measured.get();
  ReportProblems(calculation.Problems(), err);
  ReportProblems(measurement.Problems(), err);

  const std::vector<TVariableAccuracy> rows = JudgeAll(request, calculation, measurement, settings);
  std::vector<std::string> variables;
  for (const TQuerydata& item : request.RequestItems) variables.push_back(item.DisplayText);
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
