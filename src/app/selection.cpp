// Marked rows and the block selection. Marks belong to row positions of the view, not to
// records: a new filter or order keeps the same positions marked.
#include "app/selection.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/slots.h"
#include "browse/redraw_flags.h"
#include "table/records.h"

namespace zelt {

void ToggleSelection(int32_t row) {
  OpenTable* table = CurrentTable();
  if (!table || VisibleCount(*table) == 0) return;
  auto& list = App().selectionList;
  auto at = std::lower_bound(list.begin(), list.end(), row);
  if (at != list.end() && *at == row) {
    list.erase(at);
  } else {
    list.insert(at, row);
  }
}

void ClearSelection() {
  App().selectionList.clear();
  App().redrawFlags |= kRedrawRows;
}

bool IsRowSelected(int32_t row) {
  const auto& list = App().selectionList;
  return !list.empty() && std::binary_search(list.begin(), list.end(), row);
}

void ToggleBlock() {
  AppState& app = App();
  if (app.blockMode) {
    EndBlockAndSelection();
    return;
  }
  OpenTable* table = CurrentTable();
  if (!table) return;
  app.blockMode = 1;
  app.blockAnchorColumn = table->currentColumn;
  app.blockAnchorRow = table->currentRow;
}

void EndBlockAndSelection() {
  App().blockMode = 0;
  ClearSelection();
}

}  // namespace zelt
