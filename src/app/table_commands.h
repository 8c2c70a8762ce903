// Key-bound commands that act on the current table's records and file: refresh, hiding
// deleted records, showing all records, dropping the order, the backup copy, the lock, and
// saving the setup.
#pragma once

#include <cstdint>

#include "browse/keep_position.h"  // RowsChanged, KeepCursorInView
#include "table/open_table.h"

namespace zelt {

// Ctrl+R: records appended by another program become visible.
void RefreshTable(OpenTable& table);
// Ctrl+D: hides or shows the records marked for deletion.
void ToggleHideDeleted(OpenTable& table);
// Alt+1: drops the filter and the order (deleted records stay hidden when they were).
void ShowAllRecords(OpenTable& table);
// Alt+S: back to the order of the file.
void DropOrder(OpenTable& table);
// Ctrl+B: the backup copy, now.
void BackupNow(OpenTable& table);
// Ctrl+F1: takes or releases the whole-file lock, telling when that fails.
void ToggleLockCommand(OpenTable& table);
// Shift+F9: writes the options into the configuration file.
void SaveSetup(OpenTable& table);

}  // namespace zelt
