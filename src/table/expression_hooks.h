// The expression language as the table code reaches it: computed columns, conditions and
// case folding. The expression language fills in ExpressionHooks() (InstallExpressionHooks);
// until then computed columns have no value and are not numeric, no condition matches a
// record, and case folding leaves texts alone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "table/open_table.h"

namespace zelt {

struct ExpressionHooks {
  // Computed columns (field numbers from fieldCount on).
  bool (*columnText)(OpenTable& table, int i, std::string& out) = nullptr;  // false: no value
  double (*columnNumber)(OpenTable& table, int i) = nullptr;
  bool (*columnIsNumeric)(const OpenTable& table, int i) = nullptr;
  int (*findColumn)(const OpenTable& table, std::string_view name) = nullptr;  // -1 when absent
  // A condition tested on the record in recordBuffer, with the work area of a filter run.
  bool (*matchRecord)(OpenTable& table, std::string_view condition) = nullptr;
  void (*allocateConditionWorkArea)(OpenTable& table) = nullptr;
  void (*freeConditionWorkArea)(OpenTable& table) = nullptr;
  // Since the work area was allocated, some record's condition could not be evaluated.
  bool (*conditionUnevaluable)(const OpenTable& table) = nullptr;
  // Upper-case folding of texts compared without regard to case.
  void (*foldUpper)(const OpenTable& table, char* text, size_t length) = nullptr;
};

ExpressionHooks& TableExpressionHooks();

}  // namespace zelt
