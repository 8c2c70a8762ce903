// The block commands: a rectangle of cells copied to the text clipboard as text (cells joined
// by TAB, each row ending in CR LF, in the ANSI page), blanked, or filled from the clipboard's
// text from the cursor on, with records appended below the last row as needed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "table/open_table.h"

namespace zelt {

// Rows and column positions of a block, both ends included.
struct CellBlock {
  int32_t firstRow = 0;
  int32_t lastRow = 0;
  int firstPosition = 0;
  int lastPosition = 0;
  int32_t RowCount() const { return lastRow - firstRow + 1; }
};

// The block of the view: between the anchor and the cursor in block mode, else the current cell.
CellBlock CurrentBlock(const OpenTable& table);

// Outcome of a walk over rows: failedRow is the view row whose read or write failed (the
// walk stops there; the rows before it are done).
struct BlockResult {
  int ok = 1;
  int32_t failedRow = -1;
  int32_t refused = 0;  // pasted values the field could not hold: its bytes were kept
};

// Called with each row done, for the progress window.
using BlockProgress = std::function<void(int32_t rowsDone)>;

// The block's text as the clipboard holds it: display texts, TAB between cells, CR LF after
// each row, converted to the ANSI page when the table's text is OEM.
std::string BlockText(OpenTable& table, const CellBlock& block, BlockResult* result = nullptr,
                      const BlockProgress& progress = {});

// 1 when the clipboard now holds the block's text; 0 when a record could not be read (the
// clipboard keeps its previous text).
int CopyBlock(OpenTable& table, const CellBlock& block, const BlockProgress& progress = {});
// Blanks the fields of the block's cells (computed columns have none), record by record.
BlockResult DeleteBlock(OpenTable& table, const CellBlock& block);
// CopyBlock, then DeleteBlock when the copy succeeded.
BlockResult CutBlock(OpenTable& table, const CellBlock& block);

// Writes clipboard text (ANSI page) into the table: line n to row `row` + n, cell k to column
// position `position` + k. Lines end at CR LF or LF; several TABs in a row count as one;
// cells beyond the last column are dropped; memo-like fields and computed columns are left
// as they are. A line at or past the last row of the view is appended as a new record (by
// its physical place, whatever the order of the view). Each field is blanked before its
// value is stored.
BlockResult PasteText(OpenTable& table, std::string_view text, int32_t row, int position);
// PasteText of the clipboard's text at the cursor; nothing when the clipboard is empty.
BlockResult PasteBlock(OpenTable& table);

}  // namespace zelt
