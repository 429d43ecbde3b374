#pragma once

#include <string>
#include <string_view>

namespace telk::cli {

// What a numeric option takes.
enum class TNumberRule {
  Finite,       // any finite number
  Positive,     // a finite number above zero (a step, a length of time)
  NotNegative,  // a finite number, zero or more (a tolerance)
  NonZero,      // a finite number but zero (a divisor)
};

// The one reader of numbers in options: the value of `option` (named with its dashes, as
// "--cross"), with a point as the decimal separator. A value the option does not take is
// a usage error (exit 2) in one wording for every command: "--cross: «x» — не число".
double NumberOption(std::string_view option, const std::string& text,
                    TNumberRule rule = TNumberRule::Finite);
// The same for a value kept in single precision (times of the window, coefficients).
float Number32Option(std::string_view option, const std::string& text,
                     TNumberRule rule = TNumberRule::Finite);

}  // namespace telk::cli
