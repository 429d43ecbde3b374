/*
 * Composes the text of a RELAP5 strip file. StripFileText writes the fixed title lines and the
 * plotinf, plotalf and plotnum heads, then one StripRecordText block per record, all laid out in
 * lines by Block.
 */
#include "stripfilebuilder.h"

#include <cstdio>

namespace telk::test {
namespace {

// Fields after a label: `first` on the label's line, `rest` on each line after.
template <typename F>
std::string Block(const std::string& label, size_t count, size_t first, size_t rest,
                  const std::string& lineEnd, F&& field) {
  std::string text = label;
  size_t onLine = 0, perLine = first;
  // Ten fields, 4 on the first line and 5 after, give the label's line with 4, one line of 5 and
  // one of 1. No fields give only the label and a line end.
  for (size_t i = 0; i < count; ++i) {
    if (onLine == perLine) {
      text += lineEnd;
      onLine = 0;
      perLine = rest;
    }
    text += field(i);
    ++onLine;
  }
  return text + lineEnd;
}

}  // namespace

std::string StripRecordText(const std::vector<float>& values, const std::string& lineEnd) {
  return Block("  plotrec      ", values.size(), 4, 5, lineEnd, [&](size_t i) {
    char field[32];
    // With %15.6E, 1.5 becomes "   1.500000E+00", fifteen characters with seven significant
    // digits.
    std::snprintf(field, sizeof field, "%15.6E", static_cast<double>(values[i]));
    return std::string(field);
  });
}

std::string StripFileText(const std::vector<std::pair<std::string, int32_t>>& variables,
                          const std::vector<std::vector<float>>& records,
                          const std::string& lineEnd) {
  std::string text = "  RELAP5/3.3gl          strip file                05-May-22    09:20:13   " +
                     lineEnd + " strip_input" + lineEnd;
  char line[64];
  // The entry count is the number of variables plus one, followed by a zero.
  std::snprintf(line, sizeof line, "  plotinf %10zu%10d", variables.size() + 1, 0);
  text += line + lineEnd;
  text += Block("  plotalf ", variables.size(), 7, 8, lineEnd, [&](size_t i) {
    std::string name = "  " + variables[i].first;
    // Two blanks then the name, cut or filled to ten characters, so a name longer than eight is
    // cut.
    name.resize(10, ' ');
    return name;
  });
  text += Block("  plotnum ", variables.size(), 7, 8, lineEnd, [&](size_t i) {
    char code[16];
    std::snprintf(code, sizeof code, "%10d", variables[i].second);
    return std::string(code);
  });
  for (const std::vector<float>& record : records) text += StripRecordText(record, lineEnd);
  return text;
}

}  // namespace telk::test
