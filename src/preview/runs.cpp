#include "preview/runs.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "plotfile/datafile.h"
#include "plotfile/extraction.h"
#include "shell/csv.h"
#include "shell/error.h"
#include "shell/numbertext.h"
#include "shell/textfile.h"

namespace telk {

// "P  10" and "p 10" name the same variable.
std::string NormalisedTitle(const std::string& title) {
  std::istringstream words(title);
  std::string word, text;
  while (words >> word) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

namespace {

bool StartsBinary(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  return LooksBinary(head);
}

std::string Where(const std::filesystem::path& path, size_t line) {
  return "Строка " + std::to_string(line + 1) + " файла " + path.string();
}

void Finish(TRun& run) {
  for (TCurve& column : run.Columns) SortByTime(column);
}

TRun ReadPlotFileRun(const std::filesystem::path& path, const TRequest& asked,
                     const std::function<bool(int64_t, int64_t)>& onProgress) {
  TPlotFile file;
  if (!file.Open(path)) throw Error("Файл " + path.string() + " не открывается!");
  file.SetChunkSize(TPlotFile::kRecordsChunk);
  TRequest request = asked;
  TRun run;
  run.Columns.resize(request.RequestItems.size());
  const TExtractionResult result = ExtractData(
      file, request,
      [&](float time, const std::vector<float>& values) {
        for (size_t k = 0; k < values.size(); ++k) AddPoint(run.Columns[k], time, values[k]);
        return true;
      },
      onProgress);
  if (result.completed && result.variableLists == 0) {
    throw Error("В файле " + path.string() +
                " нет перечня переменных RELAP5 (это не файл RSTPLT?).");
  }
  for (size_t k = 0; k < request.RequestItems.size(); ++k) {
    run.Titles.push_back(request.RequestItems[k].DisplayText);
    if (!result.itemFound[k]) run.Missing.push_back(request.RequestItems[k].DisplayText);
  }
  return run;
}

TRun ReadDataFileRun(const std::filesystem::path& path, const TextLines& lines,
                     const TRequest& request) {
  TRun run;
  run.Kind = TRun::TKind::DataFile;
  for (size_t n = 0; n < lines.size(); ++n) {
    std::vector<double> numbers;
    for (const std::string& field : DataFileCells(lines[n])) {
      const auto number = ParseRealAnySeparator(field);
      if (!number) throw Error(Where(path, n) + ": \"" + field + "\" не является числом.");
      numbers.push_back(*number);
    }
    if (numbers.empty()) continue;
    if (numbers.size() - 1 > run.Columns.size()) run.Columns.resize(numbers.size() - 1);
    for (size_t k = 1; k < numbers.size(); ++k)
      AddPoint(run.Columns[k - 1], numbers[0], numbers[k]);
  }
  for (size_t k = 0; k < run.Columns.size(); ++k) {
    run.Titles.push_back(k < request.RequestItems.size() ? request.RequestItems[k].DisplayText
                                                         : "столбец " + std::to_string(k + 2));
  }
  return run;
}

TRun ReadCsvRun(const std::filesystem::path& path, const TextLines& lines, size_t header) {
  const std::string& first = lines[header];
  const char delimiter =
      first.find(',') == std::string::npos && first.find(';') != std::string::npos ? ';' : ',';
  TRun run;
  run.Kind = TRun::TKind::Csv;
  const std::vector<std::string> titles = SplitCsvLine(first, delimiter);
  run.Titles.assign(titles.begin() + 1, titles.end());
  run.Columns.resize(run.Titles.size());
  for (size_t n = header + 1; n < lines.size(); ++n) {
    if (lines[n].find_first_not_of(" \t") == std::string::npos) continue;
    const std::vector<std::string> fields = SplitCsvLine(lines[n], delimiter);
    const auto time = ParseRealAnySeparator(fields[0]);
    if (!time) throw Error(Where(path, n) + ": время \"" + fields[0] + "\" не является числом.");
    for (size_t k = 1; k < fields.size() && k <= run.Columns.size(); ++k) {
      if (fields[k].find_first_not_of(" \t") == std::string::npos) continue;  // no measurement
      const auto value = ParseRealAnySeparator(fields[k]);
      if (!value) throw Error(Where(path, n) + ": \"" + fields[k] + "\" не является числом.");
      AddPoint(run.Columns[k - 1], *time, *value);
    }
  }
  return run;
}

}  // namespace

TRun ReadRun(const std::filesystem::path& path, const TRequest& request,
             const std::function<bool(int64_t, int64_t)>& onProgress) {
  TRun run = ReadRunAsWritten(path, request, onProgress);
  Finish(run);
  return run;
}

TRun ReadRunAsWritten(const std::filesystem::path& path, const TRequest& request,
                      const std::function<bool(int64_t, int64_t)>& onProgress) {
  if (!std::filesystem::is_regular_file(path)) {
    throw Error("Файл " + path.string() + " не найден.");
  }
  TRun run;
  if (StartsBinary(path)) {
    run = ReadPlotFileRun(path, request, onProgress);
  } else {
    const TextLines lines = ReadTextFile(path);
    size_t first = 0;
    while (first < lines.size() && lines[first].find_first_not_of(" \t") == std::string::npos) {
      ++first;
    }
    if (first == lines.size()) throw Error("Файл " + path.string() + " пуст.");
    // A data file starts with a number; a CSV with the names of its columns.
    const bool numbers = ParseRealAnySeparator(DataFileCells(lines[first]).front()).has_value();
    run = numbers ? ReadDataFileRun(path, lines, request) : ReadCsvRun(path, lines, first);
  }
  run.Path = path;
  run.Name = path.filename().string();
  return run;
}

std::optional<size_t> RunColumn(const TRun& run, const std::string& variable) {
  if (const auto chosen = run.Chosen.find(variable); chosen != run.Chosen.end()) {
    if (chosen->second < run.Columns.size()) return chosen->second;
  }
  const std::string wanted = NormalisedTitle(variable);
  for (size_t k = 0; k < run.Titles.size(); ++k) {
    if (NormalisedTitle(run.Titles[k]) == wanted) return k;
  }
  return std::nullopt;
}

}  // namespace telk
