#pragma once

#include <string>

namespace telk {

// The text with its Latin capitals made small: variable names compare so, whatever the
// locale.
inline std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace telk
