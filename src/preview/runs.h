#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "preview/curve.h"
#include "reading/naming.h"
#include "reading/resultfile.h"
#include "request/request.h"

namespace telk {

// A run beside the program's data, drawn on the same chart: another calculation's
// restart-plot or strip file, a data file the program wrote, or a CSV of measurements.
struct TRun {
  std::filesystem::path Path;
  std::string Name;  // the file's name, for the list and the legend
  TResultKind Kind = TResultKind::PlotFile;
  std::vector<std::string> Titles;  // per column: "name code", or the CSV header's text
  std::vector<TCurve> Columns;      // per column, against the run's time
  // The column the user chose for a variable no header names, by the variable's text.
  std::map<std::string, size_t> Chosen;
  // A calculation's: the variables no variable list of it holds (their columns are zeros).
  std::vector<std::string> Missing;
  // What the file's format found wrong, in the program's words (a head's count that
  // disagrees with its list, a cut last record).
  std::vector<std::string> Problems;
};

// Reads a run, a result file of any kind (see OpenResultFile). A calculation is read with
// the request (its items, its time window, its multipliers and addends), as a fill reads
// it; a data file's columns are the request's items in order; a CSV's are those its first
// line names. Throws Error with a message for the user. The reading
// reports its progress and stops when onProgress returns false (what was read so far is
// returned).
TRun ReadRun(const std::filesystem::path& path, const TRequest& request,
             const TProgress& onProgress = {});

// The same with the points of each column in the order the file holds them (a restart's
// times going back as written), so that a channel worked out over the history sees it as
// the calculation wrote it.
TRun ReadRunAsWritten(const std::filesystem::path& path, const TRequest& request,
                      const TProgress& onProgress = {});

// The run's column for the variable: the user's choice, or the column whose title is its
// name and code (blanks and letter case aside). None when nothing matches.
std::optional<size_t> RunColumn(const TRun& run, const std::string& variable);

}  // namespace telk
