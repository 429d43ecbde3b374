/*
 * Reads, with no items, a file's record times inside the request's window and the catalogue of its
 * last list.
 */
#include "reading/timeaxis.h"

#include <memory>

namespace telk {

TTimeAxis ReadTimeAxis(TResultFile& file, const TRequest& request, const TProgress& progress) {
  TRequest window = request;
  window.RequestItems.clear();
  TTimeAxis axis;
  const std::unique_ptr<TResultReading> reading = file.Read(window);
  // Each list that is shown replaces the catalogue, so the last one stays.
  reading->ShowLists([&](const TListView& list) { axis.catalogue = BuildCatalogue(list); });
  float noValues = 0;  // a row of no items: nothing is written to it
  reading->ScanInto(
      [&](float time) {
        axis.times.push_back(time);
        // Every row gets the same unused float, and returning it non-null keeps the scan going.
        return &noValues;
      },
      progress);
  axis.result = reading->Result();
  if (!axis.result.completed) axis.catalogue.reset();
  return axis;
}

}  // namespace telk
