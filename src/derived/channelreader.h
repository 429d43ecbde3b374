#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "derived/channelnode.h"

namespace telk {

// An expression read: its nodes, each a text for the expression library with what its
// variables stand for, and the table's columns it reads, each once, in increasing order.
struct TReadChannel {
  std::unique_ptr<TNode> root;
  std::vector<size_t> columns;
};

// Reads the expression against the table's column names, rewriting the names, codes, code
// patterns and functions of whole histories into variables of the library's text; the
// library reads every node at once. Throws TExpressionError at the first fault.
TReadChannel ReadChannel(std::string_view text, const std::vector<std::string>& columns);

}  // namespace telk
