#include "shell/numbertext.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "shell/digitchars.h"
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

using Wide = unsigned __int128;

constexpr int kLargestPowerOfFive = 44;  // 2^24 * 5^44 still fits in 128 bits

constexpr std::array<Wide, kLargestPowerOfFive + 1> kPowersOfFive = [] {
  std::array<Wide, kLargestPowerOfFive + 1> powers{};
  powers[0] = 1;
  for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 5;
  return powers;
}();

constexpr uint64_t kLow15 = 100000000000000;    // 1E14, the smallest 15-digit number
constexpr uint64_t kHigh15 = 1000000000000000;  // 1E15

constexpr Wide PowerOfTen(int n) {
  Wide power = 1;
  while (n-- > 0) power *= 10;
  return power;
}

// Writes n (below 10^15) as fifteen digits. The pairs of digits come from independent
// divisions (by constants: multiplications), not from a chain of them.
void WriteFifteenDigits(uint64_t n, char* out) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  const auto high = static_cast<uint32_t>(n / 100000000);  // 7 digits
  const auto low = static_cast<uint32_t>(n % 100000000);   // 8 digits
  const uint32_t h1 = high / 10000, h2 = high % 10000;     // 3 and 4 digits
  const uint32_t l1 = low / 10000, l2 = low % 10000;       // 4 and 4 digits
  out[0] = static_cast<char>('0' + h1 / 100);
  std::memcpy(out + 1, kPairs + 2 * (h1 % 100), 2);
  std::memcpy(out + 3, kPairs + 2 * (h2 / 100), 2);
  std::memcpy(out + 5, kPairs + 2 * (h2 % 100), 2);
  std::memcpy(out + 7, kPairs + 2 * (l1 / 100), 2);
  std::memcpy(out + 9, kPairs + 2 * (l1 % 100), 2);
  std::memcpy(out + 11, kPairs + 2 * (l2 / 100), 2);
  std::memcpy(out + 13, kPairs + 2 * (l2 % 100), 2);
}

// The 15-digit rounding of a positive single-precision value, computed exactly with 128-bit
// integers: the value is m * 2^e, and m * 2^e * 10^k is split into whole part and rest.
// False for values below about 1E-30, which take the general path.
// Fifteen significant digits and the decimal exponent of the first one.
struct Rounded {
  char digits[kSignificantDigits];
  int exponent = 0;
};

bool RoundedFloatDigits(float value, Rounded& result) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const uint32_t biased = (bits >> 23) & 0xFF;
  const Wide mantissa = biased == 0 ? (bits & 0x7FFFFF) : ((bits & 0x7FFFFF) | 0x800000);
  const int exponent = biased == 0 ? -149 : static_cast<int>(biased) - 150;

  // floor(log10(value)), or one less: the loop corrects it.
  const int topBit = exponent + 31 - std::countl_zero(static_cast<uint32_t>(mantissa));
  int decimal =
      topBit >= 0 ? (topBit * 78913) >> 18 : -((-topBit * 78913 + (1 << 18) - 1) >> 18) - 1;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = kSignificantDigits - 1 - decimal;  // value * 10^k has 15 whole digits
    Wide whole = 0;
    bool roundUp = false;
    if (k >= 0) {
      if (k > kLargestPowerOfFive) return false;
      const Wide scaled = mantissa * kPowersOfFive[static_cast<size_t>(k)];  // * 2^(k + exponent)
      const int shift = k + exponent;
      if (shift >= 0) {
        if (shift > 60) return false;
        whole = scaled << shift;
      } else {
        const int s = -shift;
        whole = scaled >> s;
        const Wide rest = scaled - (whole << s);
        roundUp = rest >= (Wide{1} << (s - 1));
      }
    } else {
      if (exponent < 0 || -k > 30) return false;
      const Wide scaled = mantissa << exponent;
      const Wide divisor = PowerOfTen(-k);
      whole = scaled / divisor;
      roundUp = 2 * (scaled % divisor) >= divisor;
    }
    if (whole < kLow15) {
      --decimal;
      continue;
    }
    if (whole >= kHigh15) {
      ++decimal;
      continue;
    }
    uint64_t digits = static_cast<uint64_t>(whole) + (roundUp ? 1 : 0);
    if (digits == kHigh15) {
      digits = kLow15;
      ++decimal;
    }
    WriteFifteenDigits(digits, result.digits);
    result.exponent = decimal;
    return true;
  }
  return false;
}

