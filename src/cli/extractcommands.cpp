// The commands that read variables out of a result file: catalogue (their names and codes)
// and extract (their time histories).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "cli/commandtable.h"
#include "cli/followextract.h"
#include "cli/hdf5module.h"
#include "cli/numberoption.h"
#include "cli/options.h"
#include "cli/requestoptions.h"
#include "cli/rowpipeline.h"
#include "derived/derivedchannel.h"
#include "derived/namedexpression.h"
#include "reading/catalogue.h"
#include "reading/datafile.h"
#include "reading/extraction.h"
#include "reading/notinfile.h"
#include "request/requestfile.h"
#include "results/resultfiles.h"
#include "shell/csv.h"
#include "shell/error.h"
#include "shell/lettercase.h"
#include "shell/numbertext.h"
#include "units/variabletable.h"

namespace telk::cli {
namespace {

// A derived channel of --expr NAME=EXPRESSION.
struct TNamedChannel {
  std::string name;
  TDerivedChannel channel;
};

// Each --expr read against the request's columns and the channels before it; a wrong one is
// a bad parameter, told before the file is read.
std::vector<TNamedChannel> ChannelsFromOptions(const TOptions& options, const TRequest& request) {
  // Column names come in request order. Each channel's name is appended after it is parsed, so a
  // channel can use earlier channels but not later ones: --expr a=... --expr b=a*2 works, while
  // the reverse order is rejected.
  std::vector<std::string> columns;
  for (const TQuerydata& item : request.RequestItems) columns.push_back(item.DisplayText);
  std::vector<TNamedChannel> channels;
  for (const std::string& spec : options.Values("expr")) {
    TNamedExpression named;
    try {
      // A spec that is not NAME=EXPRESSION is reported as a usage error under --expr.
      named = ParseNamedExpression(spec);
    } catch (const Error& error) {
      throw TUsageError(std::string("--expr: ") + error.what());
    }
    try {
      // A bad expression is reported under the channel's own name.
      channels.push_back({named.name, ParseNamedChannel(named, columns)});
    } catch (const TExpressionError& error) {
      throw TUsageError("--expr " + named.name + ": " + error.what());
    }
    columns.push_back(named.name);
  }
  return channels;
}

// The header line of the CSV: time and "name code" of each variable, with its unit in
// brackets when units were asked for ("p 555010000 [bar]"), then the derived channels' names.
std::string CsvHeader(const TRequest& request, const std::vector<std::string>& units,
                      const std::vector<TNamedChannel>& channels) {
  // The time column shows its unit only when the variable columns show theirs.
  std::string header = units.empty() ? "time" : "time [s]";
  for (size_t k = 0; k < request.RequestItems.size(); ++k) {
    header += ',';
    const std::string& text = request.RequestItems[k].DisplayText;
    // units is either empty or as long as RequestItems, and units[k] is the unit of item k.
    AppendCsvField(header, units.empty() ? text : TextWithUnit(text, units[k]));
  }
  for (const TNamedChannel& channel : channels) {
    header += ',';
    AppendCsvField(header, channel.name);
  }
  return header + '\n';
}

// How a row becomes text: the program's data file line (two spaces before each cell, CR LF)
// or a CSV line of the shortest single-precision texts.
TRowPipeline::Formatter RowFormat(bool csv) {
  TRowPipeline::Formatter format;
  if (csv) {
    // Room is an upper bound on one row's bytes: count values plus the time, each with one
    // separator, plus one byte. Two values give 3 * (kShortestReal32Room + 1) + 1. Write uses
    // count + 1 numbers, count commas and one newline, so it fits.
    format.Room = [](size_t count) { return (count + 1) * (kShortestReal32Room + 1) + 1; };
    // Returns the position just past the last character written, which the pipeline uses to
    // measure the row's text.
    format.Write = [](char* out, float time, const float* values, size_t count) {
      out = WriteShortestReal32(out, time);
      for (size_t k = 0; k < count; ++k) {
        *out++ = ',';
        out = WriteShortestReal32(out, values[k]);
      }
      *out++ = '\n';
      return out;
    };
  } else {
    format.Room = DataFileLineRoom;
    // The shared data file line is followed by CR LF here, as the program itself writes it.
    format.Write = [](char* out, float time, const float* values, size_t count) {
      out = WriteDataFileLine(out, time, std::span<const float>(values, count), '.');
      *out++ = '\r';
      *out++ = '\n';
      return out;
    };
  }
  return format;
}

// What the reading met: the file's problems, a file without a variable list (an error),
// each variable that no list holds (a column of the absent value).
void ReportResult(const TResultFile& file, const TRequest& request, const TExtractionResult& result,
                  std::ostream& err, const std::string& plotPath) {
  // The file's problems are printed before any throw, so the user sees why no variable list was
  // found.
  ReportProblems(file, err);
  if (result.variableLists == 0) throw Error(NoVariableListMessage(file));
  // The message follows --absent and matches the value actually written into the missing column.
  const char* column =
      request.Absent == TAbsent::Nan ? ": её столбец - NaN\n" : ": её столбец - нули\n";
  // One message per requested item that no variable list holds.
  for (const std::string& item : ItemsNotInFile(request, result.itemFound)) {
    err << "telk-cli extract: " << NotInFileText(plotPath, {item}) << column;
  }
}

// The file read once: reading and writing overlap (this thread reads rows, a second one
// turns them into text and writes it), the output replaced only when all of it is written.
TExtractionResult ExtractOnce(TResultFile& file, const TRequest& request, const std::string& header,
                              const TRowPipeline::Formatter& format,
                              const std::optional<std::string>& outputPath, std::ostream& err,
                              const std::string& plotPath) {
  TOutput output(outputPath);
  output.Write(header);
  TRowPipeline pipeline(format, [&](std::string_view text) { output.Write(text); });
  // Scan gets Add's result back for every row, so the pipeline can end the reading early.
  const std::unique_ptr<TResultReading> reading = file.Read(request);
  reading->Scan(
      [&](float time, const std::vector<float>& values) { return pipeline.Add(time, values); });
  const TExtractionResult result = reading->Result();
  // The pipeline is drained before reporting. output.Finish comes only after ReportResult, which
  // throws when there is no variable list, so in that case the output is never replaced.
  pipeline.Finish();
  ReportResult(file, request, result, err, plotPath);
  output.Finish();
  return result;
}

// The file of a calculation still running: rows are for whoever reads the output meanwhile,
// so they are written straight into it as records arrive.
TExtractionResult ExtractFollowing(TResultFile& file, const TRequest& request,
                                   const std::string& header, const TRowPipeline::Formatter& format,
                                   const TOptions& options, std::ostream& err,
                                   const std::string& plotPath) {
  // The default is 10 seconds; --idle must be a positive number.
  double idle = 10;
  if (const auto text = options.Value("idle")) {
    idle = NumberOption("--idle", *text, TNumberRule::Positive);
  }
  // The unique_ptr closes a file it opened even when an exception is thrown; stdout is never
  // owned, so it is never closed here.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(nullptr, &std::fclose);
  std::FILE* stream = stdout;
  const auto path = options.Value("output");
  if (!IsStandardOutput(path)) {
    // Binary mode keeps the CR LF of data file lines exactly as written.
    opened.reset(std::fopen(path->c_str(), "wb"));
    if (!opened) throw Error("Не удалось создать файл " + *path);
    stream = opened.get();
  }
  // Outside CSV the header is empty, and fwrite of 0 bytes returns 0, which equals its size.
  if (std::fwrite(header.data(), 1, header.size(), stream) != header.size()) {
    throw Error("Не удалось записать строку заголовка");
  }
  const TExtractionResult result = FollowRows(file, request, format, stream, idle, err);
  // release() hands the file over so it is closed only once, and the explicit fclose lets a
  // failure to flush buffered rows be reported.
  if (opened && std::fclose(opened.release()) != 0)
    throw Error("Не удалось записать файл " + *path);
  // Unlike ExtractOnce, this check comes after the rows are already in the output.
  ReportResult(file, request, result, err, plotPath);
  return result;
}

// With derived channels, which need whole histories: the rows are kept, the channels worked
// out, then every row written with them.
TExtractionResult ExtractWithChannels(TResultFile& file, const TRequest& request,
                                      const std::string& header,
                                      const TRowPipeline::Formatter& format,
                                      const std::vector<TNamedChannel>& channels,
                                      const std::optional<std::string>& outputPath,
                                      std::ostream& err, const std::string& plotPath) {
  // rows is flat and row-major: with width 3, item 1 of row 2 is at 2 * 3 + 1 = 7.
  const size_t width = request.RequestItems.size();
  std::vector<double> times;
  std::vector<float> rows;
  const std::unique_ptr<TResultReading> reading = file.Read(request);
  reading->Scan([&](float time, const std::vector<float>& values) {
    times.push_back(time);
    rows.insert(rows.end(), values.begin(), values.end());
    return true;
  });
  const TExtractionResult result = reading->Result();
  // Reported before any channel is evaluated, so a file without a variable list throws before
  // anything is written.
  ReportResult(file, request, result, err, plotPath);
  std::vector<std::vector<double>> derived;
  // Indices below width copy a request column out of rows; higher ones return derived channel k -
  // width. The return type is deduced as a vector, so both branches hand back a copy.
  const auto column = [&](size_t k) {
    if (k >= width) return derived[k - width];
    std::vector<double> values(times.size());
    for (size_t row = 0; row < times.size(); ++row) values[row] = rows[row * width + k];
    return values;
  };
  for (const TNamedChannel& channel : channels) {
    // A channel is pushed only after it is evaluated, so while channel c is evaluated, derived
    // holds channels 0 to c-1, matching the names ChannelsFromOptions let it use.
    derived.push_back(channel.channel.Evaluate(times, column));
  }
  TOutput output(outputPath);
  output.Write(header);
  TRowPipeline pipeline(format, [&](std::string_view text) { output.Write(text); });
  // One row buffer is reused: the request's values first, then the channels' values.
  std::vector<float> row(width + channels.size());
  for (size_t r = 0; r < times.size(); ++r) {
    std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(r * width), width, row.begin());
    // Channel values are narrowed to float, like the file's own values.
    for (size_t c = 0; c < channels.size(); ++c) row[width + c] = static_cast<float>(derived[c][r]);
    // Stops when the pipeline refuses more rows.
    if (!pipeline.Add(static_cast<float>(times[r]), row)) break;
  }
  pipeline.Finish();
  output.Finish();
  return result;
}

int Catalogue(const TOptions& options, std::ostream& out, std::ostream& err) {
  const std::string& path = options.Positional().front();
  const std::unique_ptr<TResultFile> file = OpenOrThrow(path);
  // The catalogue is optional. The file's problems are printed first, then its absence is an
  // error.
  const auto catalogue = file->Catalogue();
  ReportProblems(*file, err);
  if (!catalogue) throw Error(NoVariableListMessage(*file));
  const bool describe = options.Has("describe");
  // A channel of one name (an XTV file's) is listed by it alone: its codes' column is empty.
  const bool nameOnly = file->Naming() == TNaming::NameOnly;
  for (const TRstpltData& entry : *catalogue) {
    out << entry.Name;
    // A name-only file without --describe prints the bare name. With --describe, the tab leaves an
    // empty codes column, so the columns stay aligned: "name\t\tdescription\tunit".
    if (!nameOnly || describe) out << '\t';
    for (size_t i = 0; i < entry.Codes.size() && !nameOnly; ++i) {
      out << (i ? " " : "") << entry.Codes[i];
    }
    if (describe) {
      // The file's own description and unit come first. Otherwise the built-in table is used, with
      // an empty unit when the name is unknown to it.
      if (const auto note = file->Describe(entry.Name)) {
        out << '\t' << note->Description << '\t' << note->Unit;
      } else {
        const TVariableInfo* info = FindVariableInfo(entry.Name);
        out << '\t' << DescribeVariable(entry.Name) << '\t'
            << (info ? SiUnit(info->quantity) : std::string_view());
      }
    }
    out << '\n';
  }
  out.flush();
  // Returns 1 when writing to out failed, for example into a closed pipe.
  return out ? 0 : 1;
}

int Extract(const TOptions& options, std::ostream&, std::ostream& err) {
  if (!options.Has("request") && !options.Has("var") && !options.Has("all")) {
    throw TUsageError("нужен --request, --var или --all", true);
  }
  const std::string& plotPath = options.Positional().front();
  const std::unique_ptr<TResultFile> file = OpenOrThrow(plotPath);
  TRequest request = RequestFromOptions(options, file.get());
  std::vector<std::string> units;
  // units holds one unit per request item, and stays empty without --units.
  if (const auto system = UnitsOption(options)) units = ApplyUnitsOfFile(*file, *system, request);
  const std::vector<TNamedChannel> channels = ChannelsFromOptions(options, request);
  // Incompatible options are refused before any data is read.
  if (!channels.empty() && options.Has("follow")) {
    throw TUsageError("--expr не работает с --follow: каналу нужна вся история");
  }
  if (const auto output = options.Value("output"); output && IsHdf5Path(*output)) {
    if (options.Has("follow")) {
      throw TUsageError(
          "--follow: файл HDF5 не дописывается по ходу расчёта; для слежения - "
          "файл данных или CSV");
    }
    if (!channels.empty()) throw TUsageError("--expr: в файл HDF5 пишутся только переменные");
    if (options.Has("csv")) throw TUsageError("--csv: файл HDF5 - не текст");
    // The system name is lower-cased, so --units SI is accepted as si.
    const std::string system = options.Value("units").value_or("si");
    const TExtractionResult result =
        ExtractIntoHdf5(*file, request, units, AsciiLower(system), *output);
    ReportResult(*file, request, result, err, plotPath);
    return 0;
  }
  const bool csv = options.Has("csv");
  // The data file format has no header line, so an empty header is written.
  const std::string header = csv ? CsvHeader(request, units, channels) : std::string();
  const TRowPipeline::Formatter format = RowFormat(csv);
  // Channels take precedence over following; --follow with --expr was already refused above.
  if (!channels.empty()) {
    ExtractWithChannels(*file, request, header, format, channels, options.Value("output"), err,
                        plotPath);
  } else if (options.Has("follow")) {
    ExtractFollowing(*file, request, header, format, options, err, plotPath);
  } else {
    ExtractOnce(*file, request, header, format, options.Value("output"), err, plotPath);
  }
  return 0;
}

constexpr TOption kCatalogueOptions[] = {
    {"describe", nullptr, "описание и единица каждой переменной"},
};

constexpr TOption kExtractOwnOptions[] = {
    {"o,output", "ФАЙЛ", "файл данных (без него или \"-\" - стандартный вывод); ФАЙЛ.h5 - HDF5"},
    {"csv", nullptr, "CSV вместо файла данных"},
    {"expr", "ИМЯ=ВЫРАЖЕНИЕ",
     "ещё один столбец ИМЯ, вычисленный по столбцам: \"dT=tempf 555010000 - sattemp 555010000\""},
    {"follow", nullptr, "следить за файлом идущего расчёта"},
    {"idle", "СЕКУНДЫ", "с --follow: конец, когда файл не растёт столько секунд (10)"},
};
// Extract accepts the shared selection, --all, --units and --absent options as well as its own.
constexpr auto kExtractOptions =
    JoinOptions(kSelectionOptions, kAllOption, kUnitsOption, kAbsentOption, kExtractOwnOptions);

}  // namespace

