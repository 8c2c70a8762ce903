// Search, replace and sort: the dialogs, the keys and the walk from hit to hit.
#pragma once

#include "table/open_table.h"

namespace zelt {

// Help contexts of the dialogs and of the replace question.
constexpr int kSearchDialog = 27;
constexpr int kSortDialog = 28;
constexpr int kReplaceQuestionHelp = 33;
constexpr int kReplaceDialog = 38;

// The search dialog and, on OK, the search. A request of 0 (Down) or 1 (Up) presets the
// direction; any other request presets the last direction.
void SearchCommand(OpenTable& table, int directionRequest);
// The search again from after the last hit; nothing without a search text.
void SearchAgain(OpenTable& table);
// Moves the cursor to the next hit and returns 1, or tells the user nothing was found and
// returns 0.
int FindNext(OpenTable& table, bool again);
// The replace dialog and the replace walk; nothing in a read-only run or on a table that
// could only be opened for reading.
void ReplaceCommand(OpenTable& table);
// The sort dialog and the sort.
void SortCommand(OpenTable& table);

// Key and menu entries.
void SearchDownKey(OpenTable& table);   // F7
void SearchUpKey(OpenTable& table);     // Shift+F7
void FindCommand(OpenTable& table);     // the menu's "Find": the last direction

}  // namespace zelt
