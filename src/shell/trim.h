#pragma once

#include <string_view>

namespace telk {

// Removes leading and trailing characters of code 32 or less (blanks, tabs, line ends).
inline std::string_view Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return text.substr(begin, end - begin);
}

}  // namespace telk
