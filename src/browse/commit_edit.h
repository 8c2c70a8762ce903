// The step every cursor movement takes before it moves: the cell being edited is committed.
// Cell editing itself comes with the editor; outside edit mode there is nothing to commit.
#pragma once

#include "table/open_table.h"

namespace zelt {

// `leaving` is true when the cursor goes to another record. Returns 1 when the move may go on.
int CommitEdit(OpenTable& table, bool leaving);
// Leaves edit mode, writing the edited record first when `save` is set.
void LeaveEditMode(OpenTable& table, bool save);

}  // namespace zelt
