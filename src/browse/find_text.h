// Text search over the browse view: the walk from cell to cell that finds the next display
// text holding a search text, and the replacement of the found text inside one field.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "table/open_table.h"

namespace zelt {

enum SearchDirection : int { kSearchDown = 0, kSearchUp = 1, kSearchAll = 2 };

struct SearchRequest {
  std::string text;            // as typed (screen code page)
  int direction = kSearchDown;
  bool byField = false;        // only `searchColumn`
  int searchColumn = 0;        // a column position
  bool again = false;          // continue after the last hit
  int32_t startRow = 0;        // the current row
  int lastHitColumn = 0;       // column position of the last hit (search again)
};

struct SearchHit {
  bool found = false;
  int32_t row = -1;
  int column = -1;  // column position
};

// Called once per row visited; a non-zero answer stops the walk (nothing found).
using SearchTick = std::function<int()>;

// Rows: Up walks from the start row to row 0, Down and All to the last row of the view;
// All on a first search starts at row 0. Columns: only searchColumn with byField, else every
// column position, always left to right. Search again starts at the next row with byField,
// else at the column after the last hit (the next row's first column past the last column).
// Each cell's display text (in the screen code page for ANSI tables, folded with the table's
// ignoreCase) is searched for the text folded the same way. Rows that cannot be read are skipped.
SearchHit FindText(OpenTable& table, const SearchRequest& request, const SearchTick& tick = {});

// The number of rows the walk visits at most (for a progress window).
int32_t SearchRowCount(const OpenTable& table, const SearchRequest& request);

enum class ReplaceOutcome {
  kReplaced,
  kNotFound,      // the field no longer holds the text
  kTooLong,       // the new text does not fit the field, even without its trailing blanks
  kNotANumber,    // the new text is no value the field can hold (a number that does not fit, no date)
  kNotWritable,   // memo-like fields, computed columns and fields stored in binary
  kReadFailed,
  kWriteFailed,
};

// Replaces the first occurrence of `search` (folded as FindText folds) in the display text of
// the field at `field` of `row` by `replacement` and writes the field. The new text's trailing
// blanks are dropped before the width check; a text that does not fit, or a numeric text that
// is not one whole number, is refused and the record's bytes stay as they were.
ReplaceOutcome ReplaceInField(OpenTable& table, int32_t row, int field, std::string_view search,
                              std::string_view replacement);

// ReplaceInField without the read and the write: the field of the record in recordBuffer.
// Anything but kReplaced leaves the buffer as it was.
ReplaceOutcome ReplaceInBuffer(OpenTable& table, int field, std::string_view search, std::string_view replacement);

struct ReplaceAllResult {
  int32_t replaced = 0;
  int32_t refused = 0;  // cells that hold the text but could not take the replacement
  ReplaceOutcome firstRefusal = ReplaceOutcome::kReplaced;
  int32_t failedRow = -1;  // the row whose read or write failed; the walk stopped there
  ReplaceOutcome failure = ReplaceOutcome::kReplaced;  // kReadFailed or kWriteFailed
  int32_t lastRow = -1;    // the last cell holding the text
  int lastColumn = -1;
};

// Replaces the text of `request` in every cell that holds it, walking as FindText walks from
// (startRow, startColumn) to the end of the view, without questions. Refusals leave their
// cells alone and are counted; a row that cannot be read, or a write that fails, stops the
// walk. The changed fields are written in stretches of the file (one field at a time through
// the write hooks of a ciphered table).
ReplaceAllResult ReplaceAll(OpenTable& table, const SearchRequest& request, int32_t startRow, int startColumn,
                            std::string_view replacement, const SearchTick& tick = {});

// The message a refused replacement gives the user (empty for kReplaced).
const char* ReplaceOutcomeText(ReplaceOutcome outcome);

}  // namespace zelt
