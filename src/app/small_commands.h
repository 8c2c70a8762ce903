// Small commands of the View, Tools and Help menus: the read-only toggle, the hex pane and
// the About box.
#pragma once

#include "table/open_table.h"

namespace zelt {

inline constexpr int kAboutDialog = 67;

// Finishes a cell edit, then flips the program's read-only flag (saved with the options).
void ToggleReadOnly(OpenTable& table);
// Opens the hex pane (4 rows) or closes it, after a pending edit was committed.
void ToggleHexPanel(OpenTable& table);
void ShowAbout();

}  // namespace zelt
