// Browse geometry: column positions, fixed columns, grid column widths and the row counts
// that the screen height and the hex pane leave.
#include "browse/layout.h"
#include "console/screen.h"

#include <algorithm>

#include "browse/view_state.h"
#include "export/code_page.h"
#include "table/field_value.h"
#include "table/table_file.h"

namespace zelt {

int ColumnCount(const OpenTable& table) {
  int shown = table.computedColumns ? table.computedColumns->visibleCount : 0;
  return shown > 0 ? std::min(shown, kMaxFields) : int(table.fieldCount);
}

int FixedColumnCount(const OpenTable& table) {
  int fixed = table.computedColumns ? table.computedColumns->fixedCount : 0;
  return std::clamp(fixed, 0, ColumnCount(table));
}

int FieldAtPosition(const OpenTable& table, int position) {
  if (position < 0 || position >= kMaxFields) return -1;
  return table.columnOrder[size_t(position)];
}

int GridWidth(const OpenTable& table, int position) {
  int field = FieldAtPosition(table, position);
  if (field < 0) return 0;
  return std::max(FieldNameLength(table, field), DisplayWidth(table, field));
}

std::string ScreenTitle(const OpenTable& table, int position) {
  std::string title = FieldName(table, FieldAtPosition(table, position));
  return View().headerAnsi ? AnsiToOem(std::move(title)) : title;
}

bool IsColumnReadOnly(const OpenTable& table, int position) {
  int field = FieldAtPosition(table, position);
  return field >= 0 && table.computedColumns && table.computedColumns->entries[size_t(field)].readOnly != 0;
}

int GridRowCount() { return Console().rows - View().hexPaneRows - 6; }
int FormRowCount() { return Console().rows - View().hexPaneRows - 5; }
int LastAreaRow() { return Console().rows - 3 - View().hexPaneRows; }

}  // namespace zelt
