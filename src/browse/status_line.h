// The status line on row 0: the slot number and the table's name at the left, the record
// counter before the clock at the right.
#pragma once

#include <cstdint>

#include "table/open_table.h"

namespace zelt {

// "[slot]" and the table's name (or its alias).
void DrawTitle();
// The record counter of the current table, then the scroll bars.
void DrawCounters();
// The physical record a view row shows, counted from 1; 0 when the row shows none (a map
// left pointing past the end of a file that another program shortened).
long long ShownRecordNumber(const OpenTable& table, int32_t row);

}  // namespace zelt
