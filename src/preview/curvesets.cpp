/*
 * Builds curve sets that each hold at most kMaxSetMembers distinct members, appending in the order
 * given.
 */
#include "preview/curvesets.h"

#include <algorithm>

namespace telk {

TCurveSet MakeCurveSet(size_t number, const std::vector<TLineItem>& curves) {
  TCurveSet set{"Набор " + std::to_string(number), {}};
  AddToCurveSet(set, curves);
  return set;
}

size_t AddToCurveSet(TCurveSet& set, const std::vector<TLineItem>& curves) {
  size_t added = 0;
  for (const TLineItem& curve : curves) {
    // The cap stops the loop before any later curve is looked at. Members match on both column and
    // title.
    if (set.Members.size() >= kMaxSetMembers) break;
    if (std::find(set.Members.begin(), set.Members.end(), curve) != set.Members.end()) continue;
    set.Members.push_back(curve);
    ++added;
  }
  return added;
}

}  // namespace telk
