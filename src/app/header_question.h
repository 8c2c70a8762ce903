// What a newly opened table may have to tell: the question about a damaged header (correct
// it on disk, go on with the corrected header in memory only, or cancel), and that the
// table can only be read.
#pragma once

#include "table/open_table.h"

namespace zelt {

// 0 to go on, 1 when the user cancelled. With atStartUp 1 a cancel also gives the screen back,
// because the program is about to end.
// In a read-only run ("/ro", the ReadOnly option) or for a table opened read-only, nothing is
// written: the box says the correction stays in memory and offers only Continue and Cancel.
int AskHeaderCorrection(OpenTable& table, int atStartUp);
// A table that could only be opened read-only (no write permission) says so once, unless
// the run is read-only anyway.
void TellIfOnlyReadable(const OpenTable& table);

}  // namespace zelt
