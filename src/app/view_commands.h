// The small commands that are bound only to keys of the main loop (and some View menu items):
// grid/form-dependent moves, selection, code pages of text and titles, aliases, refresh,
// hiding deleted records, showing all, dropping the order, backup, lock, saving the setup.
#pragma once

#include "table/open_table.h"

namespace zelt {

// Moves whose meaning depends on the layout.
void TabKey(OpenTable& table);         // grid NextColumn, form NextField
void ShiftTabKey(OpenTable& table);    // grid PrevColumn, form PrevField
void UpKey(OpenTable& table);          // grid PrevRecord, form PrevField
void DownKey(OpenTable& table);        // grid NextRecord, form NextField
void LeftKey(OpenTable& table);        // grid PrevColumn, form PrevRecord
void RightKey(OpenTable& table);       // grid NextColumn, form NextRecord
void CtrlLeftKey(OpenTable& table);    // grid FirstColumn, form PrevRecord
void CtrlRightKey(OpenTable& table);   // grid LastColumn, form NextRecord

// Ins: marks or unmarks the current row, then moves on.
void MarkAndMoveOn(OpenTable& table);
// F12: the table's text between the ANSI and the OEM code page.
void ToggleTableText(OpenTable& table);
// Shift+F12: the field titles between ANSI and OEM.
void ToggleTitleCodePage(OpenTable& table);
// Alt+A: aliases or field names as titles.
void ToggleAliases(OpenTable& table);

}  // namespace zelt
