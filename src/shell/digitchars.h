#pragma once

#include <array>
#include <cstdint>

namespace telk {

// The four digits of 0 .. 9999 as the bytes of a word, the first digit lowest (40 KB: it
// stays in the processor's cache while numbers are written in bulk).
inline constexpr std::array<uint32_t, 10000> kFourDigitChars = [] {
  std::array<uint32_t, 10000> table{};
  for (uint32_t n = 0; n < 10000; ++n) {
    table[n] = (0x30 + n / 1000) | ((0x30 + n / 100 % 10) << 8) | ((0x30 + n / 10 % 10) << 16) |
               ((0x30 + n % 10) << 24);
  }
  return table;
}();

// The eight decimal digits of n (below 10^8) as ASCII bytes of one word, the first digit in
// the lowest byte.
[[gnu::always_inline]] inline uint64_t EightDigitChars(uint32_t n) {
  return kFourDigitChars[n / 10000] | (uint64_t{kFourDigitChars[n % 10000]} << 32);
}

}  // namespace telk
