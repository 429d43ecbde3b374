/*
 * Turns catalogue entries and column titles into query items, and drops the zero code of name-only
 * formats so that those items show by name alone.
 */
#include "reading/naming.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "shell/csv.h"
#include "shell/trim.h"

namespace telk {

TQuerydata CatalogueItem(const std::string& name, int32_t code, TNaming naming) {
  const bool alone = naming == TNaming::NameOnly && code == 0;
  return MakeQueryItem(name, alone ? std::string() : std::to_string(code), 1, 0);
}

void NameItemsAs(TNaming naming, TRequest& request) {
  if (naming != TNaming::NameOnly) return;
  for (TQuerydata& item : request.RequestItems) {
    // Only code text exactly "0" is dropped; any other code stays.
    if (item.CodeText != "0") continue;
    item.CodeText.clear();
    item.DisplayText = item.Name;
  }
}

std::string NormalisedTitle(const std::string& title) {
  const std::string_view text = TitleWithoutUnit(title);
  std::istringstream words{std::string(text)};
  std::string word, normal;
  // Reading with >> skips every run of whitespace, so the text "Mass  Flow" ends as "mass flow"
  // after lowercasing.
  while (words >> word) {
    if (!normal.empty()) normal += ' ';
    normal += word;
  }
  std::transform(normal.begin(), normal.end(), normal.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return normal;
}

TQuerydata ColumnItem(const std::string& title) {
  const std::string_view text = TitleWithoutUnit(title);
  // The last blank splits: "alpn 10A01" gives name "alpn" and code "10A01"; no blank gives an
  // empty code.
  const size_t blank = text.rfind(' ');
  if (blank == text.npos) return MakeQueryItem(std::string(text), "", 1, 0);
  return MakeQueryItem(std::string(Trim(text.substr(0, blank))),
                       std::string(text.substr(blank + 1)), 1, 0);
}

}  // namespace telk
