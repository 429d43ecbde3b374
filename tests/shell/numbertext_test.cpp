/*
 * Checks conversions between doubles and text. FormatReal writes fifteen significant digits in
 * general format, with a chosen decimal separator and an uppercase E. ParseReal, ParseReal32 and
 * ParseInt read typed numbers and refuse non-finite, out-of-range or malformed text. Two helpers
 * reduce a formatted text and a float's exact decimal expansion to the same digits-and-exponent
 * pair, so a large sample of floats can be checked against rounding done by hand.
 */
#include "shell/numbertext.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace telk {
namespace {

struct FormatCase {
  double value;
  const char* text;
};

TEST(FormatReal, GeneralFormatWithFifteenDigits) {
  // Fixed notation runs from 1E-4 up to just below 1E15, and scientific notation is used outside
  // that range, with no plus sign or leading zeros in the exponent.
  const FormatCase cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.0, "1"},
      {-1.5, "-1.5"},
      {0.1, "0.1"},
      {double(0.1f), "0.100000001490116"},
      {double(273.15f), "273.149993896484"},
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {99999.0, "99999"},
      // An exact tie in the 16th digit rounds away from zero.
      {100.0001220703125, "100.000122070313"},
      {-100.0001220703125, "-100.000122070313"},
      {0.0001, "0.0001"},
      {0.00012345, "0.00012345"},
      {0.00009999, "9.999E-5"},
      {1e-5, "1E-5"},
      {-2.5e20, "-2.5E20"},
      {999999999999999.0, "999999999999999"},
      {999999999999999.9, "1E15"},
      {1e15, "1E15"},
      {123456789012345678.0, "1.23456789012346E17"},
      {0.99999999999999995, "1"},
      {12345.678, "12345.678"},
      {std::numeric_limits<double>::max(), "1.79769313486232E308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
      {std::nan(""), "NAN"},
      {INFINITY, "INF"},
      {-INFINITY, "-INF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatReal(c.value, '.'), c.text) << "value " << c.value;
  }
}

TEST(FormatReal, UsesTheGivenDecimalSeparator) {
  EXPECT_EQ(FormatReal(1.5, ','), "1,5");
  EXPECT_EQ(FormatReal(-2.5e-7, ','), "-2,5E-7");
  EXPECT_EQ(FormatReal(0.001, ','), "0,001");
  EXPECT_EQ(FormatReal(1500.0, ','), "1500");
}

TEST(FormatReal, SinglePrecisionValuesReadBackExactly) {
  std::mt19937 random(7);
  std::uniform_int_distribution<uint32_t> bits;
  for (int i = 0; i < 20000; ++i) {
    const uint32_t word = bits(random);
    float f;
    std::memcpy(&f, &word, sizeof f);
    if (!std::isfinite(f)) continue;
    // Fifteen digits are more than the nine any float needs to be told apart, so every finite
    // float must round-trip, here through the comma separator.
    const auto back = ParseReal(FormatReal(f, ','), ',');
    ASSERT_TRUE(back.has_value()) << FormatReal(f, ',');
    EXPECT_EQ(static_cast<float>(*back), f) << FormatReal(f, ',');
  }
}

// The 15 significant digits (trailing zeros dropped) and decimal exponent of a text.
std::pair<std::string, int> DigitsOf(const std::string& text) {
  std::string digits;
  int exponent = 0;
  int pointAt = -1;
  size_t i = text[0] == '-' ? 1 : 0;
  for (; i < text.size() && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      pointAt = static_cast<int>(digits.size());
    } else {
      digits.push_back(text[i]);
    }
  }
  if (pointAt < 0) pointAt = static_cast<int>(digits.size());
  if (i < text.size()) exponent = std::stoi(text.substr(i + 1));
  const size_t first = digits.find_first_not_of('0');
  // Example: "0.00012345" gives digits 000012345 with the point at index 1 and the first nonzero
  // digit at index 4, so 0 + 1 - 1 - 4 = -4, that is 1.2345E-4.
  exponent += pointAt - 1 - static_cast<int>(first);
  digits = digits.substr(first);
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, exponent};
}

// The same from the exact expansion, rounded by hand: ties away from zero.
std::pair<std::string, int> ExactlyRounded(float f) {
  char buffer[256];
  // A float's exact decimal expansion fits within 150 digits, so this text is exact and the
  // sixteenth digit is not itself rounded.
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(double(f)),
                               std::chars_format::scientific, 150);
  const std::string text(buffer, r.ptr);
  std::string digits = text.substr(0, 1) + text.substr(2, text.find('e') - 2);
  int exponent = std::stoi(text.substr(text.find('e') + 1));
  // The sign has been removed, so rounding up on a sixteenth digit of 5 or more also rounds an
  // exact tie away from zero.
  const bool up = digits[15] >= '5';
  digits.resize(15);
  if (up) {
    int i = 14;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    // A carry through all fifteen nines leaves zeros, which become a 1 with the exponent raised by
    // one.
    if (i < 0) {
      digits = "1" + digits.substr(0, 14);
      ++exponent;
    } else {
      ++digits[i];
    }
  }
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, exponent};
}

