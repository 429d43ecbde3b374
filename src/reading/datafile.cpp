/*
 * Splits a data-file line into its blank-separated cells, and writes a row's time and values as
 * cells, each preceded by kDataFileCellLead.
 */
#include "reading/datafile.h"

#include <cstring>

#include "shell/numbertext.h"
#include "shell/trim.h"

namespace telk {
std::vector<std::string> DataFileCells(std::string_view line) {
  std::vector<std::string> cells;
  std::string_view rest = Trim(line);
  while (!rest.empty()) {
    const size_t blank = rest.find(' ');
    cells.emplace_back(rest.substr(0, blank));
    if (blank == rest.npos) break;
    // Trimming the rest merges runs of blanks, so "  1.0   2.5" gives two cells.
    rest = Trim(rest.substr(blank));
  }
  return cells;
}

char* WriteDataFileLine(char* out, float time, std::span<const float> values, char sep) {
  const auto cell = [&](float value) {
    std::memcpy(out, kDataFileCellLead.data(), kDataFileCellLead.size());
    out = WriteReal(out + kDataFileCellLead.size(), value, sep);
  };
  cell(time);
  for (const float value : values) cell(value);
  return out;
}

}  // namespace telk
