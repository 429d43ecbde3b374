#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace telk {

// A member of a curve set: a column of the data table and its title.
struct TLineItem {
  int32_t Column = 0;
  std::string Title;
  bool operator==(const TLineItem&) const = default;
};

// Curves drawn together, one chart series each.
struct TCurveSet {
  std::string Name;
  std::vector<TLineItem> Members;
};

// A chart has six series: a set never holds more members.
inline constexpr size_t kMaxSetMembers = 6;

// A new set named after its place in the list, of the given curves (the first six).
TCurveSet MakeCurveSet(size_t number, const std::vector<TLineItem>& curves);

// Adds the curves the set does not hold yet, while it has room; returns how many were added.
size_t AddToCurveSet(TCurveSet& set, const std::vector<TLineItem>& curves);

}  // namespace telk
