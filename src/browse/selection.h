// The record selection of the browse view: rows marked with Ins (a sorted list of logical
// rows) and the rectangular block opened with "*".
#pragma once

#include <cstdint>

#include "table/open_table.h"

namespace zelt {

// Marks or unmarks a logical row of the current view; nothing when the view is empty.
void ToggleSelection(int32_t row);
void ClearSelection();
bool IsRowSelected(int32_t row);
// Shows only the marked records (in row order) and marks every row of the new view.
void ShowSelectedOnly(OpenTable& table);
// Opens the block at the cursor, or closes it (clearing the selection) when one is open.
void ToggleBlock();
// Closes the block and clears the selection (the current table changed).
void EndBlockAndSelection();

}  // namespace zelt
