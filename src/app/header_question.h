// The question asked when a table's header was found damaged on open: correct it on disk,
// go on with the corrected header in memory only, or cancel.
#pragma once

#include "table/open_table.h"

namespace zelt {

// 0 to go on, 1 when the user cancelled. With atStartUp 1 a cancel also gives the screen back,
// because the program is about to end.
int AskHeaderCorrection(OpenTable& table, int atStartUp);

}  // namespace zelt