const TCommand kCatalogueCommand = {
    "catalogue",
    "РАСЧЁТ",
    "перечень переменных файла результатов",
    "РАСЧЁТ [--describe]",
    "Печатает последний перечень переменных файла результатов расчёта (RELAP5, TRACE,\n"
    "MELCOR, SPECTRA): по строке на имя, в порядке каталога, затем табуляция и коды имени\n"
    "через пробел в порядке файла. С --describe ещё два столбца: что это за переменная и\n"
    "единица СИ, в которой файл её хранит (\"нет описания\" для неизвестного имени).\n",
    kCatalogueOptions,
    1,
    "нужен один файл результатов расчёта",
    Catalogue,
};

const TCommand kExtractCommand = {
    "extract",
    "РАСЧЁТ",
    "временные зависимости переменных расчёта",
    "РАСЧЁТ [--request ФАЙЛ] [--var ИМЯ:КОД[:М[:С]]]... [--all]\n"
    "                         [--start T] [--shift T] [--end T] [-o ФАЙЛ_ДАННЫХ] [--csv]\n"
    "                         [--units si|british|engineering] [--expr ИМЯ=ВЫРАЖЕНИЕ]...\n"
    "                         [--absent zero|nan] [--follow [--idle СЕКУНДЫ]]",
    "Извлекает из файла результатов расчёта временные зависимости переменных запроса,\n"
    "--var и --all. Без файла запроса в данные идут все записи, если окно не задано\n"
    "--start и --end (записи строго между ними, время со сдвигом --shift).\n"
    "Строки данных пишутся так же, как их сохраняет программа (два пробела перед каждой\n"
    "ячейкой, CR LF, точка как десятичный разделитель); без -o или с -o - - в стандартный\n"
    "вывод. --csv пишет CSV (RFC 4180) со строкой заголовка (time и \"имя код\"\n"
    "переменных) и кратчайшей записью чисел одинарной точности.\n"
    "--units пересчитывает значения из СИ, в которых их хранит файл: british - psia, °F,\n"
    "lbm/s, ft/s, lbm/ft3, Btu/lbm, Btu/(s*ft2), Btu/s; engineering - bar, °C, t/h, kJ/kg,\n"
    "kW/m2, MW (прочие как в СИ). Переменная со своим множителем или слагаемым остаётся\n"
    "как есть. В заголовке CSV у каждой переменной - её единица: \"p 555010000 [bar]\".\n"
    "Где перечень переменных записи не содержит переменной запроса (после рестарта с\n"
    "другим перечнем), её значение - 0 (во всех выводах одинаково, без множителя,\n"
    "слагаемого и единиц); --absent nan пишет там NaN.\n"
    "--expr ИМЯ=ВЫРАЖЕНИЕ добавляет после переменных столбец, вычисленный по ним (в их\n"
    "единицах): имена столбцов (\"tempf 555010000\"), time, имена прежних --expr,\n"
    "+ - * / ^, сравнения, a ? b : c, sin, cos, exp, ln, log10, sqrt, abs, min, max, sum,\n"
    "avg и функции всей истории: ddt(x) - производная по времени, smooth(x, N) - среднее\n"
    "N записей вокруг, integral(x) - интеграл от первой записи; sum, max, min, avg от\n"
    "образца (\"sum(mflowj 100*)\", \"max(httemp *)\") - по всем столбцам с подходящим\n"
    "кодом. После рестарта (шаг времени назад) ddt и smooth не смешивают записи до и\n"
    "после него. Ошибка в выражении называет позицию; тогда ничего не пишется.\n"
    "--follow следит за файлом идущего расчёта: строки пишутся по мере появления целых\n"
    "записей (каждая сразу, файл -o пишется прямо, без временного файла); конец - когда\n"
    "файл не растёт --idle секунд (по умолчанию 10), по Ctrl+C или когда файл стал\n"
    "короче или заменён.\n"
    "-o ФАЙЛ.h5 (или .hdf5) пишет HDF5: /time и по набору данных на переменную\n"
    "/ИМЯ/КОД (/p/555010000) - float32, как в файле, или float64, где множитель,\n"
    "слагаемое или --units пересчитывают значения; у каждого набора атрибуты description,\n"
    "unit, multiplier, addend, у файла - source, start, end, shift, units. Файл пишется\n"
    "рядом и переименовывается, когда записан весь.\n",
    kExtractOptions,
    1,
    "нужен один файл результатов расчёта",
    Extract,
};

}  // namespace telk::cli
