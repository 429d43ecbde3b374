/*
 * Copies the request's items from a result file into an HDF5 file through THdf5Writer. VariablesOf
 * gives each item a description and unit. The values are read unscaled, gathered row by row in a
 * small tile, and handed to the writer 64 rows at a time. The writer is committed only after
 * accept has seen the reading's result.
 */
#include "hdf5/hdf5extract.h"

#include <algorithm>

#include "hdf5/hdf5file.h"
#include "units/unitsystem.h"
#include "units/variabletable.h"

namespace telk {
namespace {

// Each item's description and unit: the file's own where it describes its variables, else
// the program's table.
std::vector<THdf5Variable> VariablesOf(TResultFile& file, const TRequest& request,
                                       const std::vector<std::string>& units) {
  const TFileVariables said(file, request.RequestItems);
  std::vector<THdf5Variable> variables;
  for (size_t k = 0; k < request.RequestItems.size(); ++k) {
    const TQuerydata& item = request.RequestItems[k];
    const TFileVariable* own = said.Find(item.Name);
    std::string unit;
    // An explicit unit comes first; an item beyond the given units gets its SI display unit,
    // unless it is scaled, in which case the unit stays empty.
    if (k < units.size()) {
      unit = units[k];
    } else if (!IsScaled(item)) {
      unit = ItemDisplayUnit(item, TUnitSystem::Si, &said).unit;
    }
    // The file's own description is preferred over the program's table.
    variables.push_back(
        {item, own ? own->description : std::string(DescribeVariable(item.Name)), unit});
  }
  return variables;
}

}  // namespace

TExtractionResult ExtractToHdf5(TResultFile& file, const TRequest& request,
                                const std::vector<std::string>& units,
                                const std::string& unitSystem, const std::filesystem::path& path,
                                const std::function<void(const TExtractionResult&)>& accept,
                                const TProgress& onProgress) {
  THdf5Writer writer(path,
                     {file.Path().string(), request.StartTime, request.EndTime, request.ShiftTime,
                      unitSystem, request.Absent},
                     VariablesOf(file, request, units));
  // The values are read as stored; the writer scales them in double precision.
  const TRequest stored = StoredRequest(request);
  // Rows gather in a tile that the writer turns into columns; its thread writes them.
  const size_t width = stored.RequestItems.size() + 1;
  constexpr size_t kTileRows = 64;
  std::vector<float> tile(kTileRows * width);
  size_t rows = 0;
  // Writes the time and returns room for the row's values; a full tile is flushed only when a
  // further row arrives, so the last partial tile waits for the append after the scan.
  const auto nextRow = [&](float time) -> float* {
    if (rows == kTileRows) {
      writer.AppendRows(tile.data(), rows, width);
      rows = 0;
    }
    float* row = tile.data() + rows++ * width;
    row[0] = time;
    return row + 1;
  };
  const std::unique_ptr<TResultReading> reading = file.Read(stored);
  if (onProgress) {
    // With a progress callback, each row's values are copied from Scan's vector; without one,
    // nextRow is handed to ScanInto directly.
    reading->Scan(
        [&](float time, const std::vector<float>& values) {
          std::copy(values.begin(), values.end(), nextRow(time));
          return true;
        },
        onProgress);
  } else {
    reading->ScanInto(nextRow);
  }
  // Flushes the rows left in the tile, which may be none.
  writer.AppendRows(tile.data(), rows, width);
  // Runs before Commit, so a throw here leaves the writer uncommitted and its destructor removes
  // the temporary file.
  if (accept) accept(reading->Result());
  writer.Commit();
  return reading->Result();
}

}  // namespace telk
