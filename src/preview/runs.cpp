/*
 * Reads another result file into a TRun. ReadRunAsWritten opens it with OpenResultFile, reads text
 * tables through ReadTable and calculations through a TResultReading scan driven by the request.
 * ReadRun sorts each column by time afterwards, and RunColumn maps a variable's text to a column.
 */
#include "preview/runs.h"

#include <algorithm>
#include <cmath>

#include "results/resultfiles.h"
#include "shell/error.h"

namespace telk {

namespace {

// Without this, times that go back (a restart) would draw a zig-zag.
void Finish(TRun& run) {
  for (TCurve& column : run.Columns) SortByTime(column);
}

}  // namespace

TRun ReadRun(const std::filesystem::path& path, const TRequest& request,
             const TProgress& onProgress) {
  TRun run = ReadRunAsWritten(path, request, onProgress);
  Finish(run);
  return run;
}

namespace {

// A table in text gives all its columns, as exactly as it writes them: a CSV's by their
// titles, a data file's the request's items in order (and the columns past them by their
// place).
void ReadTable(TResultFile& file, const TRequest& request, TRun& run) {
  run.Titles = file.ColumnTitles();
  // Only the first min(titles, items) titles of a data file are replaced; columns past the request
  // keep the file's titles.
  if (run.Kind == TResultKind::DataFile) {
    for (size_t k = 0; k < run.Titles.size() && k < request.RequestItems.size(); ++k) {
      run.Titles[k] = request.RequestItems[k].DisplayText;
    }
  }
  run.Columns.resize(run.Titles.size());
  file.ScanTextRows([&](double time, const std::vector<double>& values) {
    for (size_t k = 0; k < values.size() && k < run.Columns.size(); ++k) {
      // NaN cells add no point, so a column can hold fewer points than the table has rows.
      if (!std::isnan(values[k])) AddPoint(run.Columns[k], time, values[k]);
    }
    return true;
  });
}

}  // namespace

TRun ReadRunAsWritten(const std::filesystem::path& path, const TRequest& request,
                      const TProgress& onProgress) {
  const std::unique_ptr<TResultFile> file = OpenResultFile(path);
  TRun run;
  run.Path = path;
  run.Name = path.filename().string();
  run.Kind = file->Kind();
  // Text tables return here, so their Missing list stays empty.
  if (!IsCalculation(file->Kind())) {
    ReadTable(*file, request, run);
    run.Problems = file->Problems();
    return run;
  }
  // Columns are sized to the request's items before the scan fills them by position.
  run.Columns.resize(request.RequestItems.size());
  const std::unique_ptr<TResultReading> reading = file->Read(request);
  reading->Scan(
      [&](float time, const std::vector<float>& values) {
        for (size_t k = 0; k < values.size(); ++k) AddPoint(run.Columns[k], time, values[k]);
        return true;
      },
      onProgress);
  const TExtractionResult& result = reading->Result();
  // Only a completed read that met no variable list throws; one stopped by onProgress returns what
  // it read.
  if (result.completed && result.variableLists == 0) throw Error(NoVariableListMessage(*file));
  run.Problems = file->Problems();
  for (size_t k = 0; k < request.RequestItems.size(); ++k) {
    run.Titles.push_back(request.RequestItems[k].DisplayText);
    if (!result.itemFound[k]) run.Missing.push_back(request.RequestItems[k].DisplayText);
  }
  return run;
}

std::optional<size_t> RunColumn(const TRun& run, const std::string& variable) {
  // A stored choice counts only while its index is inside the columns; otherwise titles are
  // matched.
  if (const auto chosen = run.Chosen.find(variable); chosen != run.Chosen.end()) {
    if (chosen->second < run.Columns.size()) return chosen->second;
  }
  const std::string wanted = NormalisedTitle(variable);
  for (size_t k = 0; k < run.Titles.size(); ++k) {
    // The first column whose title matches wins.
    if (NormalisedTitle(run.Titles[k]) == wanted) return k;
  }
  return std::nullopt;
}

}  // namespace telk
