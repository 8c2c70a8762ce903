// The Field info window (Shift+F2, "Fields info"): the table's fields with their types,
// widths and aliases; the aliases are edited in place, and F2-F9 write the structure
// listings of the eight formats.
#pragma once

#include "table/open_table.h"

namespace zelt {

// 1 when the user accepted the aliases with Enter (they are then the table's aliases),
// 0 when the window was left with Esc or F10 (nothing changed).
int FieldInfoWindow(OpenTable& table);
// Runs the window and, after Enter, saves the aliases (or removes the alias file when none is
// left) and redraws the view when it shows aliases.
void FieldInfoCommand(OpenTable& table);
// F2-F9 of the window: asks for a file name and writes the listing of one format. Asks
// before replacing a file; an open table is never written over; a failure says so.
void StructureListingCommand(OpenTable& table, int format);

}  // namespace zelt
