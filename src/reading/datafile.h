#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/numbertext.h"
#include "shell/stringtable.h"
#include "shell/textfile.h"

namespace telk {

// Every cell of a data file line, the first included, follows two blanks.
inline constexpr std::string_view kDataFileCellLead = "  ";

// The cells of one data-file line: the texts between its blanks.
std::vector<std::string> DataFileCells(std::string_view line);

// Room for the cells of a data-file line of n values and the time, line break included.
inline constexpr size_t DataFileLineRoom(size_t values) {
  return (values + 1) * (kDataFileCellLead.size() + kRealRoom) + 2;
}

// One line of the data file straight from the numbers of an extracted row, CR LF not
// included, written at `out` (DataFileLineRoom bytes of room); returns its end.
char* WriteDataFileLine(char* out, float time, std::span<const float> values, char sep);

}  // namespace telk
