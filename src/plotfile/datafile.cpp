#include "plotfile/datafile.h"

namespace telk {

void AppendDataFileLine(std::string& out, const std::vector<std::string>& cells) {
  for (const std::string& cell : cells) {
    out += "  ";
    out += cell;
  }
}

TextLines DataFileLines(const TTableRows& table) {
  TextLines lines;
  for (size_t r = 2; r < table.size(); ++r) {
    std::string line;
    AppendDataFileLine(line, table[r]);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace telk
