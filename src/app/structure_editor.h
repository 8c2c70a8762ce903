// The structure editor: a window listing a table's fields (name, type, width, decimals) to
// create a new table from (Ctrl+F3, "/cr") or to change the structure of the current one
// (Ctrl+F4, "/ms"), with structure-extended tables saved and loaded on F2 and F3.
#pragma once

#include <string>

#include "table/open_table.h"
#include "table/structure_list.h"
#include "ui/edit_line.h"

namespace zelt {

// Help context of the window, its questions and its type list.
constexpr int kStructureEditorHelp = 69;

// 1 when a table file was written. `table` is the table to modify, or none to create;
// `fileName` (creating) may hold the name to create and receives the name used.
int StructureEditor(OpenTable* table, std::string* fileName, const std::string& title);
// Ctrl+F3: a new table, opened in a new slot.
void CreateCommand(OpenTable& table);
// Ctrl+F4: the current table's structure; the table is opened again in its slot afterwards.
void ModifyStructureCommand(OpenTable& table);
// Puts the table of `slot`, changed on disk, back into the same slot, opened afresh. 0 when
// it cannot be opened again (the slot is then closed).
int ReopenTableInSlot(int slot);

// Stores the editor's text into row i: column 0 the name, 2 the width (16-bit for C), 3 the
// decimals; numbers are read as leading digits (0 when none).
void CommitCell(FieldList& list, int column, int i, const EditLine& editor);

}  // namespace zelt
