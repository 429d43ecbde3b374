#pragma once

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace telk {

// One requested plot variable with its coefficients.
struct TQuerydata {
  std::string Name;
  std::string CodeText;
  std::string DisplayText;  // Name, one blank, CodeText; Name alone without a code
  float Multiplier = 1.0f;  // extracted values are divided by it
  float Addend = 0.0f;      // and then shifted by it
  // The unit the value is shown in, applied after the coefficients: shown = value · factor +
  // offset. Set for a run by the choice of units, never kept in a request file.
  double UnitFactor = 1.0;
  double UnitOffset = 0.0;

  bool operator==(const TQuerydata&) const = default;
};

// Whether the item's values are changed on the way out: a multiplier, an addend or a unit.
inline bool IsScaled(const TQuerydata& item) {
  return item.Multiplier != 1 || item.Addend != 0 || item.UnitFactor != 1 || item.UnitOffset != 0;
}

// A stored value after the item's multiplier and addend and then its unit, in double
// precision.
inline double ScaledValue(float stored, const TQuerydata& item) {
  const double value = static_cast<double>(stored) / item.Multiplier + item.Addend;
  return value * item.UnitFactor + item.UnitOffset;
}

// The item taken as the file stores it: no multiplier, addend or unit.
inline TQuerydata AsStored(TQuerydata item) {
  item.Multiplier = 1;
  item.Addend = 0;
  item.UnitFactor = 1;
  item.UnitOffset = 0;
  return item;
}

// What every output shows for an item in a record whose variable list does not hold it (a
// restart's changed list): 0, as the program's data files and CSVs always have, or NaN, the
// honest mark that nothing was computed there. Never scaled: a temperature asked in °C is
// not -273.15 where it is absent.
enum class TAbsent { Zero, Nan };

inline float AbsentValue(TAbsent absent) {
  return absent == TAbsent::Nan ? std::numeric_limits<float>::quiet_NaN() : 0.0f;
}

// "zero" or "nan", as --absent and Python's absent= take it; none for another text.
std::optional<TAbsent> AbsentFromText(std::string_view text);

// A reading whose values are scaled afterwards (in double precision: HDF5, Python) marks an
// absent value with this quiet NaN, so that the scaling gives the absent value instead of
// scaling it. A value read from a file never carries it: each is stored as `raw + 0.0f`,
// which keeps no signalling NaN, and the code writes no such payload.
inline constexpr uint32_t kAbsentMarkBits = 0x7fc0a65eu;
inline float AbsentMark() { return std::bit_cast<float>(kAbsentMarkBits); }
inline bool IsAbsentMark(float value) { return std::bit_cast<uint32_t>(value) == kAbsentMarkBits; }

// A value of a stored reading as every output shows it: scaled by the item, or the absent
// value where the reading marked it absent.
inline double ShownValue(float stored, const TQuerydata& item, TAbsent absent) {
  return IsAbsentMark(stored) ? static_cast<double>(AbsentValue(absent))
                              : ScaledValue(stored, item);
}
// The same for an item taken as it is stored.
inline float ShownStoredValue(float stored, TAbsent absent) {
  return IsAbsentMark(stored) ? AbsentValue(absent) : stored;
}

// The request: variables to extract and the window of problem time.
struct TRequest {
  std::vector<TQuerydata> RequestItems;
  float StartTime = 0.0f;
  float ShiftTime = 0.0f;
  float EndTime = 99999.0f;
  TAbsent Absent = TAbsent::Zero;
  // The reading's values are scaled afterwards (see StoredRequest): absent ones marked.
  bool MarkAbsent = false;
};

// The request read as its file stores the values, each to be shown later by ShownValue
// (or ShownStoredValue) with request.Absent.
TRequest StoredRequest(const TRequest& request);

// The value a reading gives an item absent from the record's list.
inline float AbsentReadValue(const TRequest& request) {
  return request.MarkAbsent ? AbsentMark() : AbsentValue(request.Absent);
}

// An item with DisplayText made from its name and code.
TQuerydata MakeQueryItem(std::string name, std::string codeText, float multiplier, float addend);

// The item for the text of the variable box: the name before its first blank, the code after
// it (the whole text is the code when there is no blank).
TQuerydata QueryItemFromVariableText(std::string_view text, float multiplier, float addend);

// Moves item i one place up or down; false when it cannot move.
bool MoveItemUp(std::vector<TQuerydata>& items, size_t i);
bool MoveItemDown(std::vector<TQuerydata>& items, size_t i);

}  // namespace telk
