#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace telk {

// "NAME = EXPRESSION": a derived channel as the user names it.
struct TNamedExpression {
  std::string name;
  std::string expression;
  size_t offset = 0;  // where the expression begins in the text the user wrote
};

// Splits the text at its first '='; the name (blanks around it dropped) must be one word of
// letters, digits and '_' not starting with a digit. Throws Error saying what is wanted.
TNamedExpression ParseNamedExpression(std::string_view text);

class TDerivedChannel;
// The channel of the expression over the columns; a wrong one throws TExpressionError placed
// in the whole text the user wrote ("NAME = …" included).
TDerivedChannel ParseNamedChannel(const TNamedExpression& named,
                                  const std::vector<std::string>& columns);

}  // namespace telk
