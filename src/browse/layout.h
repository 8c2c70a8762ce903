// Geometry of the browse view: how many columns and rows it shows, which positions are fixed,
// how wide a grid column is, and which field a column position shows.
#pragma once

#include <string>

#include "table/open_table.h"

namespace zelt {

// Number of displayed column positions: the column set-up's count when above 0, else all fields.
int ColumnCount(const OpenTable& table);
// Positions from the left that never scroll away (never more than ColumnCount).
int FixedColumnCount(const OpenTable& table);
// Field shown at column position p (-1 when the position holds none).
int FieldAtPosition(const OpenTable& table, int position);
// The larger of the title's length and the field's display width.
int GridWidth(const OpenTable& table, int position);
// A column title as the screen shows it: converted from ANSI when the titles are held in ANSI.
std::string ScreenTitle(const OpenTable& table, int position);
// True when the column set-up marks the field at position p read-only.
bool IsColumnReadOnly(const OpenTable& table, int position);

// Data rows of the grid (V) and field rows of the form (F) on the current screen.
int GridRowCount();
int FormRowCount();
// Last screen row of the grid area (above its bottom edge).
int LastAreaRow();

}  // namespace zelt
