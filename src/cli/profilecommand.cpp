#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/commandtable.h"
#include "cli/numberoption.h"
#include "cli/options.h"
#include "cli/requestoptions.h"
#include "cli/rowpipeline.h"
#include "profile/profile.h"
#include "reading/extraction.h"
#include "schematic/modelfile.h"
#include "schematic/modelrequest.h"
#include "shell/csv.h"
#include "shell/error.h"
#include "shell/numbertext.h"
#include "shell/shortestreal.h"
#include "shell/trim.h"
#include "table/datatablefile.h"
#include "textdata/tablefile.h"

namespace telk::cli {
namespace {

// The series named as the builder lists it, or by its place in the model from 1.
const TSeries& FindSeries(const TSchematicModel& model, const std::string& name) {
  if (const TSeries* series = model.Find(name)) return *series;
  // Without its blanks, or only the component's name before its number ("channel  (555)").
  for (const auto& series : model.Series) {
    const std::string_view listed = Trim(series->Name);
    if (listed == Trim(name) || Trim(listed.substr(0, listed.find(" ("))) == Trim(name)) {
      return *series;
    }
  }
  const int place = IntOrZero(name);
  if (place >= 1 && place <= model.Count()) return *model.Series[static_cast<size_t>(place - 1)];
  throw Error("Серии \"" + name + "\" нет в модели");
}

// The values of the points' variables from a result file. A calculation's: the series' own
// parameter with its request coefficients, another one as it is; the window and shift of
// --request when given. A table in text: a CSV's columns by their titles, a data file's
// those of --request, or else of the request made from the model.
TDataTable ReadProfileData(const std::string& path, const TOptions& options,
                           const TSchematicModel& model, const TSeries& series,
                           const std::string& parameter, const std::vector<TProfilePoint>& points) {
  const std::unique_ptr<TResultFile> file = OpenOrThrow(path);
  const bool calculation = IsCalculation(file->Kind());
  TRequest request = RequestFromOptions(options, nullptr);  // its window; its items not
  if (calculation) {
    request.RequestItems.clear();
    const bool own = parameter == series.Parameter;
    for (const TProfilePoint& point : points) {
      request.RequestItems.push_back(MakeQueryItem(
          parameter, point.Code, own ? static_cast<float>(series.RequestMultiplier) : 1,
          own ? static_cast<float>(series.RequestAddend) : 0));
    }
    if (const auto units = UnitsOption(options)) ApplyUnitSystem(request, *units);
  } else if (file->Kind() == TResultKind::Csv) {
    request.RequestItems.clear();
    for (const std::string& title : file->ColumnTitles()) {
      request.RequestItems.push_back(ColumnItem(title));
    }
  } else if (!options.Has("request")) {
    AppendModelRequest(model, request);
  }
  std::vector<float> rows;
  const std::unique_ptr<TResultReading> reading = file->Read(request);
  reading->Scan([&](float time, const std::vector<float>& values) {
    rows.push_back(time);
    rows.insert(rows.end(), values.begin(), values.end());
    return true;
  });
  const TExtractionResult& result = reading->Result();
  if (calculation && result.variableLists == 0) throw Error(NoVariableList(path));
  // A variable the file does not hold names no column.
  TTableRows header = DataTableHeader(request);
  for (size_t k = 0; k < request.RequestItems.size(); ++k) {
    if (!result.itemFound[k]) header[0][k + 1].clear();
  }
  TDataTable table(std::move(header), '.');
  table.AppendRows(rows);
  return table;
}

int Profile(const TOptions& options, std::ostream&, std::ostream& err) {
  const auto modelPath = options.Value("model"), seriesName = options.Value("series"),
             dataPath = options.Value("data");
  const std::vector<std::string> timeTexts = options.Values("time");
  if (!modelPath || !seriesName || !dataPath || timeTexts.empty()) {
    throw TUsageError("нужны --model, --series, --data и --time", true);
  }
  std::vector<double> times;
  for (const std::string& text : timeTexts) {
    times.push_back(NumberOption("--time", text));
  }
  const std::string by = options.Value("by").value_or("");
  if (!by.empty() && by != "height" && by != "length") {
    throw TUsageError("--by: нужно height или length");
  }
  TSchematicModel model;
  for (const std::string& note : LoadModelFileAnySeparator(ReadTextFile(*modelPath), model)) {
    err << "telk-cli profile: " << *modelPath << ": " << note << '\n';
  }
  const TSeries& series = FindSeries(model, *seriesName);
  const std::string parameter = options.Value("param").value_or(series.Parameter);
  const std::vector<TProfilePoint> points = ProfilePoints(series);
  const TDataTable table = ReadProfileData(*dataPath, options, model, series, parameter, points);
  const std::vector<std::optional<size_t>> columns =
      ProfileColumns(table.Header(), parameter, points);
  if (std::none_of(columns.begin(), columns.end(), [](const auto& c) { return c.has_value(); })) {
    throw Error("Переменной " + parameter + " для объёмов серии \"" + series.Name +
                "\" нет в данных " + *dataPath);
  }
  std::vector<std::vector<double>> profiles;
  const std::span<const float> recordTimes = table.Values(0);
  for (size_t k = 0; k < times.size(); ++k) {
    auto values = ProfileAt(table, columns, times[k]);
    if (!values) {
      const auto [low, high] = std::minmax_element(recordTimes.begin(), recordTimes.end());
      throw Error("Время " + timeTexts[k] + " вне данных" +
                  (recordTimes.empty() ? std::string(" (записей нет)")
                                       : " (от " + ShortestSingleText(*low) + " до " +
                                             ShortestSingleText(*high) + ")"));
    }
    profiles.push_back(std::move(*values));
  }
  std::string missing;
  for (size_t k = 0; k < points.size(); ++k) {
    if (!columns[k]) missing += (missing.empty() ? "" : ", ") + parameter + " " + points[k].Code;
  }
  if (!missing.empty()) err << "telk-cli profile: нет в данных: " << missing << '\n';

  const bool height = by.empty() ? DefaultAxis(series) == TProfileAxis::Height : by == "height";
  const bool csv = options.Has("csv");
  TOutput output(options.Value("output"));
  std::string& text = output.Buffer();
  std::vector<std::string> header = {"код", height ? "высота" : "длина"};
  for (const std::string& t : timeTexts) header.push_back(parameter + " t=" + t);
  AppendTableLine(text, header, csv);
  for (size_t k = 0; k < points.size(); ++k) {
    std::vector<std::string> fields = {
        points[k].Code, ShortestDoubleText(height ? points[k].Elevation : points[k].Distance)};
    for (const std::vector<double>& profile : profiles) {
      fields.push_back(std::isnan(profile[k]) && !columns[k] ? "" : ShortestDoubleText(profile[k]));
    }
    AppendTableLine(text, fields, csv);
  }
  output.Finish();
  return 0;
}

constexpr TOption kProfileOwnOptions[] = {
    {"model", "ФАЙЛ", "файл модели (схемы)"},
    {"series", "СЕРИЯ", "имя серии, как в списке построителя, или её номер в модели с 1"},
    {"data", "ФАЙЛ", "файл RSTPLT, файл данных или CSV telk-cli extract --csv"},
    {"request", "ФАЙЛ", "для файла данных - его столбцы; для RSTPLT - временное окно и сдвиг"},
    {"param", "ИМЯ", "другая переменная вместо переменной серии"},
    {"time", "T", "момент профиля (можно несколько)"},
    {"by", "height|length",
     "по высоте или по длине (по умолчанию по высоте, если серия не горизонтальна)"},
    {"csv", nullptr, "CSV вместо полей через табуляцию"},
    {"o,output", "ФАЙЛ", "выходной файл (без него или \"-\" - стандартный вывод)"},
};
constexpr auto kProfileOptions = JoinOptions(kProfileOwnOptions, kUnitsOption);

}  // namespace

const TCommand kProfileCommand = {
    "profile",
    "",
    "профиль переменной вдоль серии схемы в заданные моменты",
    "--model ФАЙЛ --series СЕРИЯ --data ФАЙЛ [--request ФАЙЛ]\n"
    "                         [--param ИМЯ] --time T [--time T]... [--by height|length]\n"
    "                         [--units si|british|engineering] [--csv] [-o ФАЙЛ]",
    "Строка на объём серии по порядку: код переменной, высота центра объёма над началом\n"
    "серии (для теплоструктуры - над началом её канала) или расстояние вдоль серии, м,\n"
    "затем значение в каждый заданный момент (линейно между записями; после рестарта\n"
    "действуют его записи). Первая строка - заголовок. Объём без столбца в данных назван в\n"
    "стандартном потоке ошибок, его поля пусты. Момент вне данных, неизвестная серия или\n"
    "переменная - ошибка, код возврата 1.\n",
    kProfileOptions,
    0,
    "лишний аргумент",
    Profile,
};

}  // namespace telk::cli
