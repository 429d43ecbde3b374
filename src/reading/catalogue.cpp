/*
 * Builds, from a variable list, the catalogue of its distinct names with their codes. It also
 * supplies the sorted name and code texts, a nearest-item lookup and a search-text split.
 * SortedNames and SortedCodeTexts sort with TextLess, the order that FirstNotLess's binary search
 * relies on.
 */
#include "reading/catalogue.h"

#include <algorithm>
#include <unordered_map>

#include "shell/trim.h"

namespace telk {

// The first pass gives each list index the entry of its name, with entries in first-occurrence
// order, and counts each name's codes. The second pass appends codes in file order; nullopt as
// soon as progress declines.
std::optional<TCatalogue> BuildCatalogue(const TListView& list, const TProgress& progress) {
  // With count 0, whole below becomes 1, so GoOn and Percent never get a zero total.
  const int64_t count = list.Count();
  // The two passes are the whole: told at its start, then whenever the percent has gone
  // past the last one told, which then steps by 2.
  const int64_t whole = std::max<int64_t>(2 * count, 1);
  bool stopped = !GoOn(progress, 0, whole);
  int threshold = 0;
  auto report = [&](int64_t done) {
    if (!stopped && Percent(done, whole) > threshold) {
      stopped = !GoOn(progress, done, whole);
      threshold += 2;
    }
    return !stopped;
  };

  TCatalogue catalogue;
  std::unordered_map<std::string, size_t> byName;
  std::vector<size_t> occurrences;
  std::vector<size_t> entryOf(static_cast<size_t>(count));
  // As many entries as variables at most (an XTV file's channels are names of their own).
  catalogue.reserve(static_cast<size_t>(count));
  byName.reserve(static_cast<size_t>(count));
  for (int64_t j = 0; j < count; ++j) {
    if (!report(j)) return std::nullopt;
    std::string name = list.Name(static_cast<int32_t>(j));
    // try_emplace keeps a name's first entry: names a, b, a give entry a with two codes and b with
    // one.
    auto [it, added] = byName.try_emplace(name, catalogue.size());
    if (added) {
      catalogue.push_back({std::move(name), {}});
      occurrences.push_back(0);
    }
    ++occurrences[it->second];
    entryOf[static_cast<size_t>(j)] = it->second;
  }
  for (size_t e = 0; e < catalogue.size(); ++e) catalogue[e].Codes.reserve(occurrences[e]);
  for (int64_t j = 0; j < count; ++j) {
    // Offsetting by count puts the second pass in the upper half of whole.
    if (!report(count + j)) return std::nullopt;
    catalogue[entryOf[static_cast<size_t>(j)]].Codes.push_back(list.Code(static_cast<int32_t>(j)));
  }
  return catalogue;
}

bool TextLess(std::string_view a, std::string_view b) { return a < b; }

std::vector<std::string> SortedNames(const TCatalogue& catalogue) {
  std::vector<std::string> names;
  names.reserve(catalogue.size());
  for (const auto& entry : catalogue) names.push_back(entry.Name);
  std::stable_sort(names.begin(), names.end(), TextLess);
  return names;
}

std::vector<std::string> SortedCodeTexts(const std::vector<int32_t>& codes) {
  std::vector<std::string> texts;
  texts.reserve(codes.size());
  // Codes sort as text, not as numbers: 2, 10, 33 give "10", "2", "33".
  for (int32_t code : codes) texts.push_back(std::to_string(code));
  std::stable_sort(texts.begin(), texts.end(), TextLess);
  return texts;
}

int FirstNotLess(const std::vector<std::string>& items, std::string_view key) {
  if (items.empty()) return -1;
  const auto it = std::lower_bound(
      items.begin(), items.end(), key,
      [](const std::string& item, std::string_view k) { return TextLess(item, k); });
  // With "10", "2", "33", key "3" gives 2, and key "4", past every item, also gives 2.
  return it == items.end() ? static_cast<int>(items.size()) - 1
                           : static_cast<int>(it - items.begin());
}

TSearchKey SplitSearchText(std::string_view text) {
  text = Trim(text);
  // Only the first blank splits, and the trimmed rest is the code: "ABC  12 " gives "ABC" and
  // "12".
  const size_t blank = text.find(' ');
  if (blank == text.npos) return {std::string(text), {}};
  return {std::string(text.substr(0, blank)), std::string(Trim(text.substr(blank)))};
}

}  // namespace telk
