#pragma once

#include <cstddef>
#include <string_view>

#include "derived/channelnode.h"

namespace telk {

// The user's place (from 1) of a place in a node's text.
size_t OriginalPlace(const TNode& node, size_t at);

// The expression library's fault in a node of the user's `text`, told in the user's words at
// the user's place: a variable of ours named by the text it stands for.
TExpressionError ExplainedFault(const mu::Parser::exception_type& fault, const TNode& node,
                                std::string_view text);

}  // namespace telk
