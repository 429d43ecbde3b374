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

void OpenOrThrow(TPlotFile& file, const std::string& path) {
  if (!std::filesystem::exists(path)) throw Error("Файл " + path + " не найден");
  if (!file.Open(path)) throw Error("Файл " + path + " не открывается!");
}

void ReportProblems(const TPlotFile& file, std::ostream& err) {
  for (const std::string& problem : file.Problems()) err << "предупреждение: " << problem << '\n';
}

float TimeOption(const std::string& name, const std::string& text) {
  const auto value = ParseReal32(text, '.');
  if (!value) throw Error("Значение " + name + " \"" + text + "\" не является числом");
  return *value;
}

std::string NoVariableList(const std::string& path) {
  return "в файле " + path + " нет перечня переменных RELAP5 (это не файл RSTPLT?)";
}

// --var NAME:CODE[:MULTIPLIER[:ADDEND]]
TQuerydata VariableOption(const std::string& spec) {
  std::vector<std::string> parts;
  for (size_t from = 0;;) {
    const size_t colon = spec.find(':', from);
    parts.push_back(spec.substr(from, colon - from));
    if (colon == std::string::npos) break;
    from = colon + 1;
  }
  if (parts.size() < 2 || parts.size() > 4 || parts[0].empty() || parts[1].empty()) {
    throw Error("--var \"" + spec + "\": нужно ИМЯ:КОД[:МНОЖИТЕЛЬ[:СЛАГАЕМОЕ]]");
  }
  const float multiplier = parts.size() > 2 ? TimeOption("--var " + spec, parts[2]) : 1.0f;
  const float addend = parts.size() > 3 ? TimeOption("--var " + spec, parts[3]) : 0.0f;
  return MakeQueryItem(parts[0], parts[1], multiplier, addend);
}

}  // namespace

int RunCatalogueCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
  TOptions options;
  if (const auto code = options.Parse("catalogue", args, {}, kCatalogueHelp, out, err))
    return *code;
  if (options.Positional().size() != 1) {
    err << "telk-cli catalogue: нужен один файл RSTPLT (см. telk-cli catalogue --help)\n";
    return 2;
  }
  const std::string& path = options.Positional().front();
  try {
    TPlotFile file;
    OpenOrThrow(file, path);
    file.SetChunkSize(512);
    const auto catalogue = ReadCatalogue(file);
    ReportProblems(file, err);
    if (!catalogue) throw Error(NoVariableList(path));
    for (const TRstpltData& entry : *catalogue) {
      out << entry.Name << '\t';
      for (size_t i = 0; i < entry.Codes.size(); ++i) out << (i ? " " : "") << entry.Codes[i];
      out << '\n';
    }
    out.flush();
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
  if (!requestPath && !options.Has("var") && !options.Has("all")) {
    err << "telk-cli extract: нужен --request, --var или --all (см. telk-cli extract --help)\n";
    return 2;
  }
  const bool csv = options.Has("csv");
  try {
    TRequest request;
    if (requestPath) {
      if (!std::filesystem::exists(*requestPath))
        throw Error("Файл " + *requestPath + " не найден");
      // Request files carry the separator of the system that wrote them: both read.
      if (!ReadRequestFile(ReadTextFile(*requestPath), ',', request)) {
        throw Error("В файле запроса " + *requestPath + " нет строки заголовка (\"=\")");
      }
    } else {
      // Without a request file every record is a row, unless a window is given here.
      request.StartTime = -INFINITY;
      request.EndTime = INFINITY;
    }
    for (const std::string& spec : options.Values("var")) {
      request.RequestItems.push_back(VariableOption(spec));
    }
    TPlotFile file;
    OpenOrThrow(file, plotPath);
    if (options.Has("all")) {
      file.SetChunkSize(512);
      const auto catalogue = ReadCatalogue(file);
      if (!catalogue) throw Error(NoVariableList(plotPath));
      for (const TRstpltData& entry : *catalogue) {
        for (const int32_t code : entry.Codes) {
          if (entry.Name == "time" && code == 0) continue;  // the time is the first column
          request.RequestItems.push_back(MakeQueryItem(entry.Name, std::to_string(code), 1, 0));
        }
      }
    }
    if (const auto start = options.Value("start"))
      request.StartTime = TimeOption("--start", *start);
    if (const auto shift = options.Value("shift"))
      request.ShiftTime = TimeOption("--shift", *shift);
    if (const auto end = options.Value("end")) request.EndTime = TimeOption("--end", *end);

    file.SetChunkSize(1 << 20);
    std::string header;
    if (csv) {
      header += "time";
      for (const TQuerydata& item : request.RequestItems) {
        header += ',';
        AppendCsvField(header, item.DisplayText);
      }
      header += '\n';
    }
    const TRowPipeline::Formatter format = [csv](std::string& text, float time, const float* values,
                                                 size_t count) {
      if (csv) {
        AppendShortestReal32(text, time);
        for (size_t k = 0; k < count; ++k) {
          text += ',';
          AppendShortestReal32(text, values[k]);
        }
        text += '\n';
      } else {
        AppendDataFileLine(text, time, std::span<const float>(values, count), '.');
        text += "\r\n";
      }
    };
    std::optional<TOutput> output;
    TExtractionResult result;
    if (options.Has("follow")) {
      double idle = 10;
      if (const auto text = options.Value("idle")) {
        const auto value = ParseReal(*text, '.');
        if (!value || !(*value > 0)) {
          throw Error("Значение --idle \"" + *text + "\" не является положительным числом");
        }
        idle = *value;
      }
      // Rows are for whoever reads the file meanwhile: written straight into it.
      std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(nullptr, &std::fclose);
      std::FILE* stream = stdout;
      if (const auto path = options.Value("output"); path && *path != "-") {
        opened.reset(std::fopen(path->c_str(), "wb"));
        if (!opened) throw Error("Не удалось создать файл " + *path);
        stream = opened.get();
      }
      if (std::fwrite(header.data(), 1, header.size(), stream) != header.size()) {
        throw Error("Не удалось записать строку заголовка");
      }
      result = FollowRows(file, request, format, stream, idle, err);
      if (opened && std::fclose(opened.release()) != 0) {
        throw Error("Не удалось записать файл " + *options.Value("output"));
      }
    } else {
      output.emplace(options.Value("output"));
      std::string& buffer = output->Buffer();
      buffer += header;
      // Reading and writing overlap: this thread reads rows, a second one turns them into
      // text and writes it.
      TRowPipeline pipeline(format, [&](const std::string& text) {
        buffer += text;
        output->FlushIfFull();
      });
      result = ExtractData(file, request, [&](float time, const std::vector<float>& values) {
        return pipeline.Add(time, values);
      });
      pipeline.Finish();
    }
    ReportProblems(file, err);
    if (result.variableLists == 0) throw Error(NoVariableList(plotPath));
    for (size_t k = 0; k < request.RequestItems.size(); ++k) {
      if (!result.itemFound[k]) {
        err << "telk-cli extract: переменной " << request.RequestItems[k].DisplayText
            << " нет в файле " << plotPath << ": её столбец - нули\n";
      }
    }
    if (output) output->Finish();
    return 0;
  } catch (const std::exception& error) {
    err << "telk-cli extract: " << error.what() << '\n';
    return 1;
  }
}

}  // namespace telk::cli
