// Grid drawing. There is no record cache: each redraw of the rows reads every shown record
// again, and the redraw flags keep that to what changed.
#include "browse/grid_view.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/app_state.h"
#include "browse/cell_colors.h"
#include "console/screen.h"
#include "browse/layout.h"
#include "browse/load_record.h"
#include "table/field_value.h"
#include "table/records.h"
#include "table/table_file.h"

namespace zelt {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// The positions a row shows, in drawing order: fixed ones first, then from leftColumn.
template <typename Visit>
void ForEachShownPosition(const OpenTable& table, Visit visit) {
  int fixed = FixedColumnCount(table);
  int count = ColumnCount(table);
  int p = 0;
  for (; p < fixed; ++p) {
    if (!visit(p, true)) return;
  }
  for (p = std::max(p, table.leftColumn); p < count; ++p) {
    if (!visit(p, false)) return;
  }
}

}  // namespace

std::vector<GridColumn> GridColumns(const OpenTable& table) {
  std::vector<GridColumn> columns;
  const int right = App().columns - 1;
  int x = 3;
  ForEachShownPosition(table, [&](int p, bool fixed) {
    int width = GridWidth(table, p);
    columns.push_back({p, x, width, false});
    int end = x + width;
    if (fixed ? end > right : end >= right) return false;
    columns.back().delimited = true;
    x = end + 1;
    return x < right;
  });
  return columns;
}

void DrawGridTitles(OpenTable& table) {
  const AppState& app = App();
  FillSpaces(1, 2, app.columns - 2, app.colors.Text);
  PutCell(1, 2, '*', app.colors.HeaderC);
  PutCell(2, 2, ' ', app.colors.HeaderC);
  int x = 3;
  ForEachShownPosition(table, [&](int p, bool) {
    int field = FieldAtPosition(table, p);
    PutText(x, 2, ScreenTitle(table, p).c_str(), TitleAttribute(FieldType(table, field)));
    x += GridWidth(table, p) + 1;
    return x <= app.columns;
  });
  PutRun(1, 3, app.columns - 2, App().frames.HorlineSingle, app.colors.Text);
}

void DrawHexBytes(OpenTable& table, int first, int last, int x) {
  const AppState& app = App();
  const int rightmost = app.columns - 2;
  for (int p = first; p <= last; ++p) {
    int field = FieldAtPosition(table, p);
    const uint8_t* bytes = table.recordBuffer.data() + FieldOffset(table, field);
    for (int k = 0, width = FieldWidth(table, field); k < width; ++k) {
      int column = x + k;
      if (column > rightmost) return;
      uint8_t b = bytes[k];
      PutCell(column, app.rows - 5, b ? b : ' ', app.colors.Current);
      PutCell(column, app.rows - 4, uint8_t(kHexDigits[b >> 4]), app.colors.Text);
      PutCell(column, app.rows - 3, uint8_t(kHexDigits[b & 0x0F]), app.colors.Text);
    }
    x += GridWidth(table, p) + 1;
    if (x >= app.columns - 1) return;
  }
}

void DrawGridRows(OpenTable& table) {
  const AppState& app = App();
  const int32_t count = VisibleCount(table);
  if (count == 0) return;
  const std::vector<GridColumn> columns = GridColumns(table);
  const uint8_t verline = App().frames.VerlineSingle;
  const int last = LastAreaRow();
  int y = 4;
  for (int32_t row = table.topRow; row < count && y <= last; ++row, ++y) {
    LoadShownRecord(table, row);
    DrawRecordMark(table, 1, y, row);
    PutCell(2, y, verline, app.colors.Delimiter);
    for (const GridColumn& c : columns) {
      const char* text = FieldText(table, FieldAtPosition(table, c.position));
      PutTextN(c.x, y, text, CellAttribute(table, row, c.position), c.width);
      if (c.delimited) PutCell(c.x + c.width, y, verline, app.colors.Delimiter);
    }
    if (app.hexPaneRows == 4 && row == table.currentRow) {
      DrawHexBytes(table, table.leftColumn, ColumnCount(table) - 1, 3);
    }
  }
  for (; y <= last; ++y) {
    FillSpaces(1, y, app.columns - 2, app.colors.Text);
    PutCell(2, y, verline, app.colors.Delimiter);
    for (const GridColumn& c : columns) {
      if (c.delimited) PutCell(c.x + c.width, y, verline, app.colors.Delimiter);
    }
  }
}

}  // namespace zelt
