/*
 * Implements the stats command, which reads the selected variables of one result file and prints a
 * summary line per variable, with an optional per-name peak table. Stats checks the number options
 * and builds the request from the selection options. ReadRequestedFigures computes the figures,
 * adding --all and --name items from the file's catalogue, and runs a second pass when the file's
 * last variable list differs from its first. Text is buffered in a TOutput and only finished after
 * every check has passed. The exit code is 1 when some drift exceeds the --drift tolerance.
 */
#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/commandtable.h"
#include "cli/numberoption.h"
#include "cli/options.h"
#include "cli/requestoptions.h"
#include "cli/rowpipeline.h"
#include "merit/figuretable.h"
#include "merit/filefigures.h"
#include "reading/catalogue.h"
#include "reading/extraction.h"
#include "reading/notinfile.h"
#include "results/resultfiles.h"
#include "shell/error.h"
#include "shell/numbertext.h"
#include "shell/shortestreal.h"

namespace telk::cli {
namespace {

// A name the catalogue lacks is an error.
void RequireNames(const TCatalogue& catalogue, const std::vector<std::string>& names,
                  const std::string& path) {
  // Stops at the first absent name, so the error names only that one.
  for (const std::string& name : names) {
    const auto named = [&](const TRstpltData& entry) { return entry.Name == name; };
    if (std::none_of(catalogue.begin(), catalogue.end(), named)) {
      throw Error(NotInFileText(path, {name}, true));
    }
  }
}

// The items --all and --name take from a catalogue, after the user's own: every code of each
// name; with `strict`, a name it lacks is an error.
TRequest WithCatalogueItems(TRequest request, const TCatalogue& catalogue, const TOptions& options,
                            bool strict, const std::string& path, TNaming naming) {
  const std::vector<std::string> names = options.Values("name");
  // The check runs before any item is added, so a strict call never returns part of the names.
  if (strict) RequireNames(catalogue, names, path);
  // The user's items come first, then all of --all, then each --name's codes in the order given. A
  // name given twice, or also covered by --all, adds its codes again.
  if (options.Has("all")) AddCatalogueItems(catalogue, naming, request);
  for (const std::string& name : names) {
    // Every catalogue entry with the name adds its codes, not just the first such entry.
    for (const TRstpltData& entry : catalogue) {
      if (entry.Name != name) continue;
      for (const int32_t code : entry.Codes) {
        request.RequestItems.push_back(CatalogueItem(entry.Name, code, naming));
      }
    }
  }
  return request;
}

// The figures of a request's items from one pass over the file, in the units asked for.
TFileFigures ReadFigures(TResultFile& file, const TRequest& request,
                         const std::vector<double>& cross, double steady,
                         std::optional<TUnitSystem> units) {
  // Units are applied to a copy, so the caller's request keeps its unconverted items and Stats can
  // apply the units again for display.
  TRequest reading = request;
  if (units) {
    ApplyUnitsOfFile(file, *units, reading);
  }
  return ReadFileFigures(file, reading, cross, steady);
}

// The figures of the request the options ask for. --all and --name take the variables of the
// file's last variable list, which only a walk over the whole file finds. The pass reads the
// first list's, and also those a later list adds where the reading takes them as it comes to
// them; where it cannot, a second pass reads those. A variable's figures do not depend on the
// pass that reads it: where the current list lacks it, it reads the absent value either way.
TFileFigures ReadRequestedFigures(TResultFile& file, const TOptions& options, TRequest& request,
                                  const std::vector<double>& cross, double steady) {
  const std::string& path = options.Positional().front();
  const std::optional<TUnitSystem> units = UnitsOption(options);
  // Without --all or --name the request already holds every item, so one pass is enough.
  if (!options.Has("all") && !options.Has("name")) {
    return ReadFigures(file, request, cross, steady, units);
  }
  const std::optional<TCatalogue> first = file.FirstCatalogue();
  if (!first) throw Error(NoVariableListMessage(file));
  const size_t own = request.RequestItems.size();  // the user's items, first in both requests
  // The first guess comes from the first variable list and skips the strict check, because a name
  // may still appear in a later list.
  TRequest guess = WithCatalogueItems(request, *first, options, false, path, file.Naming());
  std::optional<TFileFigures> listed;
  // The listed reading is used only without units and without --steady; in all other cases the
  // ordinary pass reads the guess.
  if (!units && steady == 0) listed = ReadListedFigures(file, guess, cross);
  TFileFigures pass = listed ? std::move(*listed) : ReadFigures(file, guess, cross, steady, units);
  // A pass that reports no last catalogue is treated as if the first list were also the last.
  const TCatalogue& last = pass.lastCatalogue ? *pass.lastCatalogue : *first;
  if (last == *first) {
    // The pass read them all; a name the list lacks is an error now that it is the last.
    RequireNames(last, options.Values("name"), path);
    request = std::move(guess);
    // The results are resized to the guess's item count, so they line up index by index with the
    // request handed back.
    pass.figures.resize(request.RequestItems.size());
    pass.found.resize(request.RequestItems.size());
    return pass;
  }
  // The request is rebuilt strictly from the last list, so a --name missing there is an error; the
  // user's items keep the same first indexes.
  request = WithCatalogueItems(request, last, options, true, path, file.Naming());

  // The items read (each taken as it is) known by name and code.
  std::vector<TQuerydata> read = std::move(guess.RequestItems);
  // pass.figures follows this order: the guess's items, then the items the pass added as it met
  // later lists.
  read.insert(read.end(), pass.added.begin(), pass.added.end());
  const auto key = [](const TQuerydata& item) { return item.Name + ' ' + item.CodeText; };
  std::unordered_map<std::string, size_t> readAt;
  // The map is keyed by name and code text (e.g. "p 555010000") starting at own, so the user's
  // items never match. try_emplace keeps the first index when a key repeats.
  for (size_t k = own; k < read.size(); ++k) readAt.try_emplace(key(read[k]), k);
  TRequest rest = request;
  rest.RequestItems.clear();
  // Only the items that neither the guess nor the pass's additions read go into the second pass.
  for (size_t k = own; k < request.RequestItems.size(); ++k) {
    if (!readAt.contains(key(request.RequestItems[k]))) {
      rest.RequestItems.push_back(request.RequestItems[k]);
    }
  }
  TFileFigures more;
  // The second pass runs only when something is left, and reads just those items.
  if (!rest.RequestItems.empty()) more = ReadFigures(file, rest, cross, steady, units);
  TFileFigures all;
  // The first pass's extraction result stands for the whole merged set.
  all.result = pass.result;
  size_t next = 0;
  for (size_t k = 0; k < request.RequestItems.size(); ++k) {
    // User items take their own index in pass, read items take their index in read, and the rest
    // come from more in turn. next advances in the same order in which rest was built. Example:
    // own 1, read {u, A:1, A:2}, and the last list adds B:1 unread; B:1 then takes
    // more.figures[0].
    const auto at = k < own ? readAt.end() : readAt.find(key(request.RequestItems[k]));
    const bool inFirst = k < own || at != readAt.end();
    const size_t j = k < own ? k : inFirst ? at->second : next++;
    const TFileFigures& from = inFirst ? pass : more;
    all.figures.push_back(from.figures[j]);
    all.found.push_back(from.found[j]);
  }
  return all;
}

int Stats(const TOptions& options, std::ostream&, std::ostream& err) {
  if (!options.Has("request") && !options.Has("var") && !options.Has("all") &&
      !options.Has("name")) {
    throw TUsageError("нужен --request, --var, --all или --name", true);
  }
  std::vector<double> cross;
  for (const std::string& text : options.Values("cross")) {
    cross.push_back(NumberOption("--cross", text));
  }
  double steady = 0;
  if (const auto text = options.Value("steady")) {
    // --steady must be positive, so 0 keeps meaning "not given" both below and in
    // ReadRequestedFigures' choice of reading.
    steady = NumberOption("--steady", *text, TNumberRule::Positive);
  }
  std::optional<double> drift;
  if (const auto text = options.Value("drift")) {
    if (steady == 0) throw TUsageError("--drift: нужен и --steady");
    drift = NumberOption("--drift", *text, TNumberRule::NotNegative);
  }
  const std::string& plotPath = options.Positional().front();
  const bool csv = options.Has("csv");
  const std::unique_ptr<TResultFile> file = OpenOrThrow(plotPath);
  // No catalogue source is passed, so --all is ignored here and the file's naming is applied on
  // the next line instead; ReadRequestedFigures adds the catalogue items.
  TRequest request = RequestFromOptions(options, nullptr);
  NameItemsAs(file->Naming(), request);
  const std::optional<TUnitSystem> units = UnitsOption(options);
  // This call may replace request with one extended by --all and --name items; the names, figures
  // and found flags below are all indexed by its items.
  const TFileFigures pass = ReadRequestedFigures(*file, options, request, cross, steady);
  // Each variable named with its unit when units were asked for.
  std::vector<std::string> names;
  TRequest shown = request;
  // Units are applied to a copy only to get each item's unit text; the figures were already
  // converted inside ReadFigures.
  const std::vector<std::string> unitTexts =
      units ? ApplyUnitsOfFile(*file, *units, shown) : std::vector<std::string>();
  for (size_t k = 0; k < request.RequestItems.size(); ++k) {
    const std::string& text = request.RequestItems[k].DisplayText;
    names.push_back(units ? TextWithUnit(text, unitTexts[k]) : text);
  }
  const std::vector<std::optional<THistoryFigures>>& stats = pass.figures;
  const TExtractionResult& result = pass.result;
  // Warnings are written before the checks below, so they appear even when the command then fails.
  ReportProblems(*file, err);
  if (result.variableLists == 0) throw Error(NoVariableListMessage(*file));
  if (const auto missing = ItemsNotInFile(request, pass.found); !missing.empty()) {
    throw Error(NotInFileText(plotPath, missing, true));
  }

  // The output is created only after the file checks, and text stays in its buffer until Finish,
  // so a throw in the loop below writes nothing.
  TOutput output(options.Value("output"));
  std::string& text = output.Buffer();
  AppendTableLine(text, FigureHeader(options.Values("cross"), steady > 0), csv);
  bool drifted = false;
  // Per name, the largest value and where and when (for --peak).
  std::map<std::string, std::pair<const TQuerydata*, THistoryFigures>> peaks;
  for (size_t k = 0; k < stats.size(); ++k) {
    const TQuerydata& item = request.RequestItems[k];
    const std::optional<THistoryFigures>& figures = stats[k];
    // An item without figures means the window held no record, and the whole command fails with
    // the file's record count.
    if (!figures) {
      throw Error("В окне времени нет ни одной записи (записей в файле: " +
                  std::to_string(result.records) + ")");
    }
    AppendTableLine(text, FigureFields(names[k], *figures, steady > 0), csv);
    // Items without a drift figure are not checked. A breach is reported on err, but the table is
    // still written and only the exit code changes to 1.
    if (drift && figures->drift && std::abs(*figures->drift) > *drift) {
      drifted = true;
      err << "telk-cli stats: " << item.DisplayText << ": дрейф "
          << ShortestDoubleText(*figures->drift) << " больше допуска " << ShortestDoubleText(*drift)
          << '\n';
    }
    // Peaks are grouped by variable name in a std::map, so the peak table lists names in ascending
    // text order. The strict comparison keeps the first item on a tie, and the pointer stays valid
    // because request does not change after this point.
    auto& peak = peaks[item.Name];
    if (peak.first == nullptr || figures->maximum > peak.second.maximum) {
      peak = {&item, *figures};
    }
  }
  if (options.Has("peak")) {
    text += '\n';
    AppendTableLine(text, {"имя", "код", "макс", "время_макс"}, csv);
    for (const auto& [name, peak] : peaks) {
      AppendTableLine(text,
                      {name, peak.first->CodeText, ShortestSingleText(peak.second.maximum),
                       ShortestSingleText(peak.second.maximumTime)},
                      csv);
    }
  }
  output.Finish();
  return drifted ? 1 : 0;
}

constexpr TOption kStatsOwnOptions[] = {
    {"name", "ИМЯ", "все коды переменной ИМЯ из перечня файла"},
    {"cross", "ЗНАЧЕНИЕ", "моменты прохождения значения вверх и вниз"},
    {"steady", "СЕКУНДЫ", "дрейф и размах за последние секунды окна"},
    {"drift", "ОТН", "с --steady: код возврата 1 при дрейфе больше ОТН"},
    {"peak", nullptr, "по строке на имя с наибольшим значением"},
    {"csv", nullptr, "CSV вместо полей через табуляцию"},
    {"o,output", "ФАЙЛ", "выходной файл (без него или \"-\" - стандартный вывод)"},
};
constexpr auto kStatsOptions =
    JoinOptions(kSelectionOptions, kAllOption, kUnitsOption, kStatsOwnOptions);

}  // namespace

const TCommand kStatsCommand = {
    "stats",
    "РАСЧЁТ",
    "сводка по переменным: пики, пересечения, интегралы, дрейф",
    "РАСЧЁТ (--request ФАЙЛ | --var ИМЯ:КОД[:М[:С]]... | --all |\n"
    "                         --name ИМЯ...) [--start T] [--shift T] [--end T]\n"
    "                         [--cross ЗНАЧЕНИЕ]... [--steady СЕКУНДЫ [--drift ОТН]] [--peak]\n"
    "                         [--units si|british|engineering] [--csv] [-o ФАЙЛ]",
    "Сводка по каждой переменной запроса (с его делителем и слагаемым) за один проход по\n"
    "файлу, строка на переменную, поля через табуляцию, первая строка - заголовок (--csv -\n"
    "CSV):\n"
    "  записей                         сколько записей в окне времени;\n"
    "  время_первой первое             первая запись;\n"
    "  время_последней последнее       последняя запись;\n"
    "  мин время_мин макс время_макс   наименьшее и наибольшее значения и первые моменты их;\n"
    "  среднее интеграл                среднее по времени и интеграл по времени (трапеции);\n"
    "  вверх_V вниз_V                  для каждого --cross V: первый момент, когда значение\n"
    "                                  проходит V снизу вверх и сверху вниз (линейно между\n"
    "                                  записями; пусто, если не проходит);\n"
    "  дрейф размах                    с --steady S: за последние S секунд изменение\n"
    "                                  прямой наименьших квадратов, делённое на среднее, и\n"
    "                                  размах значений.\n"
    "--name ИМЯ берёт все коды переменной ИМЯ из перечня файла (например httemp - все точки\n"
    "всех теплоструктур); --peak добавляет после пустой строки по строке на имя с наибольшим\n"
    "значением, его кодом и моментом. Числа - кратчайшие тексты, как в CSV telk-cli extract.\n"
    "Шаг назад во времени (рестарт) ничего не добавляет к интегралу. Код возврата 1, если\n"
    "задан --drift и дрейф какой-либо переменной по модулю больше его (каждая названа в\n"
    "стандартном потоке ошибок), или при ошибке файла; тогда ничего не пишется.\n",
    kStatsOptions,
    1,
    "нужен один файл результатов расчёта",
    Stats,
};

}  // namespace telk::cli
