/*
 * Reads each run's result file into a summary: its figures of merit per variable and its values
 * sampled on the common grid, or else the problem that left it out. ReadRunSummary streams the
 * file's rows through ReadFileFigures into a TGridSampler, then regroups the samples by variable.
 * ReadRunSummaries runs it over many paths on threads, each writing only its own slot, and then
 * fills the slots never reached. GridOfRecordTimes and ItemsOfFile prepare a reading from one
 * file: a grid of its record times, and the request cut down to what its catalogue lists.
 */
#include "ensemble/runreader.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

#include "merit/filefigures.h"
#include "reading/catalogue.h"
#include "reading/extraction.h"
#include "results/resultfiles.h"
#include "shell/error.h"
#include "shell/numbertext.h"
#include "shell/shareditems.h"

namespace telk {
namespace {

// Opens the file, of any kind the program reads; the problem that stops it being read, or
// empty.
std::string OpenProblem(std::unique_ptr<TResultFile>& file, const std::string& path) {
  std::error_code error;
  // The error_code overload turns a filesystem failure into "not found" instead of throwing.
  if (!std::filesystem::is_regular_file(path, error)) return "файл не найден";
  try {
    file = OpenResultFile(path);
  } catch (const Error& failure) {
    return failure.what();
  }
  return {};
}

std::string ScanProblem(const TResultFile& file, const TExtractionResult& result) {
  // A problem the file itself reports takes precedence over a missing variable list.
  if (!file.Problems().empty()) return file.Problems().front();
  if (result.variableLists == 0) return "нет перечня переменных RELAP5";
  return {};
}

// The sampler's rows (a point's values side by side, the columns in the order read) as the
// summary keeps them: each variable's points side by side, the variables in the request's
// order (column c is variable order[c]). In tiles, so that both sides are read and written a
// few cache lines at a time.
std::vector<float> ByVariable(const std::vector<float>& rows, size_t points,
                              const std::vector<size_t>& order) {
  const size_t columns = order.size();
  std::vector<float> byVariable(rows.size());
  constexpr size_t kTile = 16;
  for (size_t i0 = 0; i0 < points; i0 += kTile) {
    for (size_t c0 = 0; c0 < columns; c0 += kTile) {
      for (size_t i = i0; i < std::min(points, i0 + kTile); ++i) {
        for (size_t c = c0; c < std::min(columns, c0 + kTile); ++c) {
          // For example, with 2 points, columns a and b and order {1, 0}, the rows a0 b0 a1 b1
          // become b0 b1 a0 a1. Every slot is written only when order names each variable once.
          byVariable[order[c] * points + i] = rows[i * columns + c];
        }
      }
    }
  }
  return byVariable;
}

}  // namespace

TRunSummary ReadRunSummary(const std::string& path, const TEnsembleReading& reading) {
  TRunSummary summary;
  // The run's name, grid, variables and per-variable figure slots are set before anything can
  // fail. A skipped run thus still matches the others in RunsReadWhole and can be indexed by
  // variable.
  summary.run = path;
  summary.grid = reading.grid;
  TRequest request = reading.request;
  for (const TQuerydata& item : request.RequestItems) summary.variables.push_back(item.DisplayText);
  const size_t columns = request.RequestItems.size();
  summary.figures.assign(columns, std::nullopt);
  std::unique_ptr<TResultFile> file;
  summary.problem = OpenProblem(file, path);
  if (!summary.problem.empty()) return summary;
  try {
    // The grid's samples are taken on the figures' thread, from the same rows.
    TGridSampler sampler(summary.grid, columns);
    const TFileFigures read =
        ReadFileFigures(*file, request, reading.crossValues, reading.steadySeconds,
                        [&sampler](const float* rows, size_t count, size_t stride) {
                          // Each row holds its time first, then the columns' values; stride is the
                          // distance from one row to the next.
                          for (size_t r = 0; r < count; ++r)
                            sampler.Add(rows[r * stride], rows + r * stride + 1);
                        });
    const TExtractionResult& result = read.result;
    summary.problem = ScanProblem(*file, result);
    std::string missing;
    for (size_t k = 0; k < columns; ++k) {
      if (!read.found[k]) missing += (missing.empty() ? "" : ", ") + summary.variables[k];
    }
    // Missing variables are reported only when there is no earlier problem, so the first cause
    // found is the one kept.
    if (summary.problem.empty() && !missing.empty()) summary.problem = "нет переменных: " + missing;
    // A request with no variables samples nothing, so zero points counts as a problem only when
    // there are columns.
    if (summary.problem.empty() && sampler.Points() == 0 && columns > 0) {
      summary.problem = "нет записей в окне времени на сетке";
    }
    if (!summary.problem.empty()) return summary;
    summary.firstIndex = sampler.FirstIndex();
    summary.points = sampler.Points();
    summary.samples = ByVariable(sampler.TakeSamples(), summary.points, read.order);
    summary.figures = read.figures;
  } catch (const std::exception& error) {
    // This also catches the sampler's error for a grid step too small for its value limit.
    summary.problem = error.what();
  }
  // On any problem, samples and figures are dropped, so a skipped run adds nothing to the bands,
  // bounds or sensitivities.
  if (!summary.problem.empty()) {
    summary.samples.clear();
    summary.points = 0;
    summary.figures.assign(columns, std::nullopt);
  }
  return summary;
}

TEnsembleGrid GridOfRecordTimes(const std::string& path, const TRequest& request) {
  std::unique_ptr<TResultFile> file;
  std::string problem = OpenProblem(file, path);
  std::vector<double> times;
  if (problem.empty()) {
    TRequest timesOnly = request;
    // With the request emptied of items, the scan yields only the record times.
    timesOnly.RequestItems.clear();
    const std::unique_ptr<TResultReading> extraction = file->Read(timesOnly);
    extraction->Scan([&](float time, const std::vector<float>&) {
      times.push_back(time);
      return true;
    });
    problem = ScanProblem(*file, extraction->Result());
    if (problem.empty() && times.empty()) problem = "нет записей в окне времени";
  }
  if (!problem.empty()) throw Error("Сетка из файла " + path + ": " + problem);
  // GridOfTimes sorts the times, drops repeats and drops those that are not numbers.
  return GridOfTimes(std::move(times));
}

TRequest ItemsOfFile(const std::string& path, TRequest request) {
  std::unique_ptr<TResultFile> file;
  std::string problem = OpenProblem(file, path);
  std::optional<TCatalogue> catalogue;
  if (problem.empty()) {
    catalogue = file->FirstCatalogue();
    if (!catalogue) problem = "нет перечня переменных RELAP5";
  }
  if (!problem.empty()) throw Error("Файл " + path + ": " + problem);
  std::erase_if(request.RequestItems, [&](const TQuerydata& item) {
    // (a channel of one name is its entry of code 0)
    const auto code = item.CodeText.empty() ? std::optional<int32_t>(0) : ParseInt(item.CodeText);
    // An item is kept only when some catalogue entry has its name and lists its code.
    return std::none_of(catalogue->begin(), catalogue->end(), [&](const TRstpltData& entry) {
      return entry.Name == item.Name && code &&
             std::find(entry.Codes.begin(), entry.Codes.end(), *code) != entry.Codes.end();
    });
  });
  return request;
}

std::vector<TRunSummary> ReadRunSummaries(const std::vector<std::string>& paths,
                                          const TEnsembleReading& reading, unsigned threads,
                                          const TProgress& progress) {
  // The summaries are sized up front, so each task writes only its own slot k and no lock is
  // needed for them.
  std::vector<TRunSummary> summaries(paths.size());
  std::atomic<size_t> read = 0;
  std::mutex telling;
  // Every run begun is read before the summaries are handed on.
  DoSharedOut(paths.size(), threads, [&](size_t k, size_t) {
    summaries[k] = ReadRunSummary(paths[k], reading);
    const size_t done = ++read;
    if (!progress) return true;
    // The mutex makes the progress calls one at a time, while the atomic counter gives each call a
    // distinct count done.
    const std::lock_guard lock(telling);
    return progress(static_cast<int64_t>(done), static_cast<int64_t>(paths.size()));
  });
  for (size_t k = 0; k < paths.size(); ++k) {
    // A slot whose run is still empty was never read. It is filled like a skipped run, with the
    // reading's grid and variables, so RunsReadWhole accepts it and RunTable lists it.
    if (!summaries[k].run.empty()) continue;
    TRunSummary& skipped = summaries[k];
    skipped.run = paths[k];
    skipped.problem = "не прочитан";
    skipped.grid = reading.grid;
    for (const TQuerydata& item : reading.request.RequestItems) {
      skipped.variables.push_back(item.DisplayText);
    }
    skipped.figures.assign(skipped.variables.size(), std::nullopt);
  }
  return summaries;
}

}  // namespace telk
