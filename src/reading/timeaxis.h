#pragma once

#include <optional>
#include <vector>

#include "reading/catalogue.h"
#include "reading/records.h"
#include "reading/resultfile.h"
#include "request/request.h"

namespace telk {

// What one reading of a file tells before any value is read: the time of each record inside
// a request's window (the axis a table of the request would have) and the catalogue of the
// last variable list the reading came to.
struct TTimeAxis {
  std::vector<float> times;
  // As TResultFile::Catalogue gives it; none when the reading came to no list (a table, whose
  // columns the file's Catalogue names) or was stopped.
  std::optional<TCatalogue> catalogue;
  TExtractionResult result;
};

// Reads the file once for the times of the request's window (its items are not read) and the
// last list's catalogue: a file whose lists are found only by walking its records (a
// restart-plot file) is walked once for both.
TTimeAxis ReadTimeAxis(TResultFile& file, const TRequest& request, const TProgress& progress = {});

}  // namespace telk
