#include <cmath>
#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/commandtable.h"
#include "cli/options.h"
#include "cli/requestoptions.h"
#include "cli/rowpipeline.h"
#include "merit/columnstats.h"
#include "merit/figuretable.h"
#include "plotfile/catalogue.h"
#include "plotfile/extraction.h"
#include "shell/error.h"
#include "shell/numbertext.h"

namespace telk::cli {
namespace {

// A number given for an option; a bad one is a bad parameter (exit 2).
double NumberOption(const std::string& option, const std::string& text) {
  if (const auto value = ParseReal(text, '.')) return *value;
  throw TUsageError(option + ": " + NotANumberMessage(text));
}

// The request's items of every code of the names, from the file's catalogue.
void AddNamedVariables(TPlotFile& file, const std::vector<std::string>& names, TRequest& request) {
  file.SetChunkSize(TPlotFile::kCatalogueChunk);
  const auto catalogue = ReadCatalogue(file);
  if (!catalogue) throw Error(NoVariableList(file.Path().string()));
  for (const std::string& name : names) {
    bool found = false;
    for (const TRstpltData& entry : *catalogue) {
      if (entry.Name != name) continue;
      found = true;
      for (const int32_t code : entry.Codes) {
        request.RequestItems.push_back(MakeQueryItem(entry.Name, std::to_string(code), 1, 0));
      }
    }
    if (!found) throw Error("Переменной " + name + " нет в файле " + file.Path().string());
  }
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
    steady = NumberOption("--steady", *text);
    if (!(steady > 0)) throw TUsageError("--steady: нужно число секунд больше нуля");
  }
  std::optional<double> drift;
  if (const auto text = options.Value("drift")) {
    if (steady == 0) throw TUsageError("--drift: нужен и --steady");
    drift = NumberOption("--drift", *text);
  }
  const std::string& plotPath = options.Positional().front();
  const bool csv = options.Has("csv");
  TPlotFile file;
  OpenOrThrow(file, plotPath);
  TRequest request = RequestFromOptions(options, &file);
  const std::vector<std::string> names = options.Values("name");
  if (!names.empty()) AddNamedVariables(file, names, request);

  TColumnStats columns(request.RequestItems.size(), cross, steady);
  file.SetChunkSize(TPlotFile::kRecordsChunk);
  const TExtractionResult result =
      ExtractData(file, request, [&](float time, const std::vector<float>& values) {
        columns.Add(time, values);
        return true;
      });
  const std::vector<std::optional<THistoryFigures>> stats = columns.Finish();
  ReportProblems(file, err);
  if (result.variableLists == 0) throw Error(NoVariableList(plotPath));
  std::string missing;
  for (size_t k = 0; k < request.RequestItems.size(); ++k) {
    if (!result.itemFound[k]) {
      missing += (missing.empty() ? "" : ", ") + request.RequestItems[k].DisplayText;
    }
  }
  if (!missing.empty()) throw Error("Переменных нет в файле " + plotPath + ": " + missing);

  TOutput output(options.Value("output"));
  std::string& text = output.Buffer();
  AppendTableLine(text, FigureHeader(options.Values("cross"), steady > 0), csv);
  bool drifted = false;
  // Per name, the largest value and where and when (for --peak).
  std::map<std::string, std::pair<const TQuerydata*, THistoryFigures>> peaks;
  for (size_t k = 0; k < stats.size(); ++k) {
    const TQuerydata& item = request.RequestItems[k];
    const std::optional<THistoryFigures>& figures = stats[k];
    if (!figures) {
      throw Error("В окне времени нет ни одной записи (записей в файле: " +
                  std::to_string(result.records) + ")");
    }
    AppendTableLine(text, FigureFields(item.DisplayText, *figures, steady > 0), csv);
    if (drift && figures->drift && std::abs(*figures->drift) > *drift) {
      drifted = true;
      err << "telk-cli stats: " << item.DisplayText << ": дрейф "
          << ShortestDoubleText(*figures->drift) << " больше допуска " << ShortestDoubleText(*drift)
          << '\n';
    }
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

constexpr TOption kStatsOptions[] = {
    {"request", "ФАЙЛ", "переменные и временное окно файла запроса (Instrip)"},
    {"var", "ИМЯ:КОД[:М[:С]]", "ещё одна переменная, как в telk-cli extract"},
    {"all", nullptr, "все переменные последнего перечня файла"},
    {"name", "ИМЯ", "все коды переменной ИМЯ из перечня файла"},
    {"start", "T", "начало временного окна"},
    {"shift", "T", "сдвиг времени"},
    {"end", "T", "конец временного окна"},
    {"cross", "ЗНАЧЕНИЕ", "моменты прохождения значения вверх и вниз"},
    {"steady", "СЕКУНДЫ", "дрейф и размах за последние секунды окна"},
    {"drift", "ОТН", "с --steady: код возврата 1 при дрейфе больше ОТН"},
    {"peak", nullptr, "по строке на имя с наибольшим значением"},
    {"csv", nullptr, "CSV вместо полей через табуляцию"},
    {"o,output", "ФАЙЛ", "выходной файл (без него или \"-\" - стандартный вывод)"},
};

}  // namespace

const TCommand kStatsCommand = {
    "stats",
    "RSTPLT",
    "сводка по переменным: пики, пересечения, интегралы, дрейф",
    "RSTPLT (--request ФАЙЛ | --var ИМЯ:КОД[:М[:С]]... | --all |\n"
    "                         --name ИМЯ...) [--start T] [--shift T] [--end T]\n"
    "                         [--cross ЗНАЧЕНИЕ]... [--steady СЕКУНДЫ [--drift ОТН]] [--peak]\n"
    "                         [--csv] [-o ФАЙЛ]",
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
    "нужен один файл RSTPLT",
    Stats,
};

}  // namespace telk::cli
