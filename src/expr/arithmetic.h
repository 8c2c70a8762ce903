// Arithmetic over numbers, + - * / ^, parentheses and 18 mathematical functions: the
// calculator, the fill command, numeric conditions and the truth-value combination of filters.
#pragma once

#include <string>
#include <string_view>

namespace zelt {

// Longest expression the evaluator holds (its buffer is 80 characters with the terminator).
// A longer text is an error rather than being cut, so no shortened expression is ever
// evaluated as if it were the one the user wrote.
constexpr size_t kMaxArithmeticLength = 79;

struct ArithmeticResult {
  double value = 0;  // 0 whenever ok is false
  bool ok = false;
};

// Evaluates the text; any error (bad token, a token the grammar does not allow there, more
// than 30 stack entries, a quotient that is +infinity, a text over 79 characters) gives ok false.
ArithmeticResult EvaluateArithmetic(std::string_view text);
// The same, and on success the caller's text is left upper-cased (ASCII letters only).
ArithmeticResult EvaluateArithmetic(std::string& text);

}  // namespace zelt
