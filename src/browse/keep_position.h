// Keeping the cursor on its record while the filter and sort maps change: the physical
// record under the cursor is remembered before the change and looked up after it; and keeping
// the cursor on the screen when the rows change under it.
#pragma once

#include <cstdint>

#include "table/open_table.h"

namespace zelt {

void RememberCurrentRecord(OpenTable& table);
void RestoreCurrentRecord(OpenTable& table);

// Rows redraw after the number of rows changed from `before`; when it crossed two, also the
// frame edges, so that the vertical scroll bar comes or goes.
void RowsChanged(int32_t before, const OpenTable& table);
// Keeps the cursor on a row of the view and on the screen after the rows changed under it.
void KeepCursorInView(OpenTable& table);

}  // namespace zelt
