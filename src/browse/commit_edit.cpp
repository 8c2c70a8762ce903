// Committing the edited cell before a move. Without a cell editor nothing can be pending.
#include "browse/commit_edit.h"

#include "app/app_state.h"

namespace zelt {

int CommitEdit(OpenTable&, bool) { return 1; }

void LeaveEditMode(OpenTable&, bool) {
  App().editMode = 0;
  App().recordModified = 0;
}

}  // namespace zelt
