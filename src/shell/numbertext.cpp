#include "shell/numbertext.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "shell/trim.h"

namespace telk {
namespace {

constexpr int kSignificantDigits = 15;

// Decimal digits of a positive finite value and the exponent of its first digit.
struct Digits {
  std::string digits;  // no leading zero, at least one digit
  int exponent = 0;
};

// Splits the output of to_chars in scientific format ("d.ddde-xx") into digits and exponent.
Digits SplitScientific(std::string_view text) {
  Digits result;
  const size_t e = text.find('e');
  for (char c : text.substr(0, e)) {
    if (c != '.') result.digits.push_back(c);
  }
  const char* exponent = text.data() + e + 1;
  if (*exponent == '+') ++exponent;  // from_chars takes no plus sign
  std::from_chars(exponent, text.data() + text.size(), result.exponent);
  return result;
}

Digits Scientific(double value, int precision) {
  // 767 significant digits are enough for the exact value of any double.
  std::array<char, 1024> buffer;
  const auto r = precision < 0 ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                               std::chars_format::scientific)
                               : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                               std::chars_format::scientific, precision);
  return SplitScientific(std::string_view(buffer.data(), r.ptr - buffer.data()));
}


// The value rounded to 15 significant digits, an exact tie rounded away from zero.
Digits RoundedDigits(double value) {
  // The shortest text that reads back as the value: when it has 15 digits or fewer it is
  // also the value rounded to 15 digits, since a normal double is finer than that grid.
  // (Values that came from single precision rarely are that short: skip the try for them.)
  if (value >= std::numeric_limits<double>::min() && static_cast<double>(static_cast<float>(value)) != value) {
    Digits shortest = Scientific(value, -1);
    if (shortest.digits.size() <= kSignificantDigits) return shortest;
  }
  // 17 correctly rounded digits decide the rounding at 15, except when the 16th and 17th
  // read "50": then the value may be an exact tie, and only its exact expansion tells.
  Digits wide = Scientific(value, 16);
  if (wide.digits[kSignificantDigits] == '5' && wide.digits[kSignificantDigits + 1] == '0') {
    wide = Scientific(value, 780);  // exact: a tie has '5' and zeros after it, and goes up
  }
  const bool roundUp = wide.digits[kSignificantDigits] >= '5';
  Digits result{wide.digits.substr(0, kSignificantDigits), wide.exponent};
  if (roundUp) {
    int i = kSignificantDigits - 1;
    while (i >= 0 && result.digits[i] == '9') result.digits[i--] = '0';
    if (i >= 0) {
      ++result.digits[i];
    } else {
      result.digits.insert(result.digits.begin(), '1');
      result.digits.pop_back();
      ++result.exponent;
    }
  }
  return result;
}

}  // namespace

std::string FormatReal(double value, char decimalSeparator) {
  std::string text;
  AppendReal(text, value, decimalSeparator);
  return text;
}

void AppendReal(std::string& text, double value, char decimalSeparator) {
  if (std::isnan(value)) {
    text += "NAN";
    return;
  }
  if (std::isinf(value)) {
    text += value < 0 ? "-INF" : "INF";
    return;
  }
  if (value == 0) {
    text += '0';
    return;
  }

  Digits d = RoundedDigits(std::fabs(value));
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  const int count = static_cast<int>(d.digits.size());

  if (value < 0) text.push_back('-');
  if (d.exponent >= -4 && d.exponent < kSignificantDigits) {
    if (d.exponent < 0) {
      text += '0';
      text += decimalSeparator;
      text.append(static_cast<size_t>(-d.exponent - 1), '0');
      text += d.digits;
    } else if (count <= d.exponent + 1) {
      text += d.digits;
      text.append(static_cast<size_t>(d.exponent + 1 - count), '0');
    } else {
      text.append(d.digits, 0, static_cast<size_t>(d.exponent + 1));
      text += decimalSeparator;
      text.append(d.digits, static_cast<size_t>(d.exponent + 1));
    }
  } else {
    text += d.digits[0];
    if (count > 1) {
      text += decimalSeparator;
      text.append(d.digits, 1);
    }
    text += 'E';
    text += std::to_string(d.exponent);
  }
}

std::optional<double> ParseReal(std::string_view text, char decimalSeparator) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // The program's own texts for the special values read back.
  auto equalsIgnoringCase = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    }
    return true;
  };
  if (equalsIgnoringCase(text, "INF")) return negative ? -INFINITY : INFINITY;
  if (equalsIgnoringCase(text, "NAN")) return NAN;

  // Rewrite into the form from_chars reads: digits, '.', exponent; nothing else passes.
  std::string plain;
  plain.reserve(text.size());
  size_t mantissaDigits = 0;
  bool seenSeparator = false;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      plain.push_back(c);
      ++mantissaDigits;
    } else if (c == decimalSeparator && !seenSeparator) {
      plain.push_back('.');
      seenSeparator = true;
    } else {
      break;
    }
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < text.size()) {
    if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
    plain.push_back('e');
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain.push_back(text[i++]);
    const size_t exponentStart = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) plain.push_back(text[i]);
    if (i == exponentStart || i != text.size()) return std::nullopt;
  }
  double value = 0;
  const auto r =
      std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != plain.data() + plain.size()) return std::nullopt;
  return negative ? -value : value;
}

std::optional<int32_t> ParseInt(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text[0] == '-') return std::nullopt;
  }
  int32_t value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace telk
