// Record lists: the text "1-3,7;9" naming 1-based view rows and ranges of them, walked by
// group commands and the export, and built from the browse selection.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "table/open_table.h"

namespace zelt {

// Called with a 0-based view position.
using ListedRecordOperation = std::function<void(int32_t row)>;

// Pieces are separated by ',' or ';'; a piece is a number n (position n - 1) or a range a-b
// (positions a - 1 up to b - 1, ascending). Each number is read as decimal digits after
// optional blanks; anything after its digits is ignored. Pieces whose number (or start)
// reads as 0 or as no number are skipped, a range ending before its start names nothing,
// and positions at or past the end of the view are never passed on. The list text is left
// as it was. Returns how many times the operation was called.
int32_t ForEachListedRecord(OpenTable& table, const ListedRecordOperation& operation, std::string_view list);
// The rows the list names, in its order (as ForEachListedRecord visits them).
std::vector<int32_t> ListedRows(OpenTable& table, std::string_view list);
// True when no row occurs twice in `rows` (rows below 0 are not expected).
bool RowsAreDistinct(const std::vector<int32_t>& rows);
// The same over a view of `visibleCount` rows, without a table.
int32_t ForEachListedRow(int32_t visibleCount, const ListedRecordOperation& operation, std::string_view list);

// The record list of a selection of 0-based rows (any order, duplicates allowed): 1-based
// numbers ascending, runs of consecutive numbers as "a-b", pieces joined by ','. Rows 0, 1,
// 2 and 6 give "1-3,7". Returns whether the selection holds any row.
bool SelectionText(const std::vector<int32_t>& selection, std::string& text);

}  // namespace zelt
