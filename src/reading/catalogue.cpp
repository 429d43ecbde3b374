#include "reading/catalogue.h"

#include <algorithm>
#include <unordered_map>

#include "shell/trim.h"

namespace telk {

TCatalogue BuildCatalogue(const TListView& list, const std::function<void(int)>& progress) {
  const int64_t count = list.Count();
  int threshold = 0;
  auto report = [&](int64_t base, int64_t j) {
    const int q = static_cast<int>(base + j * 50 / count);
    if (q > threshold) {
      if (progress) progress(q);
      threshold += 2;
    }
  };
  if (progress) progress(0);

  TCatalogue catalogue;
  std::unordered_map<std::string, size_t> byName;
  std::vector<size_t> occurrences;
  std::vector<size_t> entryOf(static_cast<size_t>(count));
  // As many entries as variables at most (an XTV file's channels are names of their own).
  catalogue.reserve(static_cast<size_t>(count));
  byName.reserve(static_cast<size_t>(count));
  for (int64_t j = 0; j < count; ++j) {
    report(0, j);
    std::string name = list.Name(static_cast<int32_t>(j));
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
    report(50, j);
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
  for (int32_t code : codes) texts.push_back(std::to_string(code));
  std::stable_sort(texts.begin(), texts.end(), TextLess);
  return texts;
}

int FirstNotLess(const std::vector<std::string>& items, std::string_view key) {
  if (items.empty()) return -1;
  const auto it = std::lower_bound(
      items.begin(), items.end(), key,
      [](const std::string& item, std::string_view k) { return TextLess(item, k); });
  return it == items.end() ? static_cast<int>(items.size()) - 1
                           : static_cast<int>(it - items.begin());
}

TSearchKey SplitSearchText(std::string_view text) {
  text = Trim(text);
  const size_t blank = text.find(' ');
  if (blank == text.npos) return {std::string(text), {}};
  return {std::string(text.substr(0, blank)), std::string(Trim(text.substr(blank)))};
}

}  // namespace telk
