#include "shell/shortestreal.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "shell/digitchars.h"

namespace telk {
namespace {

constexpr std::array<uint64_t, 17> kPowersOfFive = [] {
  std::array<uint64_t, 17> powers{};
  powers[0] = 1;
  for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 5;
  return powers;
}();

constexpr std::array<uint32_t, 10> kPowersOfTen = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// A positive value as `digits` * 10^`exponent`.
struct Decimal {
  uint32_t digits = 0;
  int exponent = 0;
};

// The shortest digits that read back as the value (a positive normal single-precision
// value of `magnitude`'s bits), the closest of them to the value, a tie going to the even
// one; computed exactly in 64-bit integers. False outside 2^-26 .. 2^30, where 64 bits
// would not hold the scaled bounds.
//
// The value m * 2^e reads back from every number between its neighbours' midpoints (the
// midpoints themselves when m is even). Scaled by 10^p so that the gap between the
// midpoints is 10 to 100 units, the bounds become integers lo .. hi; the loop then drops
// digits while some multiple of the next power of ten still lies between them.
[[gnu::always_inline]] inline bool ShortestDigits(uint32_t magnitude, Decimal& result) {
  const uint32_t biased = magnitude >> 23;
  if (biased < 101 || biased > 156) return false;
  const uint32_t fraction = magnitude & 0x7FFFFF;
  const uint64_t m = fraction | 0x800000;
  const int e = static_cast<int>(biased) - 150;
  const int p = 1 - ((e * 78913) >> 18);  // 1 - floor(log10(2^e)): 0 .. 16 here
  const uint64_t five = kPowersOfFive[static_cast<size_t>(p)];
  const bool inclusive = (m & 1) == 0;  // a midpoint reads back as the even neighbour
  // Four times the value and the midpoints, in units of 2^(e - 2) / 10^p; below a power of
  // two the lower neighbour is twice as close.
  const uint64_t value = 4 * m * five;
  const uint64_t upper = (4 * m + 2) * five;
  const uint64_t lower = (4 * m - (fraction == 0 ? 1 : 2)) * five;
  const int shift = e - 2 + p;
  uint64_t lo, hi, rounded;
  // The rounding of the value to the digits kept: the last digit dropped and whether
  // everything after it is zero (a fraction below one unit counts as digits dropped).
  int lastDropped = 0;
  bool restZero = true;
  if (shift >= 0) {
    lo = (lower << shift) + (inclusive ? 0 : 1);
    hi = (upper << shift) - (inclusive ? 0 : 1);
    rounded = value << shift;
  } else {
    const int s = -shift;
    const uint64_t mask = (uint64_t{1} << s) - 1;
    const uint64_t half = uint64_t{1} << (s - 1);
    lo = (lower >> s) + ((lower & mask) != 0 || !inclusive ? 1 : 0);
    hi = (upper >> s) - ((upper & mask) == 0 && !inclusive ? 1 : 0);
    rounded = value >> s;
    const uint64_t rest = value & mask;
    if (rest != 0) {
      lastDropped = rest < half ? 4 : 5;
      restZero = rest == half;
    }
  }
  // The scaled value is below 2^24 * 100: the digits are dropped in 32-bit arithmetic.
  auto low = static_cast<uint32_t>(lo), high = static_cast<uint32_t>(hi);
  auto kept = static_cast<uint32_t>(rounded);
  int dropped = 0;
  while ((low + 9) / 10 <= high / 10) {
    low = (low + 9) / 10;
    high /= 10;
    restZero = restZero && lastDropped == 0;
    lastDropped = static_cast<int>(kept % 10);
    kept /= 10;
    ++dropped;
  }
  const bool up = lastDropped > 5 || (lastDropped == 5 && (!restZero || (kept & 1) != 0));
  kept += up ? 1 : 0;
  if (kept < low) kept = low;
  if (kept > high) kept = high;
  result.digits = kept;
  result.exponent = dropped - p;
  return true;
}

// The number of decimal digits of n (n >= 1).
[[gnu::always_inline]] inline int DigitCount(uint32_t n) {
  const int approximate = ((32 - std::countl_zero(n)) * 1233) >> 12;
  return approximate + 1 - (n < kPowersOfTen[static_cast<size_t>(approximate)] ? 1 : 0);
}

// Writes n in decimal; up to eight bytes after the text may be overwritten.
[[gnu::always_inline]] inline char* WriteWholeNumber(char* out, uint32_t n) {
  const int count = DigitCount(n);
  if (count > 8) {
    const uint32_t high = n / 100000000;  // one or two digits
    if (high >= 10) *out++ = static_cast<char>('0' + high / 10);
    *out++ = static_cast<char>('0' + high % 10);
    const uint64_t low = EightDigitChars(n % 100000000);
    std::memcpy(out, &low, sizeof low);
    return out + 8;
  }
  const uint64_t digits = EightDigitChars(n) >> (8 * (8 - count));
  std::memcpy(out, &digits, sizeof digits);
  return out + count;
}

}  // namespace

char* WriteShortestReal32(char* out, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  Decimal decimal;
  if (!ShortestDigits(bits & 0x7FFFFFFF, decimal)) {
    return std::to_chars(out, out + kShortestReal32Room, value).ptr;
  }
  const int n = DigitCount(decimal.digits);  // at most 9: a float needs no more
  const int e = n - 1 + decimal.exponent;    // the exponent of the first digit
  // The shorter of the fixed and the scientific form; the fixed one when both are as long.
  const int scientificLength = n + (n > 1 ? 1 : 0) + 4;
  const int fixedLength = e < 0 ? n + 1 - e : (e + 1 >= n ? e + 1 : n + 1);
  const bool scientific = scientificLength < fixedLength;
  if (bits >> 31) *out++ = '-';
  if (!scientific && e + 1 >= n && (bits & 0x7FFFFFFF) >= 0x4B800000) {
    // A whole number from 2^24 on: to_chars writes the value's exact digits in this form
    // (123456792, not 123456790), and the value is m * 2^(biased - 150) exactly.
    const uint32_t exact = ((bits & 0x7FFFFF) | 0x800000) << (((bits >> 23) & 0xFF) - 150);
    return WriteWholeNumber(out, exact);
  }
  // The digits as bytes of words, the first digit lowest: the first eight (`first8`), the
  // first alone (`top`) and the eight after it (`tail`).
  const uint32_t k = decimal.digits;
  uint64_t first8, tail;
  char top;
  if (n <= 8) {
    first8 = EightDigitChars(k) >> (8 * (8 - n));
    top = static_cast<char>(first8);
    tail = first8 >> 8;
  } else {
    top = static_cast<char>('0' + k / 100000000);
    tail = EightDigitChars(k % 100000000);
    first8 = (tail << 8) | static_cast<unsigned char>(top);
  }
  if (scientific) {
    *out = top;
    int length = 1;
    if (n > 1) {
      out[1] = '.';
      std::memcpy(out + 2, &tail, sizeof tail);
      length = n + 1;
    }
    out += length;
    const int magnitudeOfE = e < 0 ? -e : e;  // below 10 in this range
    const char exponent[4] = {'e', e < 0 ? '-' : '+', '0', static_cast<char>('0' + magnitudeOfE)};
    std::memcpy(out, exponent, sizeof exponent);
    return out + 4;
  }
  if (e < 0) {  // 0.00ddd
    std::memcpy(out, "0.000000", 8);
    std::memcpy(out + 1 - e, &first8, sizeof first8);
    if (n > 8) out[1 - e + 8] = static_cast<char>(tail >> 56);
    return out + n + 1 - e;
  }
  if (e + 1 >= n) {  // a whole number
    std::memcpy(out, &first8, sizeof first8);
    if (n > 8) out[8] = static_cast<char>(tail >> 56);
    std::memcpy(out + n, "00000000", 8);
    return out + e + 1;
  }
  // ddd.ddd: the first e + 1 digits, the point, the rest (at most eight).
  std::memcpy(out, &first8, sizeof first8);
  out[e + 1] = '.';
  const uint64_t after = n > 8 ? (tail >> (8 * e)) : (first8 >> (8 * (e + 1)));
  std::memcpy(out + e + 2, &after, sizeof after);
  return out + n + 1;
}

void AppendShortestReal32(std::string& line, float value) {
  char buffer[kShortestReal32Room];
  line.append(buffer, WriteShortestReal32(buffer, value));
}

std::string ShortestDoubleText(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

std::string ShortestSingleText(double value) {
  std::string text;
  AppendShortestReal32(text, static_cast<float>(value));
  return text;
}

}  // namespace telk
