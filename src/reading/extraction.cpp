#include "reading/extraction.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "shell/bigendian.h"
#include "shell/lettercase.h"
#include "shell/numbertext.h"

namespace telk {
namespace {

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

// The key an item is matched by against a list's entries: its name in lower case and its
// code. An item named by its name alone (an XTV channel, "alpn-10A01") is the entry of that
// name whose code is 0, as such a format lists its channels.
std::string ItemKey(const TQuerydata& item) {
  return AsciiLower(item.Name) + ' ' + (item.CodeText.empty() ? "0" : AsciiLower(item.CodeText));
}
std::string EntryKey(const TListView& list, int32_t entry) {
  return AsciiLower(list.Name(entry)) + ' ' + std::to_string(list.Code(entry));
}

float BigEndianReal(const unsigned char* p) { return std::bit_cast<float>(BigEndian32(p)); }

// The same as CopyValues of big-endian values, each turned around: four at a time, by shifts
// every x86-64 has.
void CopyBigEndianValues(const unsigned char* from, size_t count, float* to) {
  using TFourWords = uint32_t __attribute__((vector_size(16)));
  using TFourFloats = float __attribute__((vector_size(16)));
  size_t k = 0;
  for (; k + 4 <= count; k += 4) {
    TFourWords w;
    std::memcpy(&w, from + 4 * k, sizeof w);
    w = (w << 24) | ((w << 8) & 0x00ff0000u) | ((w >> 8) & 0x0000ff00u) | (w >> 24);
    TFourFloats four = reinterpret_cast<TFourFloats>(w);
    four += 0.0f;
    std::memcpy(to + k, &four, sizeof four);
  }
  for (; k < count; ++k) to[k] = BigEndianReal(from + 4 * k) + 0.0f;
}

// A value after its item's multiplier and addend and then its unit, computed in double
// precision and rounded once. (A value taken as it is gets `raw + 0.0f`: the sum keeps what
// the division and the sum make of a negative zero, a positive one.)
float Scaled(float raw, const TQuerydata& item) {
  return static_cast<float>(ScaledValue(raw, item));
}

}  // namespace

TExtraction::TExtraction(TRequest request)
    : request_(std::move(request)), absent_(AbsentReadValue(request_)) {
  const std::vector<TQuerydata>& items = request_.RequestItems;
  result_.itemFound.assign(items.size(), false);
  result_.itemAbsent.assign(items.size(), false);
  found_.assign(items.size(), false);
  entries_.assign(items.size(), 0);
  values_.resize(items.size());
  for (size_t k = 0; k < items.size(); ++k) {
    plain_.push_back(!IsScaled(items[k]));
    itemsByVariable_[ItemKey(items[k])].push_back(k);
  }
}

void TExtraction::AddListedItems(TNaming naming) { listedItems_ = naming; }

void TExtraction::MatchList(const TListView& list) {
  ++result_.variableLists;
  std::vector<TQuerydata>& items = request_.RequestItems;
  for (int32_t j = 0; listedItems_ && j < list.Count(); ++j) {
    const std::string name = list.Name(j);
    const int32_t code = list.Code(j);
    if (name == "time" && code == 0) continue;  // the time is every row's first value
    std::vector<size_t>& asked = itemsByVariable_[EntryKey(list, j)];
    if (!asked.empty()) continue;
    asked.push_back(items.size());
    items.push_back(CatalogueItem(name, code, *listedItems_));
    result_.itemFound.push_back(false);
    result_.itemAbsent.push_back(result_.variableLists > 1);  // an earlier list lacked it
    found_.push_back(false);
    entries_.push_back(0);
    values_.push_back(absent_);
    plain_.push_back(true);
  }
  std::fill(found_.begin(), found_.end(), false);
  // Each item takes the first entry that names its variable; the walk ends when every
  // item has one. A variable listed twice is counted once.
  size_t matches = 0;
  for (int32_t j = 0; j < list.Count() && matches < items.size(); ++j) {
    const auto asked = itemsByVariable_.find(EntryKey(list, j));
    if (asked == itemsByVariable_.end()) continue;
    for (size_t k : asked->second) {
      if (found_[k]) continue;
      entries_[k] = j;
      found_[k] = true;
      result_.itemFound[k] = true;
      ++matches;
    }
  }
  // The entries of a record that hold every value asked for: read at once when the record
  // has them all. An item not in the list reads its absent value until the next list: its value is
  // set here, not per record.
  valueCount_ = 0;
  takenItems_.clear();
  takenEntries_.clear();
  scaledItems_.clear();
  missingItems_.clear();
  for (size_t k = 0; k < items.size(); ++k) {
    if (!found_[k]) {
      values_[k] = absent_;
      result_.itemAbsent[k] = true;
      missingItems_.push_back(static_cast<uint32_t>(k));
      continue;
    }
    valueCount_ = std::max(valueCount_, entries_[k] + 1);
    if (plain_[k]) {
      takenItems_.push_back(static_cast<uint32_t>(k));
      takenEntries_.push_back(entries_[k]);
    } else {
      scaledItems_.push_back(static_cast<uint32_t>(k));
    }
  }
  // Items whose values lie side by side in the record, in the items' order, as runs; worth
  // copying run by run when they are long on the whole (a request of the whole list, or of
  // a part of it in its order).
  runs_.clear();
  for (size_t j = 0; j < takenItems_.size(); ++j) {
    const size_t k = takenItems_[j];
    if (runs_.empty() || k != runs_.back().item + runs_.back().count ||
        entries_[k] != runs_.back().entry + runs_.back().count) {
      runs_.push_back({k, entries_[k], 0});
    }
    ++runs_.back().count;
  }
  if (runs_.size() * 4 > takenItems_.size()) runs_.clear();
}

float TExtraction::CountRecord(float recordTime) {
  // Each step computed from the single-precision inputs and rounded once.
  const float time = static_cast<float>(static_cast<double>(recordTime) + request_.ShiftTime);
  if (result_.records++ == 0) result_.firstTime = time;
  result_.lastTime = time;
  return time;
}

int32_t TExtraction::OneRunStart() const {
  const size_t count = request_.RequestItems.size();
  if (count == 0 || takenItems_.size() != count) return -1;
  for (size_t k = 0; k < count; ++k) {
    if (entries_[k] != entries_[0] + static_cast<int32_t>(k)) return -1;
  }
  return entries_[0];
}

bool TExtraction::AllTakenAsTheyAre() const {
  return std::all_of(plain_.begin(), plain_.end(), [](char plain) { return plain != 0; });
}

TRawLayout TExtraction::ColumnsInRecord() {
  const size_t count = request_.RequestItems.size();
  if (absentRows_.empty() || absentRows_.back().size() < count) {
    absentRows_.emplace_back(count, absent_);
  }
  const auto* absent = reinterpret_cast<const unsigned char*>(absentRows_.back().data());
  auto columns = std::make_shared<std::vector<TRawColumns>>();
  for (size_t k = 0; k < count; ++k) {
    const size_t at = found_[k] ? sizeof(float) * static_cast<size_t>(entries_[k]) : 0;
    const unsigned char* fixed = found_[k] ? nullptr : absent + sizeof(float) * k;
    if (!columns->empty()) {
      TRawColumns& run = columns->back();
      const bool follows = fixed != nullptr
                               ? run.fixed != nullptr
                               : run.fixed == nullptr && at == run.at + sizeof(float) * run.count;
      if (follows) {
        ++run.count;
        continue;
      }
    }
    columns->push_back({k, 1, at, fixed});
  }
  return columns;
}

bool TExtraction::ReadRecord(const TRecordView& record, const TRowHandler* onRow,
                             const TRowTarget* target) {
  const float time = CountRecord(record.Time());
  if (!InWindow(time)) return true;
  const std::vector<TQuerydata>& items = request_.RequestItems;
  float* values = values_.data();
  if (target != nullptr) {
    values = (*target)(time);
    if (values == nullptr) return false;
    for (const uint32_t k : missingItems_) values[k] = absent_;
  }
  const auto handOver = [&] { return target != nullptr || (*onRow)(time, values_); };
  constexpr size_t kReal = sizeof(float);
  const unsigned char* bytes = valueCount_ > 0 ? record.Values(valueCount_) : nullptr;
  if (bytes == nullptr && valueCount_ > 0) {
    if (const unsigned char* big = record.BigEndianValues(valueCount_)) {
      if (!runs_.empty()) {
        for (const TValueRun& run : runs_) {
          CopyBigEndianValues(big + kReal * static_cast<size_t>(run.entry),
                              static_cast<size_t>(run.count), values + run.item);
        }
      } else {
        for (const uint32_t k : takenItems_) {
          values[k] = BigEndianReal(big + kReal * static_cast<size_t>(entries_[k])) + 0.0f;
        }
      }
      for (const uint32_t k : scaledItems_) {
        values[k] = Scaled(BigEndianReal(big + kReal * static_cast<size_t>(entries_[k])), items[k]);
      }
      return handOver();
    }
  }
  if (bytes != nullptr) {
    if (!runs_.empty()) {
      for (const TValueRun& run : runs_) {
        CopyValues(bytes + kReal * static_cast<size_t>(run.entry), static_cast<size_t>(run.count),
                   values + run.item);
      }
    } else {
      // The usual case in one tight loop: values taken as they are.
      const uint32_t* taken = takenItems_.data();
      const int32_t* entries = takenEntries_.data();
      for (size_t j = 0; j < takenItems_.size(); ++j) {
        float raw;
        std::memcpy(&raw, bytes + kReal * static_cast<size_t>(entries[j]), sizeof raw);
        values[taken[j]] = raw + 0.0f;
      }
    }
    for (const uint32_t k : scaledItems_) {
      float raw;
      std::memcpy(&raw, bytes + kReal * static_cast<size_t>(entries_[k]), sizeof raw);
      values[k] = Scaled(raw, items[k]);
    }
    return handOver();
  }
  // A record too short for the values asked (a damaged file): value by value.
  for (size_t k = 0; k < items.size(); ++k) {
    if (!found_[k]) {
      values[k] = absent_;
      continue;
    }
    const float raw = record.Value(entries_[k]);
    values[k] = plain_[k] ? raw + 0.0f : Scaled(raw, items[k]);
  }
  return handOver();
}

std::vector<size_t> ItemsInListOrder(const TListView& list, const TRequest& request) {
  const std::vector<TQuerydata>& items = request.RequestItems;
  std::unordered_map<std::string, int32_t> indexOf;
  // The first entry of a name wins. In the file's order: a list is read through a window.
  for (int32_t j = 0; j < list.Count(); ++j) indexOf.try_emplace(EntryKey(list, j), j);
  std::vector<int64_t> place(items.size());
  for (size_t k = 0; k < items.size(); ++k) {
    const auto at = indexOf.find(ItemKey(items[k]));
    place[k] = at != indexOf.end() ? at->second : INT32_MAX;
  }
  std::vector<size_t> order(items.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return place[a] < place[b]; });
  return order;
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
