#pragma once

#include <string>
#include <string_view>

#include "units/quantitytable.h"

namespace telk {

// One entry of the table of the code's plot variables: the name as the variable list writes
// it, what it is (as the program says it) and what its stored value measures (always SI).
struct TVariableInfo {
  std::string_view name;
  std::string_view description;
  TQuantity quantity;
};

// The entry of a variable name (any letter case); null when the table does not know it.
const TVariableInfo* FindVariableInfo(std::string_view name);

// The description of a name, or "нет описания" when the table does not know it.
std::string_view DescribeVariable(std::string_view name);

// The hint of a name: its description and the SI unit it is stored in ("давление в объёме,
// Pa"), or "нет описания".
std::string VariableHint(std::string_view name);

}  // namespace telk
