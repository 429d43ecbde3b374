#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "shell/stringtable.h"
#include "shell/textfile.h"

namespace telk {

// Every cell of a data file line, the first included, follows two blanks.
inline constexpr std::string_view kDataFileCellLead = "  ";

// One line of the data file straight from the numbers of an extracted row, CR LF not
// included.
void AppendDataFileLine(std::string& out, float time, std::span<const float> values, char sep);

}  // namespace telk
