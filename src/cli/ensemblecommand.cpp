/*
 * Runs the ensemble command in one of four ways, chosen in this order. --reduce reads summary
 * files and makes the tables from them. --map reads one run into a summary file. --slurm hands the
 * runs to SubmitToSlurm. Otherwise every run is read into a summary on the machine's threads and
 * reduced here. Every way that reads runs builds one TEnsembleReading from the options (request,
 * time grid, crossings, steady seconds), with the --fom cross value added to the crossings. Reduce
 * is the only place tables are made, so local runs and --reduce give the same tables from the same
 * summaries.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/commandtable.h"
#include "cli/ensembleslurm.h"
#include "cli/numberoption.h"
#include "cli/options.h"
#include "cli/requestoptions.h"
#include "cli/rowpipeline.h"
#include "ensemble/ensembletables.h"
#include "ensemble/runreader.h"
#include "shell/error.h"
#include "shell/numbertext.h"
#include "shell/stringtable.h"
#include "shell/textfile.h"
#include "shell/trim.h"

namespace telk::cli {
namespace {

// What the selection, grid and figure options ask every run for.
TEnsembleReading ReadingFromOptions(const TOptions& options, const std::vector<std::string>& runs) {
  // Checked here, so --map and local runs need a selection. The --reduce path never calls this
  // function and needs none.
  if (!options.Has("request") && !options.Has("var")) {
    throw TUsageError("нужен --request или --var", true);
  }
  TEnsembleReading reading;
  reading.request = RequestFromOptions(options, nullptr);
  // Giving both is a usage error rather than one option silently winning.
  if (options.Has("grid") && options.Has("grid-from")) {
    throw TUsageError("--grid и --grid-from: нужен один из них");
  }
  // For example, --start 10 with --grid 0.5 sets origin 10 and step 0.5.
  if (const auto step = options.Value("grid")) {
    reading.grid.step = NumberOption("--grid", *step, TNumberRule::Positive);
    // From the start of the window; from time 0 for a window open to the left.
    if (std::isfinite(reading.request.StartTime)) reading.grid.origin = reading.request.StartTime;
  } else if (const auto first = options.Value("grid-from")) {
    // The named file is read with the request to take its record times as the grid.
    reading.grid = GridOfRecordTimes(*first, reading.request);
  } else if (!runs.empty() && !options.Has("reduce")) {
    reading.grid = GridOfRecordTimes(runs.front(), reading.request);
  } else {
    throw TUsageError("нужен --grid ШАГ или --grid-from РАСЧЁТ");
  }
  // Each --cross is parsed without a rule, so zero and negative values are accepted, in the order
  // given.
  for (const std::string& text : options.Values("cross")) {
    reading.crossValues.push_back(NumberOption("--cross", text));
  }
  if (const auto text = options.Value("steady")) {
    reading.steadySeconds = NumberOption("--steady", *text, TNumberRule::Positive);
  }
  return reading;
}

// The run files: the arguments, then the lines of --list.
std::vector<std::string> RunPaths(const TOptions& options) {
  // Arguments keep their order and come before the list's lines. Nothing removes duplicates, so a
  // run named twice is read twice.
  std::vector<std::string> paths = options.Positional();
  if (const auto list = options.Value("list")) {
    if (!std::filesystem::exists(*list)) throw Error("Файл " + *list + " не найден");
    // Each line is trimmed first. Empty lines and lines starting with '#' after trimming are
    // skipped, so "  # old run" is skipped.
    for (const std::string& line : ReadTextFile(*list)) {
      const std::string_view path = Trim(line);
      if (!path.empty() && !path.starts_with('#')) paths.emplace_back(path);
    }
  }
  return paths;
}

// A table collected whole (the small ones, made before anything is written).
TTableRows Collect(const std::function<void(const TRowSink&)>& make) {
  // make is called once, with a sink that copies each row into the returned table.
  TTableRows rows;
  make([&](const std::vector<std::string>& fields) { rows.push_back(fields); });
  return rows;
}

// Writes one table into its file (or after the others on standard output).
class TTableWriter {
 public:
  // Parent folders are made too. The error code from create_directories is ignored and only the
  // is_directory check decides, so an existing folder passes.
  TTableWriter(const std::optional<std::string>& folder, bool csv) : folder_(folder), csv_(csv) {
    if (folder_) {
      std::error_code error;
      std::filesystem::create_directories(*folder_, error);
      if (!std::filesystem::is_directory(*folder_)) {
        throw Error("Не удалось создать папку " + *folder_);
      }
    }
  }
  // Each call writes one table through its own TOutput, either to FOLDER/name.csv (or .txt without
  // --csv) or, with no folder, to the stream TOutput picks for no path.
  void Write(const std::string& name, const std::function<void(const TRowSink&)>& make) {
    const std::string extension = csv_ ? ".csv" : ".txt";
    TOutput output(folder_ ? std::optional<std::string>(
                                 (std::filesystem::path(*folder_) / (name + extension)).string())
                           : std::nullopt);
    std::string& text = output.Buffer();
    // Without a folder, tables follow one another and a blank line separates each from the
    // previous one. tables_ counts only these writes, so the first table gets no blank line.
    if (!folder_ && tables_++ > 0) text += '\n';
    make([&](const std::vector<std::string>& fields) {
      AppendTableLine(text, fields, csv_);
      // FlushIfFull is called after every row, so how much of a long table is kept in memory is
      // left to TOutput.
      output.FlushIfFull();
    });
    output.Finish();
  }
  // Writes a table already collected, feeding its rows through the same path as one made on the
  // fly.
  void Write(const std::string& name, const TTableRows& rows) {
    Write(name, [&](const TRowSink& row) {
      for (const auto& fields : rows) row(fields);
    });
  }

 private:
  std::optional<std::string> folder_;
  bool csv_;
  int tables_ = 0;
};

// The tables of a set of summaries, made here or on a cluster: the same bytes either way.
int Reduce(const TOptions& options, const std::vector<TRunSummary>& summaries, std::ostream& err) {
  // A run with a problem is named on err, but it stays in summaries, so the runs table still lists
  // it.
  for (const TRunSummary& summary : summaries) {
    if (!summary.problem.empty()) {
      err << "telk-cli ensemble: прогон " << summary.run << " пропущен: " << summary.problem
          << '\n';
    }
  }
  // Every table except runs uses only the summaries RunsReadWhole keeps. If none are left, that is
  // an error rather than a set of empty tables.
  const std::vector<const TRunSummary*> runs = RunsReadWhole(summaries);
  if (runs.empty()) throw Error("Ни один прогон не прочитан");
  // Without the options, the percentiles are 5,50,95 and the figure of merit is max.
  const std::vector<TPercentile> percentiles =
      ParsePercentiles(options.Value("percentiles").value_or("5,50,95"));
  const TMeritChoice merit = ParseMeritChoice(options.Value("fom").value_or("max"));
  // The bounds and the sensitivities first: their errors leave nothing written.
  std::optional<TTableRows> bounds, sensitivities;
  // Both tables are collected before the writer exists. A bad --wilks spec or --design file
  // therefore throws before the output folder is created.
  if (const auto wilks = options.Value("wilks")) {
    const TToleranceSpec spec = ParseToleranceSpec(*wilks);
    bounds = Collect([&](const TRowSink& row) { BoundTable(runs, merit, spec, row); });
  }
  if (const auto path = options.Value("design")) {
    if (!std::filesystem::exists(*path)) throw Error("Файл " + *path + " не найден");
    const TDesign design = ReadDesign(ReadTextFile(*path));
    sensitivities =
        Collect([&](const TRowSink& row) { SensitivityTable(runs, merit, design, row); });
  }
  const std::optional<std::string> folder = options.Value("output");
  // -o - counts as no folder, the same as leaving -o out.
  const bool toFolder = folder && *folder != "-";
  TTableWriter writer(toFolder ? folder : std::nullopt, options.Has("csv"));
  // bands is always written, and always first.
  writer.Write("bands", [&](const TRowSink& row) { BandTable(runs, percentiles, row); });
  // figures is always written to a folder, but to standard output only when --fom is given.
  if (toFolder || options.Has("fom")) {
    // The crossings as read: --cross's, then the one --fom cross=V asked for.
    std::vector<std::string> crossings = options.Values("cross");
    // substr(6) assumes merit.text begins with the six characters "cross=", and keeps V exactly as
    // written. For example, --fom cross=1.5e5 adds "1.5e5".
    if (merit.kind == TMeritChoice::kCross) crossings.push_back(merit.text.substr(6));
    writer.Write("figures", [&](const TRowSink& row) {
      FigureTable(runs, crossings, options.Has("steady"), row);
    });
  }
  // bounds and sensitivities are written only when asked for. runs is written only to a folder,
  // and from all summaries, whether read or not.
  if (bounds) writer.Write("bounds", *bounds);
  if (sensitivities) writer.Write("sensitivities", *sensitivities);
  if (toFolder) {
    writer.Write("runs", [&](const TRowSink& row) { RunTable(summaries, row); });
  }
  return 0;
}

// The cross value of --fom cross=V is read with the others, so that the figure is there.
TEnsembleReading WithMeritCrossing(TEnsembleReading reading, const TOptions& options) {
  // Reduce parses the same --fom text again. Here only its cross value matters: it is added so
  // that every summary carries that crossing.
  const TMeritChoice merit = ParseMeritChoice(options.Value("fom").value_or("max"));
  if (merit.kind == TMeritChoice::kCross) reading.crossValues.push_back(merit.crossValue);
  return reading;
}

int Ensemble(const TOptions& options, std::ostream& out, std::ostream& err) {
  // --reduce is checked before everything else, because its arguments are summary files, not runs.
  if (options.Has("reduce")) {
    std::vector<TRunSummary> summaries;
    for (const std::string& path : RunPaths(options)) {
      // A missing file fails the whole command. A summary that fails to decode is rethrown as
      // "path: message".
      if (!std::filesystem::exists(path)) throw Error("Файл " + path + " не найден");
      try {
        summaries.push_back(SummaryFromBytes(ReadFileBytes(path)));
      } catch (const Error& error) {
        throw Error(path + ": " + error.what());
      }
    }
    // Checked after reading, so no arguments and an empty --list is a usage error.
    if (summaries.empty()) throw TUsageError("--reduce: нужны файлы сводок прогонов");
    return Reduce(options, summaries, err);
  }
  if (const auto run = options.Value("map")) {
    const auto output = options.Value("output");
    // --map must write to a real file; an output that counts as standard output is refused.
    if (IsStandardOutput(output)) throw TUsageError("--map: нужен -o ФАЙЛ для сводки");
    // No runs are passed, so the grid has to come from --grid or --grid-from.
    const TEnsembleReading reading = WithMeritCrossing(ReadingFromOptions(options, {}), options);
    const TRunSummary summary = ReadRunSummary(*run, reading);
    // An unreadable run still gets its summary written, problem included, so a later --reduce
    // reports it as skipped. The exit code stays 0.
    if (!summary.problem.empty()) {
      err << "telk-cli ensemble: прогон " << *run << " пропущен: " << summary.problem << '\n';
    }
    WriteFileAtomically(*output, SummaryBytes(summary));
    return 0;
  }
  const std::vector<std::string> paths = RunPaths(options);
  if (paths.empty()) throw TUsageError("нужны файлы результатов прогонов или --list", true);
  // The reading is built even before --slurm, although it is not passed on, so an option error
  // shows up at submission rather than on the cluster.
  const TEnsembleReading reading = WithMeritCrossing(ReadingFromOptions(options, paths), options);
  if (options.Has("slurm")) return SubmitToSlurm(options, paths, out, err);
  // hardware_concurrency may return 0; max raises that to one thread.
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  return Reduce(options, ReadRunSummaries(paths, reading, threads), err);
}

// percentiles, fom, wilks, design, csv and output are read only inside Reduce, so they act the
// same for local runs and for --reduce.
constexpr TOption kEnsembleOwnOptions[] = {
    {"list", "ФАЙЛ", "файл со списком прогонов, по пути в строке"},
    {"grid", "ШАГ", "общая сетка времени с шагом ШАГ от начала окна"},
    {"grid-from", "РАСЧЁТ", "общая сетка - времена записей этого прогона (без обоих - первого)"},
    {"percentiles", "P,P,...", "процентили полос (5,50,95)"},
    {"fom", "ПОКАЗАТЕЛЬ", "max, min, last, mean, integral или cross=V (max)"},
    {"cross", "ЗНАЧЕНИЕ", "моменты прохождения значения в таблице показателей"},
    {"steady", "СЕКУНДЫ", "дрейф и размах за последние секунды в таблице показателей"},
    {"wilks", "ДОЛЯ/ДОВЕРИЕ[:one|:two]", "граница по порядковым статистикам (0.95/0.95)"},
    {"design", "CSV", "план: входы каждого прогона, для коэффициентов чувствительности"},
    {"map", "РАСЧЁТ", "только сводка одного прогона в файл -o (для кластера)"},
    {"reduce", nullptr, "таблицы из файлов сводок, данных аргументами"},
    {"slurm", nullptr, "сводки прогонов - массив заданий Slurm, таблицы - задание после них"},
    {"partition", "РАЗДЕЛ", "с --slurm: раздел (partition) Slurm"},
    {"csv", nullptr, "CSV вместо полей через табуляцию"},
    {"o,output", "ПАПКА", "папка для таблиц (без неё - стандартный вывод); с --map - файл"},
};
// ensemble joins the selection options but not the units option.
constexpr auto kEnsembleOptions = JoinOptions(kSelectionOptions, kEnsembleOwnOptions);

}  // namespace

// -1 accepts any count, because the runs may all come from --list. Ensemble itself checks that
// some runs were given.
const TCommand kEnsembleCommand = {
    "ensemble",
    "РАСЧЁТ...",
    "ансамбль прогонов: полосы, границы Уилкса, чувствительности",
    "(--request ФАЙЛ | --var ИМЯ:КОД...) [РАСЧЁТ... | --list ФАЙЛ]\n"
    "                         [--grid ШАГ | --grid-from РАСЧЁТ] [--percentiles 5,50,95]\n"
    "                         [--fom max|min|last|mean|integral|cross=V]\n"
    "                         [--wilks 0.95/0.95[:one|:two]] [--design CSV] [--csv] [-o ПАПКА]\n"
    "       telk-cli ensemble ... --map РАСЧЁТ -o СВОДКА\n"
    "       telk-cli ensemble ... --reduce СВОДКА... [-o ПАПКА]\n"
    "       telk-cli ensemble ... --slurm [--partition РАЗДЕЛ] РАСЧЁТ... -o ПАПКА",
    "Каждый прогон читается один раз (прогоны - параллельно на ядрах машины). Переменные\n"
    "запроса (с его делителем и слагаемым, в его окне времени) ставятся на общую сетку\n"
    "времени - с шагом --grid от начала окна или по временам записей прогона --grid-from\n"
    "(без обоих - первого прогона) - линейно между записями и только внутри времени самого\n"
    "прогона; после рестарта (шаг назад во времени) берутся более поздние записи.\n"
    "Таблицы (поля через табуляцию, первая строка - заголовок; --csv - CSV):\n"
    "  bands          время, переменная, прогонов (сколько прогонов имеют здесь значение),\n"
    "                 мин, процентили (линейно между ближайшими рангами), макс, среднее,\n"
    "                 ско (выборочное, n-1);\n"
    "  figures        по прогону и переменной - показатели, как в telk-cli stats;\n"
    "  bounds         с --wilks: по переменной - граница показателя --fom по порядковым\n"
    "                 статистикам: прогонов, наибольший допустимый порядок, сколько прогонов\n"
    "                 ему нужно (59/93/124 при 0.95/0.95 с одной стороны), нижняя и верхняя\n"
    "                 (с одной стороны - верхняя, для min - нижняя);\n"
    "  sensitivities  с --design: коэффициенты Пирсона и Спирмена каждого входа плана с\n"
    "                 показателем --fom (столбец прогона - \"run\" или первый - сравнивается\n"
    "                 с путём, именем файла или именем без расширения);\n"
    "  runs           прогоны: точек сетки и прочитан ли.\n"
    "С -o ПАПКА таблицы - файлы ПАПКА/ИМЯ.txt (.csv); без неё в стандартный вывод идут\n"
    "bands, затем через пустую строку figures (если задан --fom), bounds и sensitivities.\n"
    "Повреждённый, обрезанный или не имеющий переменных прогон называется в стандартном\n"
    "потоке ошибок и пропускается; остальные считаются.\n"
    "Для кластера: --map РАСЧЁТ -o СВОДКА делает сводку одного прогона (небольшой файл на\n"
    "сетке), --reduce СВОДКА... - таблицы из сводок, байт в байт как без кластера (те же\n"
    "параметры выбора, сетки и вывода). --slurm отправляет сводки массивом заданий Slurm\n"
    "(sbatch --array) и таблицы - заданием, зависящим от него; сводки лежат в ПАПКА/summaries\n"
    "(папка должна быть видна всем узлам); команда ждёт конца и называет папку результата.\n",
    kEnsembleOptions,
    -1,
    "",
    Ensemble,
};

}  // namespace telk::cli
