#include "plotfile/datafile.h"

#include "shell/numbertext.h"

namespace telk {
namespace {

// Every cell of a data file line, the first included, follows two blanks.
constexpr std::string_view kCellLead = "  ";

}  // namespace

void AppendDataFileLine(std::string& out, const std::vector<std::string>& cells) {
  for (const std::string& cell : cells) {
    out += kCellLead;
    out += cell;
  }
}

void AppendDataFileLine(std::string& out, float time, std::span<const float> values, char sep) {
  out += kCellLead;
  AppendReal(out, time, sep);
  for (float v : values) {
    out += kCellLead;
    AppendReal(out, v, sep);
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
