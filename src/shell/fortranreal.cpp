/*
 * Parses a Fortran real by copying it into a buffer in the form from_chars reads, with the sign,
 * digits and point unchanged, followed by "e" and the exponent, and maps from_chars's out-of-range
 * result to zero or infinity by the exponent's sign.
 */
#include "shell/fortranreal.h"

#include <charconv>
#include <limits>

namespace telk {

std::optional<float> ParseFortranReal(std::string_view text) {
  // Rewritten into the form from_chars reads: the mantissa as it is, "e" and the exponent.
  char normal[64];
  // The rewrite adds at most one character (the "e" before a bare exponent sign), so texts of up
  // to 61 characters fit.
  if (text.empty() || text.size() >= sizeof normal - 2) return std::nullopt;
  size_t n = 0, i = 0;
  if (text[i] == '+') {
    ++i;
  } else if (text[i] == '-') {
    normal[n++] = text[i++];
  }
  bool digits = false, point = false, smallExponent = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    normal[n++] = c;
  }
  if (!digits) return std::nullopt;
  if (i < text.size()) {
    const char c = text[i];
    // In "1.234567-100" the sign starts the exponent: "e" is inserted and the sign is read below.
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') ++i;  // (else a sign starts it)
    normal[n++] = 'e';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      if (text[i] == '-') {
        normal[n++] = '-';
        smallExponent = true;
      }
      ++i;
    }
    const size_t first = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) normal[n++] = text[i];
    // An exponent letter or sign without digits after it, or any trailing character, rejects the
    // text: "1.5E" gives none.
    if (i == first || i != text.size()) return std::nullopt;
  }
  float value = 0;
  const auto [end, error] = std::from_chars(normal, normal + n, value);
  if (end != normal + n) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // Beyond single precision: zero when too small, infinite when too large.
    const bool negative = normal[0] == '-';
    // smallExponent is set only by a negative exponent: "1.0D-50" underflows to zero, keeping the
    // mantissa's sign.
    if (smallExponent) return negative ? -0.0f : 0.0f;
    return negative ? -std::numeric_limits<float>::infinity()
                    : std::numeric_limits<float>::infinity();
  }
  if (error != std::errc()) return std::nullopt;
  return value;
}

}  // namespace telk
