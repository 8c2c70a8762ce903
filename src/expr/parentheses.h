// Parenthesis helpers shared by conditions and computed columns.
#pragma once

#include <string_view>

namespace zelt {

// Removes outer parentheses that have no partner: a leading "(" while "(" outnumber ")",
// then a trailing ")" while ")" outnumber "(".
std::string_view StripUnbalancedParentheses(std::string_view s);

}  // namespace zelt
