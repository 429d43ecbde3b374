#include "reading/naming.h"

namespace telk {

TQuerydata CatalogueItem(const std::string& name, int32_t code, TNaming naming) {
  const bool alone = naming == TNaming::NameOnly && code == 0;
  return MakeQueryItem(name, alone ? std::string() : std::to_string(code), 1, 0);
}

void NameItemsAs(TNaming naming, TRequest& request) {
  if (naming != TNaming::NameOnly) return;
  for (TQuerydata& item : request.RequestItems) {
    if (item.CodeText != "0") continue;
    item.CodeText.clear();
    item.DisplayText = item.Name;
  }
}

}  // namespace telk
