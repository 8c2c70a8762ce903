// Commands that pick a table through the toolkit: the file dialog at start-up and on F3,
// the list of open tables (Alt+0) and the recent-files list; and the services the toolkit's
// dialogs take from the program (the history file, F4's file choice).
#pragma once

#include <optional>
#include <string>

#include "table/open_table.h"

namespace zelt {

// Start-up without arguments: takes over the screen and runs the file dialog over "*.dbf".
// The chosen table's full path; none when the dialog was left, and then the screen has
// been given back.
std::optional<std::string> ChooseTableAtStart();

// F3: another table through the file dialog, opened (or found open) and made current.
void OpenTableCommand(OpenTable& table);
// Alt+0: the open tables by their full paths; the one chosen becomes current.
void ChooseTable();
// File menu "Recent files": the recent-files list; the path chosen is opened.
void ShowRecentFiles();

// The input history in the per-user directory and F4's file choice through the file dialog.
void InstallDialogServices();

}  // namespace zelt
