// The header editor: the raw header of the current table file (fixed part and descriptors)
// as a hexadecimal dump with a character column, each byte editable as two hexadecimal
// digits or as a character, written back to the file on request.
#pragma once

#include "table/open_table.h"

namespace zelt {

constexpr int kHeaderEditorHelp = 70;

// Runs the editor on the file of `table`, the current table. After a save the table is
// opened again in its slot, so `table` must not be used once this returns.
void HeaderEditor(OpenTable& table);
// The menu's "Header editor": a cell being edited is stored first.
void HeaderEditorCommand(OpenTable& table);

}  // namespace zelt
