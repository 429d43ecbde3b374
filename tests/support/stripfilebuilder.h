#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace telk::test {

// The text of a strip file as RELAP5 writes it: two title lines, "plotinf" (the entries
// plus one), "plotalf" (names, ten characters each, seven on the label's line and eight
// after), "plotnum" (codes likewise), then a "plotrec" per record (values in E format with
// seven significant digits, four on the label's line and five after). `lineEnd` is "\n" or
// "\r\n".
std::string StripFileText(const std::vector<std::pair<std::string, int32_t>>& variables,
                          const std::vector<std::vector<float>>& records,
                          const std::string& lineEnd = "\n");

// One record's lines alone (for a file that grows, or a damaged one).
std::string StripRecordText(const std::vector<float>& values, const std::string& lineEnd = "\n");

}  // namespace telk::test
