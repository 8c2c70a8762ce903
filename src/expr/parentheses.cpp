// Parenthesis helpers shared by conditions and computed columns.
#include "expr/parentheses.h"

namespace zelt {

std::string_view StripUnbalancedParentheses(std::string_view s) {
  long opens = 0, closes = 0;
  for (char c : s) {
    if (c == '(') ++opens;
    else if (c == ')') ++closes;
  }
  while (opens > closes && !s.empty() && s.front() == '(') {
    s.remove_prefix(1);
    --opens;
  }
  while (closes > opens && !s.empty() && s.back() == ')') {
    s.remove_suffix(1);
    --closes;
  }
  return s;
}

}  // namespace zelt
