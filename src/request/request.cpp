/*
 * Builds request items from a variable's name and code, reads the absent-value setting from text,
 * makes the stored form of a request, and moves items within a list.
 */
#include "request/request.h"

#include <utility>

#include "shell/trim.h"

namespace telk {

TQuerydata MakeQueryItem(std::string name, std::string codeText, float multiplier, float addend) {
  TQuerydata item;
  // A variable of one name (an XTV channel) is shown by it alone.
  item.DisplayText = codeText.empty() ? name : name + " " + codeText;
  item.Name = std::move(name);
  item.CodeText = std::move(codeText);
  item.Multiplier = multiplier;
  item.Addend = addend;
  return item;
}

TQuerydata QueryItemFromVariableText(std::string_view text, float multiplier, float addend) {
  text = Trim(text);
  // Only the first blank splits the text, and both parts are trimmed. A text without a blank
  // becomes the code, with an empty name.
  const size_t blank = text.find(' ');
  if (blank == text.npos) return MakeQueryItem({}, std::string(text), multiplier, addend);
  return MakeQueryItem(std::string(Trim(text.substr(0, blank))),
                       std::string(Trim(text.substr(blank + 1))), multiplier, addend);
}

std::optional<TAbsent> AbsentFromText(std::string_view text) {
  // Only these exact spellings are taken; "Zero" or "NAN" give none.
  if (text == "zero" || text == "0") return TAbsent::Zero;
  if (text == "nan" || text == "NaN") return TAbsent::Nan;
  return std::nullopt;
}

// Items are reset to the file's own values and MarkAbsent is set, so absent values come back
// marked. Absent is kept for ShownValue.
TRequest StoredRequest(const TRequest& request) {
  TRequest stored = request;
  for (TQuerydata& item : stored.RequestItems) item = AsStored(item);
  stored.MarkAbsent = true;
  return stored;
}

bool MoveItemUp(std::vector<TQuerydata>& items, size_t i) {
  // The first item and an index past the end cannot move up; the list is then left unchanged.
  if (i == 0 || i >= items.size()) return false;
  std::swap(items[i], items[i - 1]);
  return true;
}

bool MoveItemDown(std::vector<TQuerydata>& items, size_t i) {
  if (i + 1 >= items.size()) return false;
  std::swap(items[i], items[i + 1]);
  return true;
}

}  // namespace telk
