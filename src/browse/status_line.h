// The status line on row 0: the slot number and the table's name at the left, the record
// counter before the clock at the right.
#pragma once

namespace zelt {

// "[slot]" and the table's name (or its alias).
void DrawTitle();
// The record counter of the current table, then the scroll bars.
void DrawCounters();

}  // namespace zelt
