#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace telk {

// The text of a real as the program shows and writes it: 15 significant digits of the
// exact value, ties rounded away from zero, trailing zeros dropped; fixed notation from
// 0.0001 to below 1E15, otherwise mantissa, "E" and exponent (1E-5, -2.5E20).
// NaN and the infinities read NAN, INF, -INF; -0 reads 0.
std::string FormatReal(double value, char decimalSeparator);

// The shortest text that reads back as exactly the same double, in the same style
// (for files that must give back what was saved).
std::string FormatRealExact(double value, char decimalSeparator);

// FormatReal appended to a text, for writers of many numbers (single-precision values, the
// bulk of them, have a quicker path to the same text).
void AppendReal(std::string& text, double value, char decimalSeparator);
void AppendReal(std::string& text, float value, char decimalSeparator);
// The same text written at `out`, which must have kRealRoom bytes of room (bytes after the
// text may be overwritten); returns the end of the text. For writers of many numbers.
inline constexpr size_t kRealRoom = 48;
char* WriteReal(char* out, float value, char decimalSeparator);
// The same text by the general path only, without the single-precision shortcut (slower;
// the reference that checks the shortcut).
void AppendRealGeneral(std::string& text, double value, char decimalSeparator);

// A real written with the given decimal separator; leading and trailing blanks are
// allowed. Empty when the text is not a number: a finite number is asked for, so NaN,
// infinities and values beyond a double's range are no numbers either.
std::optional<double> ParseReal(std::string_view text, char decimalSeparator);

// A real written with a point or with a comma, as files from either kind of system are.
inline std::optional<double> ParseRealAnySeparator(std::string_view text) {
  if (auto value = ParseReal(text, '.')) return value;
  return ParseReal(text, ',');
}

// The standard conversion message for a text that is not a number.
inline std::string NotANumberMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid floating point value";
}

// The same for a value stored in single precision: beyond its range it is no number.
std::optional<float> ParseReal32(std::string_view text, char decimalSeparator);

// A whole number: optional sign and decimal digits, blanks around allowed.
// Empty when the text is not one or does not fit.
std::optional<int32_t> ParseInt(std::string_view text);

// The value of a whole number, 0 when the text does not read as one.
inline int32_t IntOrZero(std::string_view text) { return ParseInt(text).value_or(0); }

// The width and height of a picture's size text "WxH"; 0 for a part that is not a number.
struct TPixelSize {
  int width = 0, height = 0;
};
inline TPixelSize ParsePixelSize(std::string_view text) {
  const size_t x = text.find('x');
  return {IntOrZero(text.substr(0, x)),
          x == std::string_view::npos ? 0 : IntOrZero(text.substr(x + 1))};
}

}  // namespace telk
