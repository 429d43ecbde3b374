/*
 * Words the request items that no variable list held into one message: the singular form for one
 * item, otherwise a count and a list cut off after `named` items.
 */
#include "reading/notinfile.h"

namespace telk {

std::vector<std::string> ItemsNotInFile(const TRequest& request, const std::vector<bool>& found) {
  std::vector<std::string> items;
  for (size_t k = 0; k < request.RequestItems.size(); ++k) {
    // An item past the end of `found` counts as missing.
    if (k >= found.size() || !found[k]) {
      items.push_back(request.RequestItems[k].DisplayText);
    }
  }
  return items;
}

std::string NotInFileText(const std::string& path, const std::vector<std::string>& items,
                          bool sentence, size_t named) {
  if (items.size() == 1) {
    return (sentence ? "Переменной " : "переменной ") + items.front() + " нет в файле " + path;
  }
  std::string text = (sentence ? "Переменных нет в файле " : "переменных нет в файле ") + path +
                     " (" + std::to_string(items.size()) + "): ";
  for (size_t k = 0; k < items.size() && k < named; ++k) text += (k ? ", " : "") + items[k];
  // With five items and named 2 this gives "(5): a, b и ещё 3".
  if (items.size() > named) text += " и ещё " + std::to_string(items.size() - named);
  return text;
}

}  // namespace telk
