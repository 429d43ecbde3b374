#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plotfile/plotfile.h"

namespace telk {

// One distinct variable name of a variable list with the codes it occurs under.
struct TRstpltData {
  std::string Name;
  std::vector<int32_t> Codes;  // in file order
  bool operator==(const TRstpltData&) const = default;
};

// Names in the order of their first occurrence in the list.
using TCatalogue = std::vector<TRstpltData>;

// Builds the catalogue of one variable list. `progress` gets the bar positions 0..100 as
// the two passes over the entries go on.
TCatalogue BuildCatalogue(const TVariableList& list, const std::function<void(int)>& progress = {});

// The catalogue of the last variable list of the file; empty when the file has none.
// `progress` as above; `stop` is asked between blocks and now and then within the file.
std::optional<TCatalogue> ReadCatalogue(TPlotFile& file,
                                        const std::function<void(int)>& progress = {},
                                        const std::function<bool()>& stop = {});

// The catalogue of the first variable list of the file, read without walking the rest of it
// (the last list is that one in nearly every file); empty when the file has none.
std::optional<TCatalogue> ReadFirstCatalogue(TPlotFile& file);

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
