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

// `count` values side by side from a record into `to`, four at a time, each as ReadRecord
// takes a value as it is.
void CopyValues(const unsigned char* from, size_t count, float* to) {
  using TFourFloats = float __attribute__((vector_size(16)));
  size_t k = 0;
  for (; k + 4 <= count; k += 4) {
    TFourFloats four;
    std::memcpy(&four, from + 4 * k, sizeof four);
    four += 0.0f;
    std::memcpy(to + k, &four, sizeof four);
  }
  for (; k < count; ++k) {
    float raw;
    std::memcpy(&raw, from + 4 * k, sizeof raw);
    to[k] = raw + 0.0f;
  }
}

}  // namespace

TExtraction::TExtraction(TRequest& request) : request_(request) {
  std::vector<TQuerydata>& items = request_.RequestItems;
  result_.itemFound.assign(items.size(), false);
  for (TQuerydata& item : items) item.ValuePosition = 0;
  found_.assign(items.size(), false);
  positions_.assign(items.size(), 0);
  values_.resize(items.size());
  for (size_t k = 0; k < items.size(); ++k) {
    plain_.push_back(items[k].Multiplier == 1 && items[k].Addend == 0);
    itemsByVariable_[Lower(items[k].Name) + ' ' + Lower(items[k].CodeText)].push_back(k);
  }
}

void TExtraction::MatchList(const TVariableList& list) {
  ++result_.variableLists;
  std::vector<TQuerydata>& items = request_.RequestItems;
  for (size_t k = 0; k < items.size(); ++k) {
    items[k].ValuePosition = 0;
    found_[k] = false;
  }
  // Each item takes the first entry that names its variable; the walk ends when every
  // item has one. A variable listed twice is counted once.
  size_t matches = 0;
  for (int32_t j = 0; j < list.Count() && matches < items.size(); ++j) {
    const auto asked =
        itemsByVariable_.find(Lower(list.Name(j)) + ' ' + std::to_string(list.Code(j)));
    if (asked == itemsByVariable_.end()) continue;
    for (size_t k : asked->second) {
      if (found_[k]) continue;
      items[k].ValuePosition = 4 * j;
      found_[k] = true;
      result_.itemFound[k] = true;
      ++matches;
    }
  }
  // The bytes of a record that hold every value asked for: read at once when the record
  // has them all.
  valueBytes_ = 0;
  plainAndFound_ = true;
  for (size_t k = 0; k < items.size(); ++k) {
    positions_[k] = items[k].ValuePosition;
    if (found_[k]) valueBytes_ = std::max(valueBytes_, items[k].ValuePosition + 4);
    plainAndFound_ = plainAndFound_ && found_[k] && plain_[k];
  }
  // Items whose values lie side by side in the record, in the items' order, as runs; worth
  // copying run by run when they are long on the whole (a request of the whole list, or of
  // a part of it in its order).
  runs_.clear();
  for (size_t k = 0; k < items.size() && plainAndFound_; ++k) {
    if (runs_.empty() || positions_[k] != runs_.back().position + 4 * runs_.back().count) {
      runs_.push_back({k, positions_[k], 0});
    }
    ++runs_.back().count;
  }
  if (runs_.size() * 4 > items.size()) runs_.clear();
}

bool TExtraction::ReadRecord(const TPlotRecord& record, const TRowHandler& onRow) {
  // Each step computed from the single-precision inputs and rounded once.
  const float time = static_cast<float>(static_cast<double>(record.Time()) + request_.ShiftTime);
  if (result_.records++ == 0) result_.firstTime = time;
  result_.lastTime = time;
  if (!(time > request_.StartTime && time < request_.EndTime)) return true;
  const std::vector<TQuerydata>& items = request_.RequestItems;
  const unsigned char* bytes = record.ValueBytes(valueBytes_);
  if (bytes != nullptr && plainAndFound_) {
    float* values = values_.data();
    if (!runs_.empty()) {
      for (const TValueRun& run : runs_)
        CopyValues(bytes + run.position, run.count, values + run.item);
      return onRow(time, values_);
    }
    // The usual case in one tight loop: every value is in the list and taken as it is.
    const int32_t* positions = positions_.data();
    for (size_t k = 0; k < items.size(); ++k) {
      float raw;
      std::memcpy(&raw, bytes + positions[k], sizeof raw);
      values[k] = raw + 0.0f;
    }
    return onRow(time, values_);
  }
  for (size_t k = 0; k < items.size(); ++k) {
    if (!found_[k]) {
      values_[k] = 0.0f;
      continue;
    }
    float raw;
    if (bytes != nullptr) {
      std::memcpy(&raw, bytes + positions_[k], sizeof raw);
    } else {
      raw = record.Value(positions_[k]);
    }
    // A multiplier of 1 and an addend of 0 give the value as it is (the sum keeps what the
    // division and the sum in double precision make of a negative zero: a positive one).
    values_[k] =
        plain_[k]
            ? raw + 0.0f
            : static_cast<float>(static_cast<double>(raw) / items[k].Multiplier + items[k].Addend);
  }
  return onRow(time, values_);
}

bool TExtraction::Scan(TPlotFile& file, const TRowHandler& onRow,
                       const std::function<bool(int64_t, int64_t)>& onProgress, int64_t from) {
  TScanHandlers handlers;
  handlers.OnVariableList = [&](const TVariableList& list) {
    MatchList(list);
    return true;
  };
  handlers.OnPlotRecord = [&](const TPlotRecord& record) { return ReadRecord(record, onRow); };
  handlers.OnProgress = onProgress;
  result_.completed = file.Scan(handlers, from);
  return result_.completed;
}

TExtractionResult ExtractData(TPlotFile& file, TRequest& request, const TRowHandler& onRow,
                              const std::function<bool(int64_t, int64_t)>& onProgress) {
  TExtraction extraction(request);
  extraction.Scan(file, onRow, onProgress);
  return extraction.Result();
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
