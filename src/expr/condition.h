// Conditions: one comparison of a left and a right text (numeric when a numeric field is
// named), and compound conditions joined by & and | with parentheses, tested on a record.
#pragma once

#include <string_view>

#include "table/filter.h"  // kAllRecords
#include "table/open_table.h"

namespace zelt {

// Longest compound condition text the work area holds; a longer one matches no record.
constexpr size_t kMaxConditionLength = 1023;

// One comparison against the record in recordBuffer: '1' true, '0' false.
char EvaluateCondition(OpenTable& table, std::string_view condition);

// A compound condition against the record in recordBuffer. During a filter run (filterWork
// present) the analysis of the condition text is made once and kept in the work area.
bool MatchRecord(OpenTable& table, std::string_view condition);

// The work area of a filter run: allocated when the run starts, freed when it ends.
void AllocateConditionWorkArea(OpenTable& table);
// True when, since the work area was allocated, a record's condition could not be
// evaluated: after substitution its text passed kMaxSubstitutedLength. Such a record does
// not match, but a filter must not pass that off as an empty result.
bool ConditionUnevaluable(const OpenTable& table);
inline constexpr const char* kConditionNotEvaluatedMessage = "The condition could not be evaluated.";
void FreeConditionWorkArea(OpenTable& table);

}  // namespace zelt
