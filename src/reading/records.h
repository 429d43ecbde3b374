#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "shell/progress.h"

namespace telk {

// A list of the variables a result file holds values of, entry by entry: a name and a code
// (entry 0 is the time). How a file keeps it is the file reader's own affair.
class TListView {
 public:
  virtual ~TListView() = default;
  virtual int32_t Count() const = 0;
  virtual std::string Name(int32_t entry) const = 0;  // trimmed
  virtual int32_t Code(int32_t entry) const = 0;
};

// One record of a result file: the values of its list's entries at one time.
class TRecordView {
 public:
  virtual ~TRecordView() = default;
  float Time() const { return Value(0); }
  // Entry j's value; NaN when the record does not hold it.
  virtual float Value(int32_t entry) const = 0;
  // The values of the first `count` entries side by side as 4-byte reals of this machine,
  // when the record holds them all and can give them at once; null otherwise (Value then
  // gives them one by one). Valid until the record is read on.
  virtual const unsigned char* Values(int32_t count) const = 0;
  // The same as 4-byte big-endian reals (XDR), for a record that holds them so: taken as
  // they stand, only the values asked for turned around. Null when the record does not.
  virtual const unsigned char* BigEndianValues(int32_t /*count*/) const { return nullptr; }
};

// A record whose values a reader has in a vector of its own, the time first.
class TValuesRecord : public TRecordView {
 public:
  explicit TValuesRecord(const std::vector<float>& values) : values_(values) {}
  float Value(int32_t entry) const override {
    return entry >= 0 && static_cast<size_t>(entry) < values_.size()
               ? values_[static_cast<size_t>(entry)]
               : std::numeric_limits<float>::quiet_NaN();
  }
  const unsigned char* Values(int32_t count) const override {
    if (count < 0 || static_cast<size_t>(count) > values_.size()) return nullptr;
    return reinterpret_cast<const unsigned char*>(values_.data());
  }

 private:
  const std::vector<float>& values_;
};

// One accepted record: its shifted time and one value per request item.
using TRowHandler = std::function<bool(float time, const std::vector<float>& values)>;
// For a reader that keeps the rows in memory of its own: the room for the values of the
// accepted record at `time` (one per request item), written before the next call, so that
// the values are gathered straight into it instead of copied there; null stops the reading.
using TRowTarget = std::function<float*(float time)>;

// What a reading saw, for telling the user why no row came out.
struct TExtractionResult {
  bool completed = true;      // false when a handler stopped it
  int32_t variableLists = 0;  // variable lists found
  int64_t records = 0;        // records read, inside the window or not
  float firstTime = 0.0f;     // shifted times of the first and the last of them
  float lastTime = 0.0f;
  std::vector<bool> itemFound;  // per request item: whether some variable list holds it
  // Per request item: whether some variable list lacks it (its records give the absent
  // value); filled by readings of variable lists.
  std::vector<bool> itemAbsent;
};

}  // namespace telk
