#include "merit/filefigures.h"

#include <memory>

#include "merit/rawrowfigures.h"

namespace telk {

TFileFigures ReadFileFigures(TResultFile& file, const TRequest& request,
                             const std::vector<double>& crossValues, double steadySeconds,
                             const TColumnStats::TRowsSeen& seen) {
  TFileFigures read;
  read.order = file.ItemsInFileOrder(request);
  TRequest reading = request;
  for (size_t j = 0; j < read.order.size(); ++j) {
    reading.RequestItems[j] = request.RequestItems[read.order[j]];
  }
  const size_t count = reading.RequestItems.size();
  const std::unique_ptr<TResultReading> extraction = file.Read(reading);
  extraction->ShowLists([&](const TListView& list) { read.lastCatalogue = *BuildCatalogue(list); });
  std::vector<std::optional<THistoryFigures>> figures;
  // Rows kept for steadiness, or seen by the caller, are rows of their own: read as rows.
  if (steadySeconds == 0 && !seen && extraction->RawRows()) {
    figures = ReadRawRowFigures(*extraction, count, crossValues);
  } else {
    TColumnStats columns(count, crossValues, steadySeconds, seen);
    extraction->ScanInto([&](float time) { return columns.Row(time); });
    figures = columns.Finish();
  }
  read.result = extraction->Result();
  read.figures.resize(figures.size());
  read.found.resize(figures.size());
  for (size_t j = 0; j < read.order.size(); ++j) {
    read.figures[read.order[j]] = std::move(figures[j]);
    read.found[read.order[j]] = read.result.itemFound[j];
  }
  return read;
}

}  // namespace telk
