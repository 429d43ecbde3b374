#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reading/resultfile.h"
#include "request/request.h"
#include "units/quantitytable.h"

namespace telk {

// What a result file says of a variable of its own, as the program takes it: what it is, its
// unit as the file labels it, and the quantity that unit measures when it is one the program
// converts.
struct TFileVariable {
  std::string description;
  std::string unit;
  std::optional<TQuantity> quantity;
};

// The variables a file describes itself (an XTV file's channels, each with its description
// and unit), for the names the program's own table does not know. Empty for a file that says
// nothing of its variables, as a restart-plot file.
class TFileVariables {
 public:
  TFileVariables() = default;
  // Asks the file of each item's name.
  TFileVariables(TResultFile& file, const std::vector<TQuerydata>& items);

  // What the file said of the name; null when it said nothing.
  const TFileVariable* Find(std::string_view name) const;

 private:
  std::map<std::string, TFileVariable, std::less<>> said_;
};

// The quantity of a unit as a file in SI labels it ("pa", "K", "kg/m3", "w/m2"), in any
// letter case; none for a unit the program does not convert ("m2", "J", "%-kg/kg").
std::optional<TQuantity> QuantityOfSiUnit(std::string_view unit);

}  // namespace telk
