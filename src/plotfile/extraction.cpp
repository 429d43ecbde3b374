#include "plotfile/extraction.h"

#include <string>

#include "shell/numbertext.h"

namespace telk {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool ExtractData(TPlotFile& file, TRequest& request, const TRowHandler& onRow,
                 const std::function<bool(int64_t, int64_t)>& onProgress) {
  std::vector<TQuerydata>& items = request.RequestItems;
  for (TQuerydata& item : items) item.ValuePosition = 0;
  // Whether each item is in the current list: position 0 (the time) is a real position.
  std::vector<bool> found(items.size(), false);
  std::vector<float> values(items.size());

  TScanHandlers handlers;
  handlers.OnVariableList = [&](const TVariableList& list) {
    for (size_t k = 0; k < items.size(); ++k) {
      items[k].ValuePosition = 0;
      found[k] = false;
    }
    size_t matches = 0;
    for (int32_t j = 0; j < list.Count() && matches < items.size(); ++j) {
      const std::string name = list.Name(j);
      std::string code;
      for (size_t k = 0; k < items.size(); ++k) {
        if (!EqualsIgnoringCase(name, items[k].Name)) continue;
        if (code.empty()) code = std::to_string(list.Code(j));
        if (!EqualsIgnoringCase(code, items[k].CodeText)) continue;
        items[k].ValuePosition = 4 * j;
        found[k] = true;
        ++matches;
      }
    }
    return true;
  };
  handlers.OnPlotRecord = [&](const TPlotRecord& record) {
    // Each step computed from the single-precision inputs and rounded once.
    const float time = static_cast<float>(static_cast<double>(record.Time()) + request.ShiftTime);
    if (!(time > request.StartTime && time < request.EndTime)) return true;
    for (size_t k = 0; k < items.size(); ++k) {
      values[k] =
          found[k] ? static_cast<float>(static_cast<double>(record.Value(items[k].ValuePosition)) /
                                            items[k].Multiplier +
                                        items[k].Addend)
                   : 0.0f;
    }
    return onRow(time, values);
  };
  handlers.OnProgress = onProgress;
  return file.Scan(handlers);
}

TTableRows DataTableHeader(const TRequest& request) {
  TTableRows header = {{"time"}, {"0"}};
  for (const TQuerydata& item : request.RequestItems) {
    header[0].push_back(item.Name);
    header[1].push_back(item.CodeText);
  }
  return header;
}

std::vector<std::string> DataTableRow(float time, const std::vector<float>& values, char sep) {
  std::vector<std::string> row;
  row.reserve(values.size() + 1);
  row.push_back(FormatReal(time, sep));
  for (float v : values) row.push_back(FormatReal(v, sep));
  return row;
}

}  // namespace telk
