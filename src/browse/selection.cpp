// Marked rows and the block selection. Marks belong to row positions of the view, not to
// records: a new filter or order keeps the same positions marked.
#include "browse/selection.h"

#include <algorithm>

#include "browse/commit_edit.h"
#include "browse/keep_position.h"
#include "browse/movement.h"
#include "browse/redraw_flags.h"
#include "browse/view_state.h"
#include "table/filter.h"
#include "table/records.h"

namespace zelt {

void ToggleSelection(int32_t row) {
  OpenTable* table = CurrentTable();
  if (!table || VisibleCount(*table) == 0) return;
  auto& list = View().selectionList;
  auto at = std::lower_bound(list.begin(), list.end(), row);
  if (at != list.end() && *at == row) {
    list.erase(at);
  } else {
    list.insert(at, row);
  }
}

void ClearSelection() {
  View().selectionList.clear();
  View().redrawFlags |= kRedrawRows;
}

bool IsRowSelected(int32_t row) {
  const auto& list = View().selectionList;
  return !list.empty() && std::binary_search(list.begin(), list.end(), row);
}

void ShowSelectedOnly(OpenTable& table) {
  // The pending edit goes to its record while the row still shows it.
  if (!CommitEdit(table, true)) return;
  ViewState& view = View();
  const int32_t before = VisibleCount(table);
  std::vector<int32_t> records;
  records.reserve(view.selectionList.size());
  for (int32_t row : view.selectionList) {
    off_t at = RecordPosition(table, row);
    if (at < 0) continue;  // a marked row beyond the view shows no record
    records.push_back(int32_t((at - off_t(table.header.headerLength)) / table.header.recordLength));
  }
  DropFilterMaps(table);
  table.filterCount = int32_t(records.size());
  table.filterMap = std::move(records);
  table.hasFilterMap = true;
  view.selectionList.clear();
  for (int32_t row = 0; row < table.filterCount; ++row) view.selectionList.push_back(row);
  FirstRecord(table);
  KeepCursorInView(table);
  RowsChanged(before, table);
}

void ToggleBlock() {
  ViewState& view = View();
  if (view.blockMode) {
    EndBlockAndSelection();
    return;
  }
  OpenTable* table = CurrentTable();
  if (!table) return;
  view.blockMode = 1;
  view.blockAnchorColumn = table->currentColumn;
  view.blockAnchorRow = table->currentRow;
}

void EndBlockAndSelection() {
  View().blockMode = 0;
  ClearSelection();
}

}  // namespace zelt
