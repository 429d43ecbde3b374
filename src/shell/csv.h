#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/shortestreal.h"

namespace telk {

// Appends a field of a CSV line (RFC 4180): quoted when it holds a comma, a quote or a line
// break, with inner quotes doubled.
void AppendCsvField(std::string& line, std::string_view field);

// The fields of one CSV line (RFC 4180): quoted fields lose their quotes, doubled quotes
// inside them become one. Some programs separate fields by ';' (with a decimal comma).
std::vector<std::string> SplitCsvLine(std::string_view line, char delimiter = ',');
// The same into `fields`, whose strings' memory is used again (a table's lines one after
// another).
void SplitCsvLine(std::string_view line, char delimiter, std::vector<std::string>& fields);

}  // namespace telk
