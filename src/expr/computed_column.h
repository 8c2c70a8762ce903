// Computed columns: named expressions over the record, kept in the column table after the
// real fields (field numbers from fieldCount on), with their values as text and as numbers.
#pragma once

#include <string>
#include <string_view>

#include "table/open_table.h"

namespace zelt {

// Adds into the first free entry after the real fields; returns its field number, or -1
// when the table has no column table, the name or the expression is empty, or all is full.
int AddComputedColumn(OpenTable& table, std::string_view name, std::string_view expression);
// Field number of the computed column of that name (ASCII case ignored), -1 when absent.
int FindComputedColumn(const OpenTable& table, std::string_view name);
// 1 when a column was removed, 0 when there was none.
int RemoveComputedColumn(OpenTable& table, int i);
int RemoveComputedColumn(OpenTable& table, std::string_view name);

// Numeric when any word of the expression (split at + - * / ( ) and blanks) names a numeric
// real field.
bool IsComputedColumnNumeric(const OpenTable& table, int i);

// Value of the record in recordBuffer as text: numbers printed with "%20.6f", texts after
// their outer parentheses and string functions are resolved. False when there is no value
// (no such column, an arithmetic error, a text too long to hold).
bool ComputedColumnText(OpenTable& table, int i, std::string& out);
bool ComputedColumnText(OpenTable& table, std::string_view name, std::string& out);
// Value as a number: the numeric result, 0 for texts, errors and unknown columns.
double ComputedColumnNumber(OpenTable& table, int i);
double ComputedColumnNumber(OpenTable& table, std::string_view name);

}  // namespace zelt
