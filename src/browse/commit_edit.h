// Edit mode of the browse view: entering and leaving it, storing the typed text of the cell
// into the edit copy of the record, and writing the record when the cursor leaves it.
#pragma once

#include <string>

#include "table/open_table.h"

namespace zelt {

// The error of a record write that failed (a read-only file, a full disk, an I/O error).
inline constexpr char kCannotWriteRecord[] = "Cannot write record to database.";

// The typed text is stored into the edit copy; with `leaving` (the cursor goes to another
// record, or edit mode ends with saving) the changed record is written. Returns 0, having
// told the user why, when the text cannot be stored in the field (the field keeps its old
// bytes) or the record cannot be written (the edit stays pending): the move must not go on.
int CommitEdit(OpenTable& table, bool leaving);
// Nothing when the table cannot be changed or the view is empty.
void EnterEditMode(OpenTable& table);
// Leaves edit mode, writing the edited record first when `save` is set. 0 when saving
// failed: edit mode goes on with the edit pending.
int LeaveEditMode(OpenTable& table, bool save);
// F4: edit mode off with saving, or on.
void ToggleEditMode(OpenTable& table);
// Enter: the memo editor on a memo column, else edit mode on, else the next cell.
void EnterKey(OpenTable& table);

// False when nothing may be written to the table: the ReadOnly option, or a table that
// could only be opened for reading.
bool TableWritable(const OpenTable& table);
// Stores a typed text in field `field` of recordBuffer; returns an empty string, or why the
// text cannot be stored (the field then keeps its bytes).
std::string StoreTypedText(OpenTable& table, int field, std::string text);
// Reads the current record for editing into editCopy (screen form) and editStored (as stored).
void LoadEditRecord(OpenTable& table);
// After the file's bytes of a field (a new memo pointer) or the deletion mark of the record
// being edited changed behind the editor: the same bytes go into the edit copy.
void PatchEditField(OpenTable& table, int field);
void PatchEditMark(OpenTable& table);
// Space and Enter on a memo: the memo editor; a new memo's pointer reaches the edit copy.
void EditMemoOfCell(OpenTable& table);
// An error of an edit or a record command: once per key of the main loop.
void ReportEditError(const std::string& text);

}  // namespace zelt
