// The program's only top-level loop: draw what the last command changed, wait for a key,
// give it to the cell editor while editing, otherwise run the command bound to it.
#pragma once

#include <cstdint>

#include "app/app_state.h"
#include "table/open_table.h"

namespace zelt {

// Help context of the main loop (help topic of F1, key-bar labels).
constexpr int kMainLoopHelp = 10;

// Runs until quitRequested is set; returns the last key read.
uint16_t RunMainLoop();
// One key of the main loop, as read from the key wait.
void HandleKey(uint16_t key);
// Space: the memo of the current column's memo field (or of the table's memo field) in the
// memo editor; the rows are redrawn when a new memo was stored.
void OpenMemoWindow(OpenTable& table);
// Esc and F10: 1 when the program is to end; inside edit mode it leaves edit mode instead.
int QuitOrLeaveEdit(OpenTable& table);

}  // namespace zelt
