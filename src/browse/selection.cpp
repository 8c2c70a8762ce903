// Marked rows and the block selection. Marks belong to row positions of the view, not to
// records: a new filter or order keeps the same positions marked.
#include "app/selection.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/slots.h"
#include "app/table_commands.h"
#include "browse/redraw_flags.h"
#include "browse/movement.h"
#include "table/filter.h"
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

void ShowSelectedOnly(OpenTable& table) {
  AppState& app = App();
  const int32_t before = VisibleCount(table);
  std::vector<int32_t> records;
  records.reserve(app.selectionList.size());
  for (int32_t row : app.selectionList) {
    off_t at = RecordPosition(table, row);
    if (at < 0) continue;  // a marked row beyond the view shows no record
    records.push_back(int32_t((at - off_t(table.header.headerLength)) / table.header.recordLength));
  }
  DropFilterMaps(table);
  table.filterCount = int32_t(records.size());
  table.filterMap = std::move(records);
  table.hasFilterMap = true;
  app.selectionList.clear();
  for (int32_t row = 0; row < table.filterCount; ++row) app.selectionList.push_back(row);
  FirstRecord(table);
  KeepCursorInView(table);
  RowsChanged(before, table);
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
