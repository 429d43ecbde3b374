#include "document/datafill.h"

namespace telk {

TExtractionResult FillDataTable(TPlotFile& file, TRequest& request, char sep, TDataTable& table,
                                const std::function<bool(int64_t, int64_t)>& onProgress) {
  table = TDataTable(DataTableHeader(request), sep);
  // Once some rows are in, the rest of the file tells how many more will come: the columns
  // get room for all of them at once instead of doubling (which can hold twice the data).
  bool reserved = false;
  return ExtractData(
      file, request,
      [&](float time, const std::vector<float>& values) {
        table.AppendRow(time, values);
        return true;
      },
      [&](int64_t at, int64_t of) {
        if (!reserved && at > 0 && table.DataRows() > 0) {
          reserved = true;
          const double rowsPerByte =
              static_cast<double>(table.DataRows()) / static_cast<double>(at);
          table.Reserve(static_cast<size_t>(rowsPerByte * static_cast<double>(of) * 1.02) + 16);
        }
        return !onProgress || onProgress(at, of);
      });
}

}  // namespace telk
