// Keeping the cursor on its record while the filter and sort maps change: the physical
// record under the cursor is remembered before the change and looked up after it.
#pragma once

#include "table/open_table.h"

namespace zelt {

void RememberCurrentRecord(OpenTable& table);
void RestoreCurrentRecord(OpenTable& table);

}  // namespace zelt
