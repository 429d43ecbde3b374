#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace telk {

// One requested plot variable with its coefficients.
struct TQuerydata {
  std::string Name;
  std::string CodeText;
  std::string DisplayText;  // Name, one blank, CodeText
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

// The request: variables to extract and the window of problem time.
struct TRequest {
  std::vector<TQuerydata> RequestItems;
  float StartTime = 0.0f;
  float ShiftTime = 0.0f;
  float EndTime = 99999.0f;
};

// An item with DisplayText made from its name and code.
TQuerydata MakeQueryItem(std::string name, std::string codeText, float multiplier, float addend);

// The item for the text of the variable box: the name before its first blank, the code after
// it (the whole text is the code when there is no blank).
TQuerydata QueryItemFromVariableText(std::string_view text, float multiplier, float addend);

// Moves item i one place up or down; false when it cannot move.
bool MoveItemUp(std::vector<TQuerydata>& items, size_t i);
bool MoveItemDown(std::vector<TQuerydata>& items, size_t i);

}  // namespace telk
