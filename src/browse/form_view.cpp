// Form drawing. The label column is as wide as the longest title of all displayed fields, so
// the values do not shift when the form scrolls.
#include "browse/form_view.h"

#include <algorithm>

#include "browse/cell_colors.h"
#include "browse/grid_view.h"
#include "browse/layout.h"
#include "browse/load_record.h"
#include "browse/view_state.h"
#include "console/screen.h"
#include "table/field_value.h"
#include "table/records.h"
#include "table/table_file.h"

namespace zelt {

void DrawFormLabels(OpenTable& table) {
  ViewState& view = View();
  const int count = ColumnCount(table);
  PutCell(1, 2, '*', Console().colors.HeaderC);
  int labelWidth = 0;
  for (int p = 0; p < count; ++p) labelWidth = std::max(labelWidth, FieldNameLength(table, FieldAtPosition(table, p)));
  for (int p = table.leftColumn, y = 3; p < count && y < Console().rows - 2 - view.hexPaneRows; ++p, ++y) {
    FillSpaces(1, y, Console().columns - 2, Console().colors.Text);
    PutText(1, y, ScreenTitle(table, p).c_str(), TitleAttribute(FieldType(table, FieldAtPosition(table, p))));
  }
  view.formValueColumn = labelWidth + 3;
  for (int y = 2, last = LastAreaRow(); y <= last; ++y) {
    PutCell(labelWidth + 2, y, Console().frames.VerlineSingle, Console().colors.Delimiter);
  }
}

void DrawFormValues(OpenTable& table) {
  const ViewState& view = View();
  if (VisibleCount(table) == 0) return;
  const int x = view.formValueColumn;
  LoadShownRecord(table, table.currentRow);
  DrawRecordMark(table, x, 2, table.currentRow);
  const int count = ColumnCount(table);
  const int valueWidth = std::max(0, Console().columns - 1 - x);
  for (int p = table.leftColumn, y = 3, last = LastAreaRow(); p < count && y <= last; ++p, ++y) {
    // Values differ in length from record to record: the row is cleared first so that a
    // shorter value leaves nothing of the longer one before it.
    FillSpaces(x, y, valueWidth, Console().colors.Text);
    PutText(x, y, FieldText(table, FieldAtPosition(table, p)), CellAttribute(table, table.currentRow, p));
  }
  if (view.hexPaneRows != 4) return;
  for (int y = Console().rows - 5; y <= Console().rows - 3; ++y) FillSpaces(1, y, Console().columns - 2, Console().colors.Text);
  DrawHexBytes(table, table.currentColumn, table.currentColumn, x);
}

}  // namespace zelt
