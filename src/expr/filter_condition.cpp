// The shared end of the filter commands and the query statements' WHERE clause.
#include "expr/filter_condition.h"

#include <cstring>
#include <utility>
#include <vector>

#include "expr/condition.h"
#include "expr/substitute.h"
#include "table/table_file.h"
#include "table/records.h"
#include "table/sort.h"

namespace zelt {

namespace {

// The filter and order in force, taken aside while a new filter runs over the whole table,
// so that a run that cannot be completed puts them back untouched.
struct ViewMaps {
  std::string filterText;
  std::vector<int32_t> filterMap;
  bool hasFilterMap = false;
  int32_t filterCount = 0;
  std::vector<int32_t> sortMap;
  bool hasSortMap = false;
  int32_t pendingKeyCount = 0;

  static ViewMaps Take(OpenTable& t) {
    ViewMaps m{std::move(t.filterText), std::move(t.filterMap), t.hasFilterMap, t.filterCount,
               std::move(t.sortMap),    t.hasSortMap,          t.pendingKeyCount};
    ClearFilter(t);
    return m;
  }
  void PutBack(OpenTable& t) {
    t.filterText = std::move(filterText);
    t.filterMap = std::move(filterMap);
    t.hasFilterMap = hasFilterMap;
    t.filterCount = filterCount;
    t.sortMap = std::move(sortMap);
    t.hasSortMap = hasSortMap;
    t.pendingKeyCount = pendingKeyCount;
  }
};

}  // namespace

bool HasComparison(std::string_view condition) {
  if (condition.empty()) return false;
  return condition.substr(0, condition.size() - 1).find_first_of("<>=~") != std::string_view::npos;
}

size_t FilterTextLength(const OpenTable& table, std::string_view condition, bool merge) {
  if (!merge || table.filterText.empty()) return condition.size();
  return table.filterText.size() + condition.size() + 5;  // "(" old ")&(" new ")"
}

FilterResult CheckFilterCondition(const OpenTable& table, std::string_view condition, bool merge) {
  if (!HasComparison(condition)) return FilterResult::kNoComparison;
  // A longer text would match no record at all: refused, so the filter in force stays.
  if (FilterTextLength(table, condition, merge) > kMaxConditionLength) return FilterResult::kTooLong;
  return FilterResult::kApplied;
}

FilterResult SetConditionFilter(OpenTable& table, std::string_view condition, bool merge,
                                const std::function<void(int32_t rows)>& start, const FilterProgress& progress) {
  const FilterResult check = CheckFilterCondition(table, condition, merge);
  if (check != FilterResult::kApplied) return check;
  ViewMaps old;
  if (!merge) old = ViewMaps::Take(table);
  if (start) start(VisibleCount(table));
  if (SetFilter(table, condition, progress) == kFilterNotEvaluated) {
    // A merged run leaves the maps and restores the text itself; a new one had dropped them.
    if (!merge) old.PutBack(table);
    return FilterResult::kNotEvaluated;
  }
  return FilterResult::kApplied;
}

std::optional<std::string> QuickFilterCondition(OpenTable& table, int32_t row, int field) {
  if (field < 0 || field >= table.fieldCount || !ReadRecord(table, row)) return std::nullopt;
  const auto& name = table.fields[size_t(field)].name;
  std::string condition(name.data(), strnlen(name.data(), name.size()));
  bool blankNumber = false;
  std::string value(ConditionFieldText(table, field, blankNumber));
  if (IsNumericField(table, field)) {
    // A blank number counts as zero on the field's side; the value says the same.
    if (blankNumber) value = "0";
    value.erase(0, value.find_first_not_of(' '));
    value.erase(value.find_last_not_of(' ') + 1);
    condition += "=" + value;
  } else {
    if (value.find_first_of("&|") != std::string::npos) return std::nullopt;  // connectives even in quotes
    const char quote = value.find('\'') == std::string::npos ? '\'' : '"';
    if (value.find(quote) != std::string::npos) return std::nullopt;
    // An empty text would equal every record over the shorter length: only the identical
    // (empty) text may pass.
    condition += value.empty() ? "==" : "=";
    condition += quote + value + quote;
  }
  // The record the value came from must pass; anything the language reads otherwise (a blank
  // or damaged number, brackets that do not balance) is no filter on this value.
  const int32_t hideDeleted = table.hideDeleted;
  table.hideDeleted = 0;
  const bool passes = MatchRecord(table, condition);
  table.hideDeleted = hideDeleted;
  if (!passes) return std::nullopt;
  return condition;
}

const char* FilterResultText(FilterResult result) {
  switch (result) {
    case FilterResult::kTooLong: return "The filter would be too long; the filter in force is kept.";
    case FilterResult::kNotEvaluated: return kConditionNotEvaluatedMessage;
    default: return "";
  }
}

}  // namespace zelt
