/*
 * Implements telk-cli profile: the values of one variable along a schematic series, or along a
 * one-dimensional component of an XTV file, at chosen times. Profile validates its options and
 * then takes one of two paths. With --component, ReadComponentProfile builds the points and reads
 * them from the XTV file. Otherwise FindSeries finds the series, ProfilePoints builds its points,
 * and ReadProfileData picks a request by file kind. Both paths end in ReadTable. ProfileColumns
 * then maps each point to a table column, ProfileAt interpolates each time, and one line per point
 * goes out through TOutput, as tab-separated fields or CSV.
 */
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
#include "profile/componentprofile.h"
#include "profile/profile.h"
#include "reading/extraction.h"
#include "reading/naming.h"
#include "schematic/modelfile.h"
#include "schematic/modelrequest.h"
#include "shell/csv.h"
#include "shell/error.h"
#include "shell/numbertext.h"
#include "shell/shortestreal.h"
#include "shell/trim.h"
#include "table/datatablefile.h"

namespace telk::cli {
namespace {

// The series named as the builder lists it, or by its place in the model from 1.
const TSeries& FindSeries(const TSchematicModel& model, const std::string& name) {
  // The exact lookup wins; the looser matches below run only when it fails.
  if (const TSeries* series = model.Find(name)) return *series;
  // Without its blanks, or only the component's name before its number ("channel  (555)").
  for (const auto& series : model.Series) {
    const std::string_view listed = Trim(series->Name);
    // Both sides are trimmed, and the second test cuts the listed name at " (", so "channel
    // (555)" matches "channel". When " (" is absent, find gives npos and substr keeps the whole
    // name.
    if (listed == Trim(name) || Trim(listed.substr(0, listed.find(" ("))) == Trim(name)) {
      return *series;
    }
  }
  // Only results from 1 to Count() select a series, and they count from 1: "3" gives Series[2].
  const int place = IntOrZero(name);
  if (place >= 1 && place <= model.Count()) return *model.Series[static_cast<size_t>(place - 1)];
  throw Error("Серии \"" + name + "\" нет в модели");
}

// The request's values from the file as a data table; a variable the file does not hold
// names no column.
TDataTable ReadTable(TResultFile& file, const TRequest& request) {
  TExtractionResult result;
  // ScanRows fills result.itemFound per request item and returns the rows flat.
  const std::vector<float> rows = ScanRows(file, request, result);
  TTableRows header = DataTableHeader(request);
  for (size_t k = 0; k < request.RequestItems.size(); ++k) {
    // Item k's title sits at column k + 1, because column 0 is time.
    if (!result.itemFound[k]) header[0][k + 1].clear();
  }
  // '.' is the decimal separator used for the table.
  TDataTable table(std::move(header), '.');
  table.AppendRows(rows);
  return table;
}

// The points of a component of an XTV file and their values: the cells' centres, or the
// faces for a variable at the faces.
struct TComponentProfile {
  // Built in the same order as the request items made from them.
  std::vector<TProfilePoint> points;
  TDataTable table;
};
TComponentProfile ReadComponentProfile(const std::string& path, const TOptions& options,
                                       const std::string& componentText,
                                       const std::string& parameter) {
  const std::unique_ptr<TResultFile> file = OpenOrThrow(path);
  const std::optional<TPlant> plant = file->Plant();
  // With no plant, a problem with the file's head is reported in preference to the usage message.
  if (!plant) {
    if (std::optional<std::string> cut = file->HeadProblem()) throw Error(*cut);
    throw TUsageError("--component: в --data нужен файл XTV (в нём геометрия компонент)");
  }
  const int32_t number = IntOrZero(componentText);
  const auto component =
      std::find_if(plant->Components.begin(), plant->Components.end(),
                   [&](const TPlantComponent& c) { return c.Id == number && c.Faces.size() >= 2; });
  if (component == plant->Components.end()) {
    throw Error("В файле " + path + " нет одномерной компоненты " + componentText);
  }
  const std::vector<std::string>& atFace = component->FaceVariables;
  // If the parameter is listed among the component's face variables, the points are faces;
  // otherwise they are cell centres.
  const bool atFaces = std::find(atFace.begin(), atFace.end(), parameter) != atFace.end();
  TComponentProfile profile;
  profile.points = ComponentProfilePoints(*component, atFaces);
  // Only the window and shift are kept from the options; the items are replaced by one per point,
  // with multiplier 1 and addend 0.
  TRequest request = RequestFromOptions(options, nullptr);  // its window; its items not
  request.RequestItems.clear();
  for (const TProfilePoint& point : profile.points) {
    request.RequestItems.push_back(MakeQueryItem(parameter + point.Channel, point.Code, 1, 0));
  }
  profile.table = ReadTable(*file, request);
  return profile;
}

// How a point's variable is written: "p 555010000", or an XTV channel "tln-10A01 0".
std::string VariableText(const std::string& parameter, const TProfilePoint& point) {
  return parameter + point.Channel + " " + point.Code;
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
    // The series' request coefficients apply only to its own parameter; a different --param is
    // read with 1 and 0.
    const bool own = parameter == series.Parameter;
    for (const TProfilePoint& point : points) {
      request.RequestItems.push_back(
          MakeQueryItem(parameter + point.Channel, point.Code,
                        own ? static_cast<float>(series.RequestMultiplier) : 1,
                        own ? static_cast<float>(series.RequestAddend) : 0));
    }
    // Unit conversion is applied after the items are built, so it covers every point's item.
    if (const auto units = UnitsOption(options)) ApplyUnitsOfFile(*file, *units, request);
  } else if (file->Kind() == TResultKind::Csv) {
    request.RequestItems.clear();
    // A CSV is read column by column under its own titles, whatever the model says.
    for (const std::string& title : file->ColumnTitles()) {
      request.RequestItems.push_back(ColumnItem(title));
    }
  } else if (!options.Has("request")) {
    AppendModelRequest(model, request);
  }
  return ReadTable(*file, request);
}

int Profile(const TOptions& options, std::ostream&, std::ostream& err) {
  const auto modelPath = options.Value("model"), seriesName = options.Value("series"),
             dataPath = options.Value("data"), componentText = options.Value("component");
  const std::vector<std::string> timeTexts = options.Values("time");
  if (componentText) {
    // In component mode --model and --series are not required.
    if (!dataPath || !options.Has("param") || timeTexts.empty()) {
      throw TUsageError("с --component нужны --data (файл XTV), --param и --time", true);
    }
  } else if (!modelPath || !seriesName || !dataPath || timeTexts.empty()) {
    throw TUsageError("нужны --model, --series, --data и --time (или --component)", true);
  }
  std::vector<double> times;
  for (const std::string& text : timeTexts) {
    // times[k] stays paired with timeTexts[k], which are reused for error messages and header
    // titles.
    times.push_back(NumberOption("--time", text));
  }
  const std::string by = options.Value("by").value_or("");
  // An empty --by means the axis is chosen automatically below.
  if (!by.empty() && by != "height" && by != "length") {
    throw TUsageError("--by: нужно height или length");
  }
  std::string parameter, whose;
  std::vector<TProfilePoint> points;
  std::optional<TDataTable> read;
  bool rising = false;
  if (componentText) {
    parameter = *options.Value("param");
    TComponentProfile profile = ReadComponentProfile(*dataPath, options, *componentText, parameter);
    points = std::move(profile.points);
    read = std::move(profile.table);
    whose = "компоненты " + *componentText;
    // A component counts as rising if any point has a nonzero elevation; a completely flat one
    // defaults to length.
    rising = std::any_of(points.begin(), points.end(),
                         [](const TProfilePoint& p) { return p.Elevation != 0.0; });
  } else {
    TSchematicModel model;
    // Notes from loading the model are printed as warnings, and the run continues.
    for (const std::string& note : LoadModelFileAnySeparator(ReadTextFile(*modelPath), model)) {
      err << "telk-cli profile: " << *modelPath << ": " << note << '\n';
    }
    const TSeries& series = FindSeries(model, *seriesName);
    // --param replaces the series' own parameter.
    parameter = options.Value("param").value_or(series.Parameter);
    points = ProfilePoints(series);
    read = ReadProfileData(*dataPath, options, model, series, parameter, points);
    whose = "серии \"" + series.Name + "\"";
    rising = DefaultAxis(series) == TProfileAxis::Height;
  }
  const TDataTable& table = *read;
  // columns[k] belongs to points[k] and is empty when the data has no column for it.
  const std::vector<std::optional<size_t>> columns =
      ProfileColumns(table.Header(), parameter, points);
  // Missing every column is an error; missing only some is a warning further down.
  if (std::none_of(columns.begin(), columns.end(), [](const auto& c) { return c.has_value(); })) {
    throw Error("Переменной " + parameter + " для объёмов " + whose + " нет в данных " + *dataPath);
  }
  std::vector<std::vector<double>> profiles;
  const std::span<const float> recordTimes = table.Values(0);
  for (size_t k = 0; k < times.size(); ++k) {
    auto values = ProfileAt(table, columns, times[k]);
    if (!values) {
      // An empty result means the time lies outside the records. The message gives the minimum and
      // maximum record times, for example "(от 0 до 120)", or says there are no records.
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
    // Names are joined with ", " in point order.
    if (!columns[k]) missing += (missing.empty() ? "" : ", ") + VariableText(parameter, points[k]);
  }
  if (!missing.empty()) err << "telk-cli profile: нет в данных: " << missing << '\n';

  // An explicit --by wins; otherwise the axis follows rising.
  const bool height = by.empty() ? rising : by == "height";
  const bool csv = options.Has("csv");
  TOutput output(options.Value("output"));
  // Lines are appended to the output's buffer, which Finish writes.
  std::string& text = output.Buffer();
  std::vector<std::string> header = {"код", height ? "высота" : "длина"};
  for (const std::string& t : timeTexts) header.push_back(parameter + " t=" + t);
  AppendTableLine(text, header, csv);
  for (size_t k = 0; k < points.size(); ++k) {
    std::vector<std::string> fields = {
        points[k].Channel.empty() ? points[k].Code : parameter + points[k].Channel,
        ShortestDoubleText(height ? points[k].Elevation : points[k].Distance)};
    for (const std::vector<double>& profile : profiles) {
      // A field is left empty only when the value is NaN and the point has no column; a NaN from
      // an existing column is still printed.
      fields.push_back(std::isnan(profile[k]) && !columns[k] ? "" : ShortestDoubleText(profile[k]));
    }
    AppendTableLine(text, fields, csv);
  }
  output.Finish();
  return 0;
}

constexpr TOption kProfileOwnOptions[] = {
    {"model", "ФАЙЛ", "файл модели (схемы)"},
    {"component", "НОМЕР",
     "вместо --model и --series: одномерная компонента файла XTV из --data (ячейки по граням "
     "и косинусам силы тяжести из его заголовка)"},
    {"series", "СЕРИЯ", "имя серии, как в списке построителя, или её номер в модели с 1"},
    {"data", "ФАЙЛ", "файл результатов расчёта, файл данных или CSV telk-cli extract --csv"},
    {"request", "ФАЙЛ", "для файла данных - его столбцы; для расчёта - временное окно и сдвиг"},
    {"param", "ИМЯ", "другая переменная вместо переменной серии"},
    {"time", "T", "момент профиля (можно несколько)"},
    {"by", "height|length",
     "по высоте или по длине (по умолчанию по высоте, если серия не горизонтальна)"},
    {"csv", nullptr, "CSV вместо полей через табуляцию"},
    {"o,output", "ФАЙЛ", "выходной файл (без него или \"-\" - стандартный вывод)"},
};
// The command's own options, followed by the shared units option.
constexpr auto kProfileOptions = JoinOptions(kProfileOwnOptions, kUnitsOption);

}  // namespace

// Binds the profile command's name, summary, usage and help text to its option table and to
// Profile as its handler.
const TCommand kProfileCommand = {
    "profile",
    "",
    "профиль переменной вдоль серии схемы в заданные моменты",
    "--model ФАЙЛ --series СЕРИЯ --data ФАЙЛ [--request ФАЙЛ]\n"
    "                         | --component НОМЕР --data ФАЙЛ.xtv --param ИМЯ\n"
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
