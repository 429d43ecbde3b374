#pragma once

#include <string>
#include <vector>

namespace telk {

// Cell texts of a grid, row by row; header rows are ordinary rows at the top.
using TTableRows = std::vector<std::vector<std::string>>;

}  // namespace telk
