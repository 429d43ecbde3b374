#include "plotfile/extraction.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "shell/numbertext.h"

namespace telk {
namespace {

// Names and codes compare ignoring the case of their letters.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

TExtractionResult ExtractData(TPlotFile& file, TRequest& request, const TRowHandler& onRow,
                              const std::function<bool(int64_t, int64_t)>& onProgress) {
  TExtractionResult result;
  result.itemFound.assign(request.RequestItems.size(), false);
  std::vector<TQuerydata>& items = request.RequestItems;
  for (TQuerydata& item : items) item.ValuePosition = 0;
  // Whether each item is in the current list: position 0 (the time) is a real position.
  std::vector<bool> found(items.size(), false);
  std::vector<float> values(items.size());
  // The items asking for each (name, code), so that a list is matched in one pass.
  std::unordered_map<std::string, std::vector<size_t>> itemsByVariable;
  for (size_t k = 0; k < items.size(); ++k) {
    itemsByVariable[Lower(items[k].Name) + ' ' + Lower(items[k].CodeText)].push_back(k);
  }

  // The bytes of a record that hold every value asked for: read at once when the record
  // has them all.
  int32_t valueBytes = 0;
  TScanHandlers handlers;
  handlers.OnVariableList = [&](const TVariableList& list) {
    ++result.variableLists;
    for (size_t k = 0; k < items.size(); ++k) {
      items[k].ValuePosition = 0;
      found[k] = false;
    }
    // Each item takes the first entry that names its variable; the walk ends when every
    // item has one. A variable listed twice is counted once.
    size_t matches = 0;
    for (int32_t j = 0; j < list.Count() && matches < items.size(); ++j) {
      const auto asked =
          itemsByVariable.find(Lower(list.Name(j)) + ' ' + std::to_string(list.Code(j)));
      if (asked == itemsByVariable.end()) continue;
      for (size_t k : asked->second) {
        if (found[k]) continue;
        items[k].ValuePosition = 4 * j;
        found[k] = true;
        result.itemFound[k] = true;
        ++matches;
      }
    }
    valueBytes = 0;
    for (size_t k = 0; k < items.size(); ++k) {
      if (found[k]) valueBytes = std::max(valueBytes, items[k].ValuePosition + 4);
    }
    return true;
  };
  handlers.OnPlotRecord = [&](const TPlotRecord& record) {
    // Each step computed from the single-precision inputs and rounded once.
    const float time = static_cast<float>(static_cast<double>(record.Time()) + request.ShiftTime);
    if (result.records++ == 0) result.firstTime = time;
    result.lastTime = time;
    if (!(time > request.StartTime && time < request.EndTime)) return true;
    const unsigned char* bytes = record.ValueBytes(valueBytes);
    for (size_t k = 0; k < items.size(); ++k) {
      if (!found[k]) {
        values[k] = 0.0f;
        continue;
      }
      float raw;
      if (bytes != nullptr) {
        std::memcpy(&raw, bytes + items[k].ValuePosition, sizeof raw);
      } else {
        raw = record.Value(items[k].ValuePosition);
      }
      values[k] =
          static_cast<float>(static_cast<double>(raw) / items[k].Multiplier + items[k].Addend);
    }
    return onRow(time, values);
  };
  handlers.OnProgress = onProgress;
  result.completed = file.Scan(handlers);
  return result;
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
