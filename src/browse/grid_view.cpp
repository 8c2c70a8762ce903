// Grid drawing. There is no record cache: each redraw of the rows reads every shown record
// again, and the redraw flags keep that to what changed.
#include "browse/grid_view.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "browse/cell_colors.h"
#include "browse/layout.h"
#include "browse/load_record.h"
#include "browse/view_state.h"
#include "console/screen.h"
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
  const int right = Console().columns - 1;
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
  FillSpaces(1, 2, Console().columns - 2, Console().colors.Text);
  PutCell(1, 2, '*', Console().colors.HeaderC);
  PutCell(2, 2, ' ', Console().colors.HeaderC);
  int x = 3;
  ForEachShownPosition(table, [&](int p, bool) {
    int field = FieldAtPosition(table, p);
    PutText(x, 2, ScreenTitle(table, p).c_str(), TitleAttribute(FieldType(table, field)));
    x += GridWidth(table, p) + 1;
    return x <= Console().columns;
  });
  PutRun(1, 3, Console().columns - 2, Console().frames.HorlineSingle, Console().colors.Text);
}

void DrawHexBytes(OpenTable& table, int first, int last, int x) {
  const int rightmost = Console().columns - 2;
  for (int p = first; p <= last; ++p) {
    int field = FieldAtPosition(table, p);
    const uint8_t* bytes = table.recordBuffer.data() + FieldOffset(table, field);
    for (int k = 0, width = FieldWidth(table, field); k < width; ++k) {
      int column = x + k;
      if (column > rightmost) return;
      uint8_t b = bytes[k];
      PutCell(column, Console().rows - 5, b ? b : ' ', Console().colors.Current);
      PutCell(column, Console().rows - 4, uint8_t(kHexDigits[b >> 4]), Console().colors.Text);
      PutCell(column, Console().rows - 3, uint8_t(kHexDigits[b & 0x0F]), Console().colors.Text);
    }
    x += GridWidth(table, p) + 1;
    if (x >= Console().columns - 1) return;
  }
}

void DrawGridRows(OpenTable& table) {
  const ViewState& view = View();
  const int32_t count = VisibleCount(table);
  if (count == 0) return;
  const std::vector<GridColumn> columns = GridColumns(table);
  const uint8_t verline = Console().frames.VerlineSingle;
  const int last = LastAreaRow();
  int y = 4;
  for (int32_t row = table.topRow; row < count && y <= last; ++row, ++y) {
    LoadShownRecord(table, row);
    DrawRecordMark(table, 1, y, row);
    PutCell(2, y, verline, Console().colors.Delimiter);
    for (const GridColumn& c : columns) {
      const char* text = FieldText(table, FieldAtPosition(table, c.position));
      PutTextN(c.x, y, text, CellAttribute(table, row, c.position), c.width);
      if (c.delimited) PutCell(c.x + c.width, y, verline, Console().colors.Delimiter);
    }
    if (view.hexPaneRows == 4 && row == table.currentRow) {
      DrawHexBytes(table, table.leftColumn, ColumnCount(table) - 1, 3);
    }
  }
  for (; y <= last; ++y) {
    FillSpaces(1, y, Console().columns - 2, Console().colors.Text);
    PutCell(2, y, verline, Console().colors.Delimiter);
    for (const GridColumn& c : columns) {
      if (c.delimited) PutCell(c.x + c.width, y, verline, Console().colors.Delimiter);
    }
  }
}

}  // namespace zelt
