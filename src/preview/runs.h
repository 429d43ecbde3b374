#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "preview/curve.h"
#include "request/request.h"

namespace telk {

// A run beside the program's data, drawn on the same chart: another calculation's
// restart-plot file, a data file the program wrote, or a CSV of measurements.
struct TRun {
  enum class TKind { PlotFile, DataFile, Csv };
  std::filesystem::path Path;
  std::string Name;  // the file's name, for the list and the legend
  TKind Kind = TKind::PlotFile;
  std::vector<std::string> Titles;  // per column: "name code", or the CSV header's text
  std::vector<TCurve> Columns;      // per column, against the run's time
  // The column the user chose for a variable no header names, by the variable's text.
  std::map<std::string, size_t> Chosen;
  // A restart-plot file's: the variables no variable list of it holds (their columns are
  // zeros).
  std::vector<std::string> Missing;
};

// Reads a run. A restart-plot file is read with the request (its items, its time window,
// its multipliers and addends), as a fill reads it; a data file's columns are the request's
// items in order. A CSV's first line names the columns, the time first; fields are
// separated by commas, or by semicolons with a decimal comma; an empty field is a missing
// point. Throws Error with a message for the user. A plot file's reading reports its
// progress and stops when onProgress returns false (what was read so far is returned).
TRun ReadRun(const std::filesystem::path& path, const TRequest& request,
             const std::function<bool(int64_t position, int64_t size)>& onProgress = {});

// The same with the points of each column in the order the file holds them (a restart's
// times going back as written), so that a channel worked out over the history sees it as
// the calculation wrote it.
TRun ReadRunAsWritten(const std::filesystem::path& path, const TRequest& request,
                      const std::function<bool(int64_t position, int64_t size)>& onProgress = {});

// A column's title as titles are compared: words one blank apart, in lower case.
std::string NormalisedTitle(const std::string& title);

// The run's column for the variable: the user's choice, or the column whose title is its
// name and code (blanks and letter case aside). None when nothing matches.
std::optional<size_t> RunColumn(const TRun& run, const std::string& variable);

}  // namespace telk
