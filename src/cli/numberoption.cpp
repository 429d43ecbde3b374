/*
 * Validates numeric option values. Both readers parse with a point as the decimal separator and go
 * through one check, so every command words a bad value the same way, naming the option and its
 * text.
 */
#include "cli/numberoption.h"

#include <cmath>

#include "cli/options.h"
#include "shell/numbertext.h"

namespace telk::cli {
namespace {

[[noreturn]] void Refuse(std::string_view option, const std::string& text, const char* why) {
  throw TUsageError(std::string(option) + ": «" + text + "» — " + why);
}

double Checked(std::string_view option, const std::string& text, std::optional<double> value,
               TNumberRule rule) {
  if (!value) Refuse(option, text, "не число");
  // Non-finite values are refused under every rule, so even Finite rejects "inf" or "nan".
  if (!std::isfinite(*value)) Refuse(option, text, "нужно конечное число");
  switch (rule) {
    case TNumberRule::Finite:
      break;
    case TNumberRule::Positive:
      // Zero and negatives are refused; for example "--step 0" fails with the "больше нуля"
      // message.
      if (!(*value > 0)) Refuse(option, text, "нужно число больше нуля");
      break;
    case TNumberRule::NotNegative:
      if (*value < 0) Refuse(option, text, "нужно число не меньше нуля");
      break;
    case TNumberRule::NonZero:
      if (*value == 0) Refuse(option, text, "нужно число, не равное нулю");
      break;
  }
  return *value;
}

}  // namespace

double NumberOption(std::string_view option, const std::string& text, TNumberRule rule) {
  return Checked(option, text, ParseReal(text, '.'), rule);
}

float Number32Option(std::string_view option, const std::string& text, TNumberRule rule) {
  const std::optional<float> value = ParseReal32(text, '.');
  // The float is widened to double only for checking and then narrowed back, which loses nothing
  // because it began as a float.
  return static_cast<float>(
      Checked(option, text, value ? std::optional<double>(*value) : std::nullopt, rule));
}

}  // namespace telk::cli
