// The expression language's entries into the table code's hooks.
#include "expr/expression_hooks.h"

#include "expr/case_fold.h"
#include "expr/computed_column.h"
#include "expr/condition.h"
#include "table/expression_hooks.h"

namespace zelt {

void InstallExpressionHooks() {
  ExpressionHooks& hooks = TableExpressionHooks();
  hooks.columnText = static_cast<bool (*)(OpenTable&, int, std::string&)>(&ComputedColumnText);
  hooks.columnNumber = static_cast<double (*)(OpenTable&, int)>(&ComputedColumnNumber);
  hooks.columnIsNumeric = &IsComputedColumnNumeric;
  hooks.findColumn = &FindComputedColumn;
  hooks.matchRecord = &MatchRecord;
  hooks.allocateConditionWorkArea = &AllocateConditionWorkArea;
  hooks.freeConditionWorkArea = &FreeConditionWorkArea;
  hooks.conditionUnevaluable = &ConditionUnevaluable;
  hooks.foldUpper = &FoldUpper;
}

}  // namespace zelt
