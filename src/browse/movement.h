// Cursor and scroll movements of the browse view. Each checks its limit, commits the edited
// cell, moves, and reports what must be drawn again through redrawFlags.
#pragma once

#include "table/open_table.h"

namespace zelt {

void NextRecord(OpenTable& table);
void PrevRecord(OpenTable& table);
void NextField(OpenTable& table);
void PrevField(OpenTable& table);
void NextColumn(OpenTable& table);
void PrevColumn(OpenTable& table);
void FirstColumn(OpenTable& table);
void LastColumn(OpenTable& table);
void PageDown(OpenTable& table);
void PageUp(OpenTable& table);
void FirstRecord(OpenTable& table);
void LastRecord(OpenTable& table);
void PageBottom(OpenTable& table);
void PageTop(OpenTable& table);
void ScrollDown(OpenTable& table);
void ScrollUp(OpenTable& table);
void ToggleView(OpenTable& table);
// Makes the current column the rightmost one that fits, never starting left of minLeft.
void FitCurrentColumn(OpenTable& table, int minLeft);
// Brings the current column back into view after the layout changed.
void AdjustAfterLayout(OpenTable& table);
// Opens or closes the hex pane under the grid.
void ToggleHexPane(OpenTable& table);

}  // namespace zelt
