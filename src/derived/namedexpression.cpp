/*
 * Splits "NAME = EXPRESSION" text and reads its expression as a channel, keeping where the
 * expression starts so that a fault's position points into the whole text the user wrote.
 */
#include "derived/namedexpression.h"

#include <algorithm>
#include <cctype>

#include "derived/derivedchannel.h"
#include "shell/error.h"

namespace telk {

TNamedExpression ParseNamedExpression(std::string_view text) {
  // A text without '=' gives npos here, and substr(0, npos) is the whole text; the check below
  // rejects it even when it is one word.
  const size_t equals = text.find('=');
  std::string_view name = text.substr(0, equals);
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) {
    name.remove_prefix(1);
  }
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) {
    name.remove_suffix(1);
  }
  const bool word = !name.empty() && !std::isdigit(static_cast<unsigned char>(name.front())) &&
                    std::all_of(name.begin(), name.end(), [](char c) {
                      return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                    });
  if (equals == std::string_view::npos || !word) {
    throw Error("Нужно ИМЯ = ВЫРАЖЕНИЕ, имя - одно слово из латинских букв, цифр и _: \"" +
                std::string(text) + "\"");
  }
  // The offset is the index just past '=', so the expression's 1-based positions add to it: in "dp
  // = a - b" it is 4, and the 'a' at position 2 of " a - b" becomes 6.
  return {std::string(name), std::string(text.substr(equals + 1)), equals + 1};
}

TDerivedChannel ParseNamedChannel(const TNamedExpression& named,
                                  const std::vector<std::string>& columns) {
  try {
    return TDerivedChannel::Parse(named.expression, columns);
  } catch (const TExpressionError& error) {
    // Only TExpressionError is caught; other errors pass through unshifted.
    throw TExpressionError(error.Position() + named.offset, error.What());
  }
}

}  // namespace telk
