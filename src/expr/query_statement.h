// Query statements: a SELECT reshapes the view of a table in one step (columns and their
// order, computed columns with AS, a filter from WHERE, a sort from ORDER BY).
#pragma once

#include <cstddef>
#include <string_view>

#include "table/open_table.h"

namespace zelt {

// Result codes of RunStatement and RunSelect.
enum StatementResult : int {
  kStatementDone = 0,
  kStatementUnknown = 1,    // not a recognised statement
  kStatementNoColumns = 3,  // SELECT without any column word
  kStatementNoFrom = 4,     // SELECT without FROM
};

// The first position p >= from in `text` where `keyword` stands as a whole word (compared
// without regard to case): the character before p and the one after the keyword are each a
// space, tab, LF, CR or the end of the text. `text` is the part of a statement after SELECT,
// so nothing blank stands before its first character: a keyword there is not found. `end`
// bounds the search (the character at `end` counts as the end). npos when there is none.
size_t FindKeyword(std::string_view text, std::string_view keyword, size_t from = 0,
                   size_t end = std::string_view::npos);

// SELECT, INSERT, UPDATE, DELETE or CREATE TABLE; only SELECT does anything. The text may
// be wrapped in quotes. The table file is never changed.
int RunStatement(OpenTable& table, std::string_view text);
// `rest` is the text after the six letters of SELECT.
int RunSelect(OpenTable& table, std::string_view rest);
// Puts `field` at `position` of columnOrder (the column there moves to where the field
// stood). 1 when placed; 0 when the field already stands before `position`.
int PlaceColumn(OpenTable& table, int position, int field);

// A short text for a refused statement, empty for kStatementDone.
const char* StatementResultText(int result);

}  // namespace zelt
