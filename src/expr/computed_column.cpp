// Computed columns. Adding one installs the expression hooks through which the field-value
// and field-type code reach them.
#include "expr/computed_column.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "expr/arithmetic.h"
#include "expr/expression_hooks.h"
#include "expr/parentheses.h"
#include "expr/string_functions.h"
#include "expr/substitute.h"
#include "table/field_value.h"
#include "table/table_file.h"

namespace zelt {

namespace {

// The entry of computed column i, or none for a real field, a free entry or no column table.
ColumnEntry* Entry(const OpenTable& table, int i) {
  if (!table.computedColumns || i < table.fieldCount || i >= kMaxFields) return nullptr;
  ColumnEntry& e = table.computedColumns->entries[size_t(i)];
  return e.columnName.empty() ? nullptr : &e;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

int AddComputedColumn(OpenTable& table, std::string_view name, std::string_view expression) {
  if (!table.computedColumns || name.empty() || expression.empty()) return -1;
  for (int i = table.fieldCount; i < kMaxFields; ++i) {
    ColumnEntry& e = table.computedColumns->entries[size_t(i)];
    if (!e.columnName.empty()) continue;
    e.visible = e.readOnly = e.third = 1;
    e.columnName.assign(name);
    e.columnExpression.assign(expression);
    ++table.computedColumns->computedCount;
    InstallExpressionHooks();
    return i;
  }
  return -1;
}

int FindComputedColumn(const OpenTable& table, std::string_view name) {
  if (!table.computedColumns) return -1;
  for (int i = table.fieldCount; i < kMaxFields; ++i) {
    const ColumnEntry& e = table.computedColumns->entries[size_t(i)];
    if (!e.columnName.empty() && SameName(e.columnName, name)) return i;
  }
  return -1;
}

int RemoveComputedColumn(OpenTable& table, int i) {
  ColumnEntry* e = Entry(table, i);
  if (!e) return 0;
  e->columnName.clear();
  e->columnName.shrink_to_fit();
  e->columnExpression.clear();
  e->columnExpression.shrink_to_fit();
  --table.computedColumns->computedCount;
  return 1;
}

int RemoveComputedColumn(OpenTable& table, std::string_view name) {
  return RemoveComputedColumn(table, FindComputedColumn(table, name));
}

bool IsComputedColumnNumeric(const OpenTable& table, int i) {
  const ColumnEntry* e = Entry(table, i);
  if (!e) return false;
  std::string_view s = e->columnExpression;
  size_t start = 0;
  for (size_t k = 0; k <= s.size(); ++k) {
    if (k < s.size() && !std::strchr("+-*/() ", s[k])) continue;
    if (k > start) {
      std::string_view word = s.substr(start, k - start);
      for (int f = 0; f < table.fieldCount; ++f) {
        if (SameName(table.fields[size_t(f)].Name(), word)) {
          if (IsNumericField(table, f)) return true;
          break;
        }
      }
    }
    start = k + 1;
  }
  return false;
}

bool ComputedColumnText(OpenTable& table, int i, std::string& out) {
  const ColumnEntry* e = Entry(table, i);
  if (!e) return false;
  Substitution s = SubstituteFields(table, e->columnExpression);
  if (s.tooLong) return false;
  if (s.numeric) {
    ArithmeticResult r = EvaluateArithmetic(std::string_view(s.text));
    if (!r.ok) return false;
    char buffer[400];  // "%20.6f" of the largest double is about 317 characters
    std::snprintf(buffer, sizeof buffer, "%20.6f", r.value);
    out.assign(buffer);
    return true;
  }
  // Unbalanced outer parentheses go unless parentheses are taken literally.
  out.assign(table.literalBrackets ? std::string_view(s.text) : StripUnbalancedParentheses(s.text));
  ExpandStringFunctions(out, table);
  return true;
}

bool ComputedColumnText(OpenTable& table, std::string_view name, std::string& out) {
  return ComputedColumnText(table, FindComputedColumn(table, name), out);
}

double ComputedColumnNumber(OpenTable& table, int i) {
  const ColumnEntry* e = Entry(table, i);
  if (!e) return 0;
  Substitution s = SubstituteFields(table, e->columnExpression);
  if (s.tooLong || !s.numeric) return 0;
  return EvaluateArithmetic(std::string_view(s.text)).value;
}

double ComputedColumnNumber(OpenTable& table, std::string_view name) {
  return ComputedColumnNumber(table, FindComputedColumn(table, name));
}

}  // namespace zelt