// The common case of RoundedFloatDigits, values written in fixed notation (decimal
// exponents -4 to 14), from a table made once for each binary exponent: within a binade
// m * 2^e (m from 2^23 to 2^24) the decimal exponent d takes one value, or two with a
// mantissa threshold between them, and for each d one multiplication and one shift give
// twice value * 10^(14 - d), whose last bit decides the rounding.
struct FixedScaling {
  uint64_t multiplier = 0;
  uint8_t shift = 0;
  int8_t decimal = kNoFixedScaling;
  static constexpr int8_t kNoFixedScaling = 127;
};

struct Binade {
  uint32_t threshold = 0;  // mantissas from here on reach the next power of ten
  FixedScaling below, from;
};

// m * 2^e >= 10^q, exactly, for the moderate exponents the table needs.
constexpr bool ReachesPowerOfTen(uint64_t m, int e, int q) {
  if (q >= 0) {
    const Wide power = PowerOfTen(q);
    return e >= 0 ? (Wide{m} << e) >= power : Wide{m} >= (power << -e);
  }
  const Wide scaled = Wide{m} * PowerOfTen(-q);
  return e >= 0 || scaled >= (Wide{1} << -e);
}

constexpr FixedScaling ScalingFor(int e, int decimal) {
  FixedScaling scaling;
  if (decimal < -4 || decimal >= kSignificantDigits) return scaling;
  const int k = kSignificantDigits - 1 - decimal;  // 0 .. 18
  const int shift = k + e;
  const auto five = static_cast<uint64_t>(kPowersOfFive[static_cast<size_t>(k)]);
  if (shift >= 0) {
    scaling.multiplier = five << (shift + 1);
  } else {
    scaling.multiplier = five;
    scaling.shift = static_cast<uint8_t>(-shift - 1);
  }
  scaling.decimal = static_cast<int8_t>(decimal);
  return scaling;
}

