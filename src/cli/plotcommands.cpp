/*
 * Implements the catalogue and extract subcommands of telk-cli over a plot file. Each command
 * first lets TOptions parse its arguments, then requires exactly one positional path; usage errors
 * return 2, and inside the try block any std::exception becomes a message on err and exit code 1.
 * Catalogue reads the last variable list and prints each name with its codes. Extract builds a
 * request from the options and picks a row formatter (CSV or data-file text). It then either
 * follows a growing file, writing each row straight to a FILE stream, or runs a TRowPipeline whose
 * second thread formats and writes rows while this one reads.
 */
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "cli/commands.h"
#include "cli/followextract.h"
#include "cli/options.h"
#include "cli/requestoptions.h"
#include "cli/rowpipeline.h"
#include "plotfile/catalogue.h"
#include "plotfile/datafile.h"
#include "plotfile/extraction.h"
#include "request/requestfile.h"
#include "shell/csv.h"
#include "shell/error.h"
#include "shell/numbertext.h"

namespace telk::cli {
namespace {

// Passed to TOptions::Parse as the command's help text.
constexpr const char* kCatalogueHelp =
    "Использование: telk-cli catalogue RSTPLT\n"
    "\n"
    "Печатает перечень переменных последнего блока переменных файла RSTPLT:\n"
    "по строке на имя, в порядке каталога, затем табуляция и коды имени через пробел\n"
    "в порядке файла.\n";

constexpr const char* kExtractHelp =
    "Использование: telk-cli extract RSTPLT [--request ФАЙЛ] [--var ИМЯ:КОД[:М[:С]]]... [--all]\n"
    "                         [--start T] [--shift T] [--end T] [-o ФАЙЛ_ДАННЫХ] [--csv]\n"
    "                         [--follow [--idle СЕКУНДЫ]]\n"
    "\n"
    "Извлекает из RSTPLT временные зависимости переменных:\n"
    "  --request  переменные и временное окно файла запроса (Instrip);\n"
    "  --var      ещё одна переменная: имя, код, множитель М и слагаемое С (значение\n"
    "             делится на М, затем к нему прибавляется С; по умолчанию 1 и 0);\n"
    "  --all      все переменные последнего перечня файла, в порядке каталога (кроме time).\n"
    "Без файла запроса в данные идут все записи, если окно не задано --start и --end\n"
    "(записи строго между ними, время со сдвигом --shift).\n"
    "Строки данных пишутся так же, как их сохраняет программа (два пробела перед каждой\n"
    "ячейкой, CR LF, точка как десятичный разделитель); без -o или с -o - - в стандартный\n"
    "вывод. --csv пишет CSV (RFC 4180) со строкой заголовка (time и \"имя код\"\n"
    "переменных) и кратчайшей записью чисел одинарной точности.\n"
    "--follow следит за файлом идущего расчёта: строки пишутся по мере появления целых\n"
    "записей (каждая сразу, файл -o пишется прямо, без временного файла); конец - когда\n"
    "файл не растёт --idle секунд (по умолчанию 10), по Ctrl+C или когда файл стал\n"
    "короче или заменён.\n";

}  // namespace

int RunCatalogueCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
  TOptions options;
  // A present code means Parse has already answered the arguments itself, and the command returns
  // that code unchanged.
  if (const auto code = options.Parse("catalogue", args, {}, kCatalogueHelp, out, err))
    return *code;
  // Zero or several paths are rejected with 2 before any file is opened.
  if (options.Positional().size() != 1) {
    err << "telk-cli catalogue: нужен один файл RSTPLT (см. telk-cli catalogue --help)\n";
    return 2;
  }
  const std::string& path = options.Positional().front();
  try {
    TPlotFile file;
    OpenOrThrow(file, path);
    // The catalogue chunk size is set before ReadCatalogue reads; extract uses kRecordsChunk
    // instead.
    file.SetChunkSize(TPlotFile::kCatalogueChunk);
    const auto catalogue = ReadCatalogue(file);
    // Problems are reported before the null check, so the file's own diagnostics reach err even
    // when no variable list is found.
    ReportProblems(file, err);
    // An empty optional means the file held no variable list; the catch below turns this into exit
    // code 1.
    if (!catalogue) throw Error(NoVariableList(path));
    for (const TRstpltData& entry : *catalogue) {
      out << entry.Name << '\t';
      // Codes are joined by single spaces with none before the first, so codes A and B give
      // "name<TAB>A B".
      for (size_t i = 0; i < entry.Codes.size(); ++i) out << (i ? " " : "") << entry.Codes[i];
      out << '\n';
    }
    out.flush();
    // Returns 1 if the stream failed at any point, for example on a closed pipe, even though every
    // line was formatted.
    return out ? 0 : 1;
  } catch (const std::exception& error) {
    err << "telk-cli catalogue: " << error.what() << '\n';
    return 1;
  }
}

int RunExtractCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
  TOptions options;
  if (const auto code = options.Parse("extract", args,
                                      {{"request", "ФАЙЛ"},
                                       {"var", "ИМЯ:КОД"},
                                       {"all"},
                                       {"start", "T"},
                                       {"shift", "T"},
                                       {"end", "T"},
                                       {"o,output", "ФАЙЛ"},
                                       {"csv"},
                                       {"follow"},
                                       {"idle", "СЕКУНДЫ"}},
                                      kExtractHelp, out, err)) {
    return *code;
  }
  if (options.Positional().size() != 1) {
    err << "telk-cli extract: нужен один файл RSTPLT (см. telk-cli extract --help)\n";
    return 2;
  }
  const std::string& plotPath = options.Positional().front();
  const auto requestPath = options.Value("request");
  // At least one source of variables is required; a time window from --start, --shift or --end
  // alone selects nothing.
  if (!requestPath && !options.Has("var") && !options.Has("all")) {
    err << "telk-cli extract: нужен --request, --var или --all (см. telk-cli extract --help)\n";
    return 2;
  }
  const bool csv = options.Has("csv");
  try {
    TPlotFile file;
    OpenOrThrow(file, plotPath);
    // The request gets the open file, so the file is opened first.
    TRequest request = RequestFromOptions(options, &file);

    file.SetChunkSize(TPlotFile::kRecordsChunk);
    std::string header;
    // The header exists only for CSV: "time", then each item's display text as an escaped CSV
    // field; in data-file mode it stays empty.
    if (csv) {
      header += "time";
      for (const TQuerydata& item : request.RequestItems) {
        header += ',';
        AppendCsvField(header, item.DisplayText);
      }
      header += '\n';
    }
    TRowPipeline::Formatter format;
    if (csv) {
      // Room is the worst-case byte count of one row: the time plus count values, each at most
      // kShortestReal32Room characters plus a separator, plus one more byte. For two values this
      // is 3 * (kShortestReal32Room + 1) + 1.
      format.Room = [](size_t count) { return (count + 1) * (kShortestReal32Room + 1) + 1; };
      // Write must stay within Room and returns the end of what it wrote, so the caller can
      // advance its buffer.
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
      format.Write = [](char* out, float time, const float* values, size_t count) {
        // Uses '.' as the decimal separator and ends the line with CR LF, as the help text
        // describes.
        out = WriteDataFileLine(out, time, std::span<const float>(values, count), '.');
        *out++ = '\r';
        *out++ = '\n';
        return out;
      };
    }
    std::optional<TOutput> output;
    TExtractionResult result;
    if (options.Has("follow")) {
      // Default: stop after 10 seconds without growth.
      double idle = 10;
      if (const auto text = options.Value("idle")) {
        const auto value = ParseReal(*text, '.');
        // The negated comparison also rejects NaN, as well as zero and negative values.
        if (!value || !(*value > 0)) {
          throw Error("Значение --idle \"" + *text + "\" не является положительным числом");
        }
        idle = *value;
      }
      // Rows are for whoever reads the file meanwhile: written straight into it.
      std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(nullptr, &std::fclose);
      // Without -o, or with -o -, rows go to stdout, which is never closed here.
      std::FILE* stream = stdout;
      if (const auto path = options.Value("output"); path && *path != "-") {
        opened.reset(std::fopen(path->c_str(), "wb"));
        if (!opened) throw Error("Не удалось создать файл " + *path);
        stream = opened.get();
      }
      // For data-file output the header is empty, and writing zero bytes matches its size of zero.
      if (std::fwrite(header.data(), 1, header.size(), stream) != header.size()) {
        throw Error("Не удалось записать строку заголовка");
      }
      result = FollowRows(file, request, format, stream, idle, err);
      // The pointer is released before fclose so the deleter does not close the same FILE again.
      if (opened && std::fclose(opened.release()) != 0) {
        throw Error("Не удалось записать файл " + *options.Value("output"));
      }
    } else {
      // Output is finished only at the end, after the missing-variable checks; an exception before
      // that point leaves Finish uncalled.
      output.emplace(options.Value("output"));
      output->Write(header);
      // Reading and writing overlap: this thread reads rows, a second one turns them into
      // text and writes it.
      TRowPipeline pipeline(format, [&](std::string_view text) { output->Write(text); });
      // The callback passes each record to the pipeline and returns pipeline.Add's result back to
      // ExtractData.
      result = ExtractData(file, request, [&](float time, const std::vector<float>& values) {
        return pipeline.Add(time, values);
      });
      // Must come after ExtractData returns, so every queued row is formatted and written before
      // any later Finish of the output.
      pipeline.Finish();
    }
    ReportProblems(file, err);
    // Checked after the read, so the file's problems have already been reported when this error is
    // raised.
    if (result.variableLists == 0) throw Error(NoVariableList(plotPath));
    for (size_t k = 0; k < request.RequestItems.size(); ++k) {
      // A variable absent from the file is only a warning; the exit code stays 0.
      if (!result.itemFound[k]) {
        err << "telk-cli extract: переменной " << request.RequestItems[k].DisplayText
            << " нет в файле " << plotPath << ": её столбец - нули\n";
      }
    }
    // In follow mode output is empty, because the stream was already closed above.
    if (output) output->Finish();
    return 0;
  } catch (const std::exception& error) {
    err << "telk-cli extract: " << error.what() << '\n';
    return 1;
  }
}

}  // namespace telk::cli
