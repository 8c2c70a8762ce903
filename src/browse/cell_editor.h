// The cell editor: one EditLine over the cursor cell while the browse view is in edit mode,
// with the characters each field type accepts, date filling with Space, and the routing of
// the main loop's keys to it.
#pragma once

#include <cstdint>
#include <ctime>

#include "table/open_table.h"

namespace zelt {

// Fields whose bytes are a memo block number: memos, OLE objects, pictures, 10-byte B.
bool IsMemoLikeField(const OpenTable& table, int field);
// The field shown at the cursor accepts no typing: a memo-like field while memos show as
// "Full memo"/"Empty memo", the null-flags field, a computed column, a type the editor
// cannot store, or a column set read-only in the column setup.
bool IsCellReadOnly(const OpenTable& table, int position);
// The key, or 0 when the field at the cursor refuses its character.
uint16_t FilterCellKey(const OpenTable& table, uint16_t key);
// Makes the editor afresh over the cursor cell from the edit copy; an editor already made
// for the same cell whose text was changed keeps its text and cursor.
void CreateCellEditor(OpenTable& table);
void DestroyCellEditor();
// Draws the editor and puts the cursor in it.
void ShowCellEditor();
// While editing: gives a key of the main loop to the editor (key filter, date filling,
// blocked keys on read-only cells). True when the editor consumed it.
bool CellEditorTakesKey(OpenTable& table, uint16_t key);
// Space in a date or date-time cell: today's date and time when it is empty, else blank.
void FillDate(OpenTable& table);
// The clock date filling reads; tests install a fixed one (nullptr: the system clock).
void SetDateFillClock(std::time_t (*clock)());

}  // namespace zelt
