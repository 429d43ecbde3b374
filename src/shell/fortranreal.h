#pragma once

#include <optional>
#include <string_view>

namespace telk {

// A real as Fortran writes it: an optional sign, digits with an optional point, and an
// optional exponent — with its letter (E or D, either case) or, when three digits do not
// leave room for the letter, with its sign alone (1.234567-100). The nearest
// single-precision value (zero or infinite beyond its range); none when the text is not
// such a number.
std::optional<float> ParseFortranReal(std::string_view text);

}  // namespace telk
