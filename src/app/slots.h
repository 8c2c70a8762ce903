// The slots of open tables: opening a table into a new slot (or finding it open), preparing
// it for the browse view, applying the options, switching the current table, closing a slot.
#pragma once

#include <string>

#include "browse/view_state.h"  // CurrentTable
#include "table/open_table.h"
#include "table/table_file.h"

namespace zelt {

// Slot index >= 0; -2 when all slots are in use; -3 when the table cannot be opened. A table
// already open (the same file, whatever the path's spelling) returns its slot.
// Under "/ro" the file is opened read-only, so nothing this run does can change it. `error`,
// when given, says why a table did not open.
int OpenTableSlot(const std::string& path, OpenError* error = nullptr);
// Closes a slot; the slots after it move down. Returns the slot to make current, -1 if none.
int CloseTableSlot(int index);
// What every newly opened table gets before it is used: the column table, the aliases, the
// options of the configuration, the code-page hooks and the decision OEM or ANSI. Reads
// files, writes none.
void PrepareOpenedTable(OpenTable& table);
// Copies the current options into the table of a slot.
void ApplyOptions(int index);
// Opens or finds the table and makes it current, with the error message, the options and the
// header question for a newly opened one.
void OpenTableByName(const std::string& path);

// Makes another slot current (committing an edit first, clearing the selection after).
void SwitchTable(int index);
// The File menu's "Close": only while more than one table is open. The table that moves
// into the closed slot (or the new last one) becomes current.
void CloseCurrentTable();
void NextTable();
void PreviousTable();

// Sets headerAnsi (and its key-bar label) from the code page the field titles look like.
void GuessHeaderAnsi(const OpenTable& table);

}  // namespace zelt
