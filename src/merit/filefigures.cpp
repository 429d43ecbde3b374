#include "merit/filefigures.h"

#include <memory>
#include <optional>
#include <utility>

#include "merit/rawrowfigures.h"

namespace telk {

namespace {

// A reading of the request's items in the file's order (`read.order`), its lists shown to
// `read`.
std::unique_ptr<TResultReading> ReadInFileOrder(TResultFile& file, const TRequest& request,
                                                TFileFigures& read) {
  read.order = file.ItemsInFileOrder(request);
  TRequest reading = request;
  for (size_t j = 0; j < read.order.size(); ++j) {
    reading.RequestItems[j] = request.RequestItems[read.order[j]];
  }
  std::unique_ptr<TResultReading> extraction = file.Read(reading);
  extraction->ShowLists([&](const TListView& list) { read.lastCatalogue = *BuildCatalogue(list); });
  return extraction;
}

// The figures read, in the order read, put back in the request's order; those of added items
// after them.
void PutInRequestOrder(std::vector<std::optional<THistoryFigures>> figures,
                       const TResultReading& extraction, TFileFigures& read) {
  read.result = extraction.Result();
  read.figures.resize(figures.size());
  read.found.resize(figures.size());
  for (size_t j = 0; j < figures.size(); ++j) {
    const size_t k = j < read.order.size() ? read.order[j] : j;
    read.figures[k] = std::move(figures[j]);
    read.found[k] = read.result.itemFound[j];
  }
}

}  // namespace

TFileFigures ReadFileFigures(TResultFile& file, const TRequest& request,
                             const std::vector<double>& crossValues, double steadySeconds,
                             const TColumnStats::TRowsSeen& seen) {
  TFileFigures read;
  const std::unique_ptr<TResultReading> extraction = ReadInFileOrder(file, request, read);
  const size_t count = request.RequestItems.size();
  std::vector<std::optional<THistoryFigures>> figures;
  // Rows kept for steadiness, or seen by the caller, are rows of their own: read as rows.
  if (steadySeconds == 0 && !seen && extraction->RawRows()) {
    figures = ReadRawRowFigures(*extraction, count, crossValues);
  } else {
    TColumnStats columns(count, crossValues, steadySeconds, seen);
    extraction->ScanInto([&](float time) { return columns.Row(time); });
    figures = columns.Finish();
  }
  PutInRequestOrder(std::move(figures), *extraction, read);
  return read;
}

std::optional<TFileFigures> ReadListedFigures(TResultFile& file, const TRequest& request,
                                              const std::vector<double>& crossValues) {
  TFileFigures read;
  const std::unique_ptr<TResultReading> extraction = ReadInFileOrder(file, request, read);
  if (!extraction->AddListedItems(file.Naming()) || !extraction->RawRows()) return std::nullopt;
  auto figures = ReadRawRowFigures(*extraction, request.RequestItems.size(), crossValues, {}, {},
                                   AbsentReadValue(request));
  read.added = extraction->ItemsAdded();
  PutInRequestOrder(std::move(figures), *extraction, read);
  return read;
}

}  // namespace telk
