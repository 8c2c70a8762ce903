// Colours of the browse view's cells and column titles.
#pragma once

#include <cstdint>

#include "table/open_table.h"

namespace zelt {

// Colour of the cell at a logical row and column position, for the record in recordBuffer.
// Row and position -1 give the colour of the record's deletion-mark cell.
uint8_t CellAttribute(const OpenTable& table, int32_t row, int position);
// The deletion-mark cell of the record in recordBuffer: its stored mark, or "√" when the row
// is in the selection.
void DrawRecordMark(const OpenTable& table, int x, int y, int32_t row);
// Title colour by field type.
uint8_t TitleAttribute(char type);

}  // namespace zelt
