#pragma once

#include <cstdint>

namespace telk {

// The eight decimal digits of n (below 10^8) as ASCII bytes of one word, the first digit in
// the lowest byte: the splits into halves, pairs and digits happen in all lanes at once.
[[gnu::always_inline]] inline uint64_t EightDigitChars(uint32_t n) {
  const uint64_t halves = (n / 10000) | (static_cast<uint64_t>(n % 10000) << 32);
  const uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007F;  // lane / 100
  const uint64_t pairs = ((halves - 100 * hundreds) << 16) | hundreds;      // 4 lanes of 0..99
  const uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000F;         // lane / 10
  return (tens | ((pairs - 10 * tens) << 8)) | 0x3030303030303030;
}

}  // namespace telk
