#include "merit/filefigures.h"

#include <memory>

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
  TColumnStats columns(reading.RequestItems.size(), crossValues, steadySeconds, seen);
  const std::unique_ptr<TResultReading> extraction = file.Read(reading);
  extraction->ShowLists([&](const TListView& list) { read.lastCatalogue = BuildCatalogue(list); });
  extraction->ScanInto([&](float time) { return columns.Row(time); });
  read.result = extraction->Result();
  std::vector<std::optional<THistoryFigures>> figures = columns.Finish();
  read.figures.resize(figures.size());
  read.found.resize(figures.size());
  for (size_t j = 0; j < read.order.size(); ++j) {
    read.figures[read.order[j]] = std::move(figures[j]);
    read.found[read.order[j]] = read.result.itemFound[j];
  }
  return read;
}

}  // namespace telk
