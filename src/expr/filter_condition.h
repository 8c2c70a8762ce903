// Setting a filter from a typed condition: the step the filter commands and the WHERE clause
// of a query statement share. It checks the condition, replaces or narrows the filter in force
// and runs it; a refused or failed condition leaves the view exactly as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "table/filter.h"
#include "table/open_table.h"

namespace zelt {

enum class FilterResult {
  kApplied,        // the new filter is in force
  kNoComparison,   // no < > = ~ before the last character: nothing happened
  kTooLong,        // the (merged) condition is longer than the condition limit: nothing happened
  kNotEvaluated,   // some record could not be evaluated: the view is as it was
};

// True when one of < > = ~ stands before the condition's last character. Braces do not count:
// the condition language has no such operators.
bool HasComparison(std::string_view condition);

// The condition text that would be in force: the condition itself, or with `merge` and a
// filter in force "(old)&(new)".
size_t FilterTextLength(const OpenTable& table, std::string_view condition, bool merge);

// What SetConditionFilter would refuse before touching anything (kApplied when nothing).
FilterResult CheckFilterCondition(const OpenTable& table, std::string_view condition, bool merge);

// Runs the condition as the table's filter: without `merge` it replaces the filter in force,
// with it the records that passed before must also pass the new condition. `start` is told
// the number of rows the run walks before it begins; `progress` is called after each.
FilterResult SetConditionFilter(OpenTable& table, std::string_view condition, bool merge,
                                const std::function<void(int32_t rows)>& start = {},
                                const FilterProgress& progress = {});

// The quick filter's condition for the value of `field` in view row `row`: the field's own
// name, "=" and the value as a condition sees it (stored digits for D and T, display text
// otherwise), quoted with a quote character the value does not hold; numbers stand unquoted.
// None when the condition language cannot say it: a computed column, a value holding both
// quote characters or a connective (& |), a record that cannot be read, or any other
// condition that the record itself would not pass.
std::optional<std::string> QuickFilterCondition(OpenTable& table, int32_t row, int field);
inline constexpr const char* kQuickFilterRefusedMessage = "The value of this cell cannot be written as a filter condition.";

// A short text for a refusal the user is told about; empty for kApplied and kNoComparison,
// which change nothing and say nothing.
const char* FilterResultText(FilterResult result);

}  // namespace zelt
