#pragma once

#include <cstdint>
#include <functional>

#include "document/datatable.h"
#include "plotfile/extraction.h"

namespace telk {

// Fills the data table from the plot file for the request: the rows of names and codes,
// then one row per record inside the request's window. `onProgress` gets the position
// and the size of the file now and then and returns false to stop; the table is then
// whatever was read so far.
TExtractionResult FillDataTable(
    TPlotFile& file, TRequest& request, char decimalSeparator, TDataTable& table,
    const std::function<bool(int64_t position, int64_t size)>& onProgress = {});

}  // namespace telk
