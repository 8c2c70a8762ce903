// The remembered record is kept as a physical number, so any change of the maps in between
// leaves it meaningful; a reversed view is turned into list positions both ways.
#include "browse/keep_position.h"

#include <algorithm>

#include "browse/layout.h"
#include "browse/redraw_flags.h"
#include "browse/view_state.h"
#include "console/screen.h"
#include "table/records.h"

namespace zelt {

namespace {

// Physical record shown at a list position (after the sort map, then the filter map).
int32_t ListRecord(const OpenTable& table, int32_t position) {
  if (table.hasSortMap) {
    if (position < 0 || size_t(position) >= table.sortMap.size()) return -1;
    position = table.sortMap[size_t(position)];
  }
  if (table.hasFilterMap) {
    if (position < 0 || size_t(position) >= table.filterMap.size()) return -1;
    position = table.filterMap[size_t(position)];
  }
  return position;
}

}  // namespace

void RememberCurrentRecord(OpenTable& table) {
  ViewState& view = View();
  const int32_t visible = VisibleCount(table);
  if (visible == 0) {
    view.rememberedRecord = -1;
    return;
  }
  if (view.rememberedRecord == -1) return;  // a refresh asked not to keep the position once
  // The view row is turned into a list position first, so a reversed view remembers the
  // record it actually shows.
  int32_t row = std::clamp(table.currentRow, 0, visible - 1);
  if (table.reverseOrder) row = visible - 1 - row;
  view.rememberedRecord = ListRecord(table, row);
}

void RestoreCurrentRecord(OpenTable& table) {
  ViewState& view = View();
  const int32_t record = view.rememberedRecord;
  if (!view.options.dontKeepPos && record >= 0) {
    const int32_t visible = VisibleCount(table);
    int32_t found = -1;
    if (table.hasSortMap || table.hasFilterMap) {
      for (int32_t p = 0; p < visible; ++p) {
        if (ListRecord(table, p) == record) {
          found = p;
          break;
        }
      }
    } else if (record < visible) {
      found = record;
    }
    if (found >= 0) {
      if (table.reverseOrder) found = visible - 1 - found;
      table.currentRow = found;
      table.topRow = std::max(0, found - Console().rows / 2);  // the row is shown mid-screen
    }
  }
  view.rememberedRecord = 0;
}

void RowsChanged(int32_t before, const OpenTable& table) {
  uint16_t flags = kRedrawRows;
  if ((before > 1) != (VisibleCount(table) > 1)) flags |= kRedrawEdges;
  View().redrawFlags |= flags;
}

void KeepCursorInView(OpenTable& table) {
  const int32_t count = VisibleCount(table);
  table.currentRow = std::clamp(table.currentRow, 0, std::max(0, count - 1));
  if (table.topRow > table.currentRow) table.topRow = table.currentRow;
  if (table.currentRow - table.topRow > GridRowCount() - 1) table.topRow = table.currentRow - (GridRowCount() - 1);
  table.topRow = std::max(0, table.topRow);
}

}  // namespace zelt