constexpr std::array<Binade, 256> kBinades = [] {
  std::array<Binade, 256> binades{};
  for (int biased = 1; biased < 255; ++biased) {
    const int e = biased - 150;
    const int topBit = e + 23;
    const int decimal = (topBit * 78913) >> 18;  // floor(log10(2^topBit)); >> floors
    Binade& binade = binades[static_cast<size_t>(biased)];
    binade.threshold = 1u << 24;
    if (decimal < -6 || decimal > kSignificantDigits) continue;
    if (!ReachesPowerOfTen(1u << 23, e, decimal) || ReachesPowerOfTen(1u << 23, e, decimal + 1)) {
      throw "the binade's first value is not of its decimal exponent";  // stops the compiler
    }
    // The first mantissa at which the value reaches 10^(decimal + 1), if any.
    uint32_t low = 1u << 23, high = 1u << 24;
    while (low < high) {
      const uint32_t middle = (low + high) / 2;
      if (ReachesPowerOfTen(middle, e, decimal + 1)) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    binade.threshold = low;
    binade.below = ScalingFor(e, decimal);
    binade.from = ScalingFor(e, decimal + 1);
  }
  return binades;
}();

[[gnu::always_inline]] inline bool RoundedFloatDigitsFast(uint32_t magnitude, uint64_t& whole,
                                                          int& decimal) {
  const Binade& binade = kBinades[magnitude >> 23];
  const uint32_t mantissa = (magnitude & 0x7FFFFF) | 0x800000;
  const FixedScaling& scaling = mantissa >= binade.threshold ? binade.from : binade.below;
  if (scaling.decimal == FixedScaling::kNoFixedScaling) return false;
  const auto twice = static_cast<uint64_t>((Wide{mantissa} * scaling.multiplier) >> scaling.shift);
  whole = (twice + 1) >> 1;  // an exact half goes up: away from zero
  decimal = scaling.decimal;
  if (whole == kHigh15) {  // 999999999999999.5 and up rounded to the next power of ten
    whole = kLow15;
    ++decimal;
  }
  return true;
}

// The value rounded to 15 significant digits, an exact tie rounded away from zero.
Rounded RoundedDigits(double value) {
  Rounded result;
  if (const auto single = static_cast<float>(value); static_cast<double>(single) == value) {
    if (RoundedFloatDigits(single, result)) return result;
  }
  // The shortest text that reads back as the value: when it has 15 digits or fewer it is
  // also the value rounded to 15 digits, since a normal double is finer than that grid.
  // (Values that came from single precision rarely are that short: skip the try for them.)
  if (value >= std::numeric_limits<double>::min() &&
      static_cast<double>(static_cast<float>(value)) != value) {
    const Digits shortest = Scientific(value, -1);
    if (shortest.digits.size() <= kSignificantDigits) {
      std::memset(result.digits, '0', kSignificantDigits);
      std::memcpy(result.digits, shortest.digits.data(), shortest.digits.size());
      result.exponent = shortest.exponent;
      return result;
    }
  }
  // 17 correctly rounded digits decide the rounding at 15, except when the 16th and 17th
  // read "50": then the value may be an exact tie, and only its exact expansion tells.
  Digits wide = Scientific(value, 16);
  if (wide.digits[kSignificantDigits] == '5' && wide.digits[kSignificantDigits + 1] == '0') {
    wide = Scientific(value, 780);  // exact: a tie has '5' and zeros after it, and goes up
  }
  const bool roundUp = wide.digits[kSignificantDigits] >= '5';
  std::memcpy(result.digits, wide.digits.data(), kSignificantDigits);
  result.exponent = wide.exponent;
  if (roundUp) {
    int i = kSignificantDigits - 1;
    while (i >= 0 && result.digits[i] == '9') result.digits[i--] = '0';
    if (i >= 0) {
      ++result.digits[i];
    } else {
      result.digits[0] = '1';  // 999..9 rounded up: 100..0, one decade higher
      ++result.exponent;
    }
  }
  return result;
}

// Writes the text of a value rounded to 15 digits (its digits and the exponent of the
// first one) in the program's general format.
void AppendRounded(std::string& text, bool negative, const char* digits, int e,
                   char decimalSeparator) {
  // Trailing zeros go: the last eight digits are looked at as one word first.
  int count = kSignificantDigits;
  uint64_t tail;
  std::memcpy(&tail, digits + 7, sizeof tail);
  tail ^= 0x3030303030303030;  // '0' bytes become zero bytes
  if (tail != 0) {
    count -= std::countl_zero(tail) / 8;
  } else {
    count = 7;
    while (count > 1 && digits[count - 1] == '0') --count;
  }

  char buffer[48];
  char* out = buffer;
  if (negative) *out++ = '-';
  auto put = [&](const char* from, int n) {
    std::memcpy(out, from, static_cast<size_t>(n));
    out += n;
  };
  auto zeros = [&](int n) {
    std::memset(out, '0', static_cast<size_t>(n));
    out += n;
  };
  if (e >= -4 && e < kSignificantDigits) {
    if (e < 0) {
      *out++ = '0';
      *out++ = decimalSeparator;
      zeros(-e - 1);
      put(digits, count);
    } else if (count <= e + 1) {
      put(digits, count);
      zeros(e + 1 - count);
    } else {
      put(digits, e + 1);
      *out++ = decimalSeparator;
      put(digits + e + 1, count - e - 1);
    }
  } else {
    *out++ = digits[0];
    if (count > 1) {
      *out++ = decimalSeparator;
      put(digits + 1, count - 1);
    }
    *out++ = 'E';
    const auto r = std::to_chars(out, buffer + sizeof buffer, e);
    out = r.ptr;
  }
  text.append(buffer, static_cast<size_t>(out - buffer));
}

// NaN, the infinities and zero; false for any other value.
[[gnu::always_inline]] inline bool AppendSpecial(std::string& text, double value) {
  if (std::isnan(value)) {
    text += "NAN";
  } else if (std::isinf(value)) {
    text += value < 0 ? "-INF" : "INF";
  } else if (value == 0) {
    text += '0';
  } else {
    return false;
  }
  return true;
}

// WriteReal's texts off its quick path: infinities, NaN and the exponent form. Kept out of
// line so that the quick path needs few registers.
[[gnu::noinline, gnu::cold]] char* WriteRareReal(char* out, float value, char decimalSeparator) {
  std::string text;
  if (!AppendSpecial(text, value)) {
    const Rounded d = RoundedDigits(std::fabs(static_cast<double>(value)));
    AppendRounded(text, std::signbit(value), d.digits, d.exponent, decimalSeparator);
  }
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

std::string FormatReal(double value, char decimalSeparator) {
  std::string text;
  AppendReal(text, value, decimalSeparator);
  return text;
}

char* WriteReal(char* out, float value, char decimalSeparator) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const uint32_t magnitude = bits & 0x7FFFFFFF;
  if (magnitude == 0) {
    *out = '0';
    return out + 1;
  }
  const bool negative = bits != magnitude;
  uint64_t whole;
  int e;
  if (magnitude >= 0x7F800000 || !RoundedFloatDigitsFast(magnitude, whole, e) ||
      e >= kSignificantDigits) {
    return WriteRareReal(out, value, decimalSeparator);
  }
  // The fifteen digits as the bytes of one 128-bit word, first digit lowest, and the text
  // put together in registers: no byte is written and read back.
  const uint64_t high = EightDigitChars(static_cast<uint32_t>(whole / 100000000));  // '0' first
  const uint64_t low = EightDigitChars(static_cast<uint32_t>(whole % 100000000));
  const Wide digits = Wide{high >> 8} | (Wide{low} << 56);
  const uint64_t zeroBytes = low ^ 0x3030303030303030;
  // Trailing zeros are zero bytes at the top once '0' is taken away (the top byte of the
  // shifted first word is empty, and counts as one).
  const int count = zeroBytes != 0 ? kSignificantDigits - std::countl_zero(zeroBytes) / 8
                                   : 8 - std::countl_zero((high >> 8) ^ 0x0030303030303030) / 8;
  if (negative) *out++ = '-';
  if (e < 0) {  // 0.000ddd
    std::memcpy(out, "0.000000", 8);
    out[1] = decimalSeparator;
    const int lead = 1 - e;  // "0." and the zeros after it
    std::memcpy(out + lead, &digits, sizeof digits);
    return out + lead + count;
  }
  if (count <= e + 1) {  // a whole number: its trailing zeros are digits
    std::memcpy(out, &digits, sizeof digits);
    return out + e + 1;
  }
  const int point = 8 * (e + 1);
  const Wide withPoint = (digits & ((Wide{1} << point) - 1)) |
                         (Wide{static_cast<unsigned char>(decimalSeparator)} << point) |
                         ((digits >> point) << (point + 8));
  std::memcpy(out, &withPoint, sizeof withPoint);
  return out + count + 1;
}

void AppendReal(std::string& text, float value, char decimalSeparator) {
  char buffer[kRealRoom];
  text.append(buffer, static_cast<size_t>(WriteReal(buffer, value, decimalSeparator) - buffer));
}

void AppendReal(std::string& text, double value, char decimalSeparator) {
  if (const auto single = static_cast<float>(value); static_cast<double>(single) == value) {
    AppendReal(text, single, decimalSeparator);  // the same text, sooner
    return;
  }
  AppendRealGeneral(text, value, decimalSeparator);
}

void AppendRealGeneral(std::string& text, double value, char decimalSeparator) {
  if (AppendSpecial(text, value)) return;
  const Rounded d = RoundedDigits(std::fabs(value));
  AppendRounded(text, value < 0, d.digits, d.exponent, decimalSeparator);
}

std::string FormatRealExact(double value, char decimalSeparator) {
  if (!std::isfinite(value) || value == 0) return FormatReal(value, decimalSeparator);
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);  // shortest round trip
  std::string text;
  for (const char* c = buffer; c != r.ptr; ++c) {
    if (*c == '.') {
      text += decimalSeparator;
    } else if (*c == 'e') {
      text += 'E';
      const char* exponent = c + 1;
      if (*exponent == '+') ++exponent;
      if (*exponent == '-') text += *exponent++;
      while (*exponent == '0' && exponent + 1 != r.ptr) ++exponent;
      text.append(exponent, static_cast<size_t>(r.ptr - exponent));
      break;
    } else {
      text += *c;
    }
  }
  return text;
}

std::optional<double> ParseReal(std::string_view text, char decimalSeparator) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // Rewrite into the form from_chars reads: digits, '.', exponent; nothing else passes.
  // (Short texts, nearly all of them, stay on the stack.)
  struct Plain {
    char small[64];
    std::string large;
    size_t n = 0;
    void push_back(char c) {
      if (n < sizeof small) {
        small[n++] = c;
        return;
      }
      if (large.empty()) large.assign(small, n);
      large.push_back(c);
      ++n;
    }
    const char* data() const { return large.empty() ? small : large.data(); }
    size_t size() const { return n; }
  } plain;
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

std::optional<float> ParseReal32(std::string_view text, char decimalSeparator) {
  const std::optional<double> value = ParseReal(text, decimalSeparator);
  if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*value);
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
