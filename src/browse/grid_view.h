// The grid layout of the browse view: one record per screen row, one field per column, the
// fixed columns at the left, and the hex pane of the current record under it.
#pragma once

#include <vector>

#include "table/open_table.h"

namespace zelt {

// One column of a grid row: its position, first screen column and width, and whether a
// delimiter follows it (the last, partly shown column has none).
struct GridColumn {
  int position;
  int x;
  int width;
  bool delimited;
};

// The columns a grid row shows: the fixed positions, then the scrolling ones from leftColumn.
std::vector<GridColumn> GridColumns(const OpenTable& table);
// Row 2 (titles) and the rule under them on row 3.
void DrawGridTitles(OpenTable& table);
// The data rows from topRow, then the empty rows below the last record.
void DrawGridRows(OpenTable& table);
// The stored bytes of recordBuffer's fields from column position `first`, from screen column x,
// in the three rows of the hex pane.
void DrawHexBytes(OpenTable& table, int first, int last, int x);

}  // namespace zelt
