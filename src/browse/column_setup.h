// The column setup window (Alt+F9, "Columns"): which columns the view shows, in which order,
// which are read-only and how many stay fixed at the left. It works on a copy of the column
// table; only Enter puts the result into the table.
#pragma once

#include "table/open_table.h"

namespace zelt {

constexpr int kColumnSetupContext = 53;

// 1 when the setup was accepted (the view is then laid out and drawn again), 0 when left.
int ColumnSetupWindow(OpenTable& table);
// The key and menu command: a pending cell edit is written first.
void ColumnSetupCommand(OpenTable& table);

}  // namespace zelt
