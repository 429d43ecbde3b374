#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reading/records.h"

namespace telk {

// One distinct variable name of a variable list with the codes it occurs under.
struct TRstpltData {
  std::string Name;
  std::vector<int32_t> Codes;  // in file order
  bool operator==(const TRstpltData&) const = default;
};

// Names in the order of their first occurrence in the list.
using TCatalogue = std::vector<TRstpltData>;

// Builds the catalogue of one variable list; `progress` is told of the two passes over its
// entries, 0 of 2N at the start, then whenever the percent passes the last one told by more
// than 2 (none when it stops them).
std::optional<TCatalogue> BuildCatalogue(const TListView& list, const TProgress& progress = {});

// The texts of a sorted list box: the order the catalogue lists use for names and codes.
bool TextLess(std::string_view a, std::string_view b);
std::vector<std::string> SortedNames(const TCatalogue& catalogue);
std::vector<std::string> SortedCodeTexts(const std::vector<int32_t>& codes);

// The index of the first item (of items sorted by TextLess) that is not less than key; the
// last item when every item is less; -1 for an empty list.
int FirstNotLess(const std::vector<std::string>& items, std::string_view key);

// Splits the text of the variable box into a name part and a code part.
struct TSearchKey {
  std::string Name;
  std::string Code;
};
TSearchKey SplitSearchText(std::string_view text);

}  // namespace telk
