// Small commands of the View and Help menus: the read-only toggle and the About box.
#pragma once

#include "table/open_table.h"

namespace zelt {

inline constexpr int kAboutDialog = 67;

// Finishes a cell edit, then flips the program's read-only flag (saved with the options).
void ToggleReadOnly(OpenTable& table);
void ShowAbout();
void AboutCommand(OpenTable& table);  // the Help menu's item: ShowAbout

}  // namespace zelt
