#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "merit/columnstats.h"
#include "reading/catalogue.h"
#include "reading/records.h"
#include "reading/resultfile.h"
#include "request/request.h"

namespace telk {

// The figures of a request's items from one pass over a result file.
struct TFileFigures {
  std::vector<std::optional<THistoryFigures>>
      figures;               // the request's order; none without a record
  std::vector<bool> found;   // the request's order: whether some variable list holds the item
  TExtractionResult result;  // what the pass saw (its itemFound in the order read)
  std::optional<TCatalogue> lastCatalogue;  // of the last variable list the pass came to
  // The item read k-th is the request's item order[k]: the order rows were seen in.
  std::vector<size_t> order;
  // The items the pass added after the request's (ReadListedFigures), their figures and
  // whether found after the request's own.
  std::vector<TQuerydata> added;
};

// Reads the figures of the request's items (in the request's units, with its coefficients
// and window) in one pass. The columns are read in the file's order, which is fastest (a
// column's figures do not depend on it), and put back in the request's; `seen`, when given,
// also sees every row, its values in the order read, on the figures' thread.
TFileFigures ReadFileFigures(TResultFile& file, const TRequest& request,
                             const std::vector<double>& crossValues, double steadySeconds,
                             const TColumnStats::TRowsSeen& seen = {});

// The same, in one pass, for the request's items and every variable any list of the file
// holds (those not asked added after them, in the order first listed, named as the file
// names them): each added variable's rows before a list holds it give the request's absent
// value, as they would had it been asked. None when the file has one list or its rows are
// not taken where they lie (scaled items): a pass of ReadFileFigures per list then.
std::optional<TFileFigures> ReadListedFigures(TResultFile& file, const TRequest& request,
                                              const std::vector<double>& crossValues);

}  // namespace telk
