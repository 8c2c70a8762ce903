// The one set of expression hooks of the program.
#include "table/expression_hooks.h"

namespace zelt {

ExpressionHooks& TableExpressionHooks() {
  static ExpressionHooks hooks;
  return hooks;
}

}  // namespace zelt
