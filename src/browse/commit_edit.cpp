// Committing the edited cell before a move. Without a cell editor nothing can be pending.
#include "browse/commit_edit.h"

#include "browse/view_state.h"

namespace zelt {

int CommitEdit(OpenTable&, bool) { return 1; }

void LeaveEditMode(OpenTable&, bool) {
  View().editMode = 0;
  View().recordModified = 0;
}

}  // namespace zelt
