// Commands that compute over the current table or change many records at once: the
// Calculator, Fill, Sum, and the deletion marks of all records or of a list of records.
#pragma once

#include <string>
#include <string_view>

#include "table/open_table.h"

namespace zelt {

// Shift+F4: an expression over the current record's fields, its result shown while it is
// typed and, on OK, stored in a chosen field of the current record.
void CalculatorCommand(OpenTable& table);
// The calculator's value of `expression` for the record in recordBuffer; false when it has
// none (it does not evaluate, or its result is not finite). `text` gets the value as "%f".
bool CalculatorValue(OpenTable& table, std::string_view expression, double& value, std::string& text);

// Tools, Fill: an expression (or a progression) stored in a chosen field of every record of
// the view or of the listed records.
void FillCommand(OpenTable& table);

// Ctrl+F2: the totals of the current column over the view or the selected records.
void SumCommand(OpenTable& table);

// Tools, All: delete, recall or invert the deletion mark of every record of the view.
void GroupAllCommand(OpenTable& table, int action);
void GroupAllDelete(OpenTable& table);
void GroupAllRecall(OpenTable& table);
void GroupAllInverse(OpenTable& table);
// Tools, Group: the Group operation dialog with its action preset.
void GroupOperationCommand(OpenTable& table, int action);
void GroupDelete(OpenTable& table);
void GroupRecall(OpenTable& table);
void GroupInverse(OpenTable& table);

}  // namespace zelt