TEST(FormatReal, SinglePrecisionDigitsAreTheExactValueRounded) {
  std::mt19937 random(11);
  std::uniform_int_distribution<uint32_t> bits(1, 0x7F7FFFFF);  // positive finite floats
  std::vector<float> values = {1.0f,     0.1f,
                               273.15f,  100.0001220703125f,
                               1e15f,    999999999999999.0f,
                               1e-30f,   1.17549435e-38f,
                               1.4e-45f, 3.4028235e38f};
  for (int i = 0; i < 300000; ++i) {
    const uint32_t word = bits(random);
    float f;
    std::memcpy(&f, &word, sizeof f);
    values.push_back(f);
  }
  // Multiples of 0.01f below 1000, whose exact values lie close to short decimal fractions.
  for (int i = 1; i < 100000; ++i) values.push_back(static_cast<float>(i) * 0.01f);
  // Around every power of ten of the fixed notation and beyond: where the decimal exponent
  // changes inside a binade, and where rounding carries into the next power.
  for (int power = -6; power <= 16; ++power) {
    float f = std::pow(10.0f, static_cast<float>(power));
    for (int step = 0; step < 40; ++step) f = std::nextafter(f, 0.0f);
    for (int step = 0; step < 80; ++step) values.push_back(f = std::nextafter(f, 1e30f));
  }
  for (float f : values) {
    for (float signed_ : {f, -f}) {
      const std::string text = FormatReal(signed_, '.');
      ASSERT_EQ(DigitsOf(text), ExactlyRounded(signed_)) << text;
      // Both helpers compare only the magnitude, so the sign is checked on its own.
      ASSERT_EQ(text[0] == '-', signed_ < 0) << text;
    }
  }
}

struct ParseCase {
  const char* text;
  char separator;
  std::optional<double> value;
};

TEST(ParseReal, ReadsWhatUsersTypeAndRejectsTheRest) {
  // Blanks around the number, a sign, and a point at either end of the digits are accepted. The
  // other separator, hex, a doubled sign, a bare point or exponent, and overflow of a double give
  // no value.
  const ParseCase cases[] = {
      {"1.5", '.', 1.5},
      {"  1.5\t ", '.', 1.5},
      {"1,5", ',', 1.5},
      {"1.5", ',', std::nullopt},
      {"-2.5E20", '.', -2.5e20},
      {"1e-5", '.', 1e-5},
      {"+3", '.', 3.0},
      {".5", '.', 0.5},
      {"5.", '.', 5.0},
      {"0.0", '.', 0.0},
      {"99999.0", '.', 99999.0},
      {"", '.', std::nullopt},
      {"   ", '.', std::nullopt},
      {"abc", '.', std::nullopt},
      {"1e", '.', std::nullopt},
      {"1.5.2", '.', std::nullopt},
      {"1 5", '.', std::nullopt},
      {"0x10", '.', std::nullopt},
      {"+-1", '.', std::nullopt},
      {".", '.', std::nullopt},
      {"1e999", '.', std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseReal(c.text, c.separator), c.value) << '"' << c.text << '"';
  }
}

TEST(ParseReal, NotANumberAndInfinitiesAreNoNumbers) {
  for (const char* text : {"NAN", "nan", "INF", "-INF", "inf", "infinity", "1e400"}) {
    EXPECT_EQ(ParseReal(text, '.'), std::nullopt) << text;
    EXPECT_EQ(ParseReal32(text, '.'), std::nullopt) << text;
  }
  // Beyond single precision only where the value is stored in single precision.
  EXPECT_EQ(ParseReal("1e39", '.'), 1e39);
  EXPECT_EQ(ParseReal32("1e39", '.'), std::nullopt);
  EXPECT_EQ(ParseReal32("-3.4e38", '.'), -3.4e38f);
  EXPECT_EQ(ParseReal32("0,1", ','), 0.1f);
}

TEST(ParseInt, WholeNumbersOnly) {
  // Leading zeros read as decimal, while fractions, text after the number, and anything past
  // INT32_MAX give no value.
  const std::pair<const char*, std::optional<int32_t>> cases[] = {
      {"123", 123},
      {" 42 ", 42},
      {"+7", 7},
      {"-7", -7},
      {"0000100", 100},
      {"1.0", std::nullopt},
      {"", std::nullopt},
      {"+-1", std::nullopt},
      {"12a", std::nullopt},
      {"2147483647", 2147483647},
      {"2147483648", std::nullopt},
      {"1000000\tpipe", std::nullopt},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseInt(text), value) << '"' << text << '"';
  EXPECT_EQ(IntOrZero("x"), 0);
}

}  // namespace
}  // namespace telk
