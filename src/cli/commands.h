#pragma once

#include <string>
#include <vector>

namespace telk::cli {

// A command's arguments, after its name.
using Arguments = std::vector<std::string>;

}  // namespace telk::cli
