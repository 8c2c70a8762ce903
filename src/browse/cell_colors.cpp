// Cell colours: the cursor first, then the block, then the record's deletion mark.
#include "browse/cell_colors.h"

#include <algorithm>

#include "browse/selection.h"
#include "browse/view_state.h"
#include "console/screen.h"
#include "table/table_format.h"

namespace zelt {

namespace {
bool Between(int value, int a, int b) { return value >= std::min(a, b) && value <= std::max(a, b); }
}  // namespace

uint8_t CellAttribute(const OpenTable& table, int32_t row, int position) {
  const ViewState& view = View();
  if (row == table.currentRow && position == table.currentColumn) {
    return view.editMode ? Console().colors.Edit : Console().colors.Current;
  }
  if (view.blockMode && Between(row, view.blockAnchorRow, table.currentRow) &&
      Between(position, view.blockAnchorColumn, table.currentColumn)) {
    return Console().colors.Current;
  }
  return table.recordBuffer[0] == kDeletedMark ? Console().colors.Deleted : Console().colors.Text;
}

void DrawRecordMark(const OpenTable& table, int x, int y, int32_t row) {
  constexpr uint8_t kCheckMark = 0xFB;  // "√"
  if (IsRowSelected(row)) {
    PutCell(x, y, kCheckMark, Console().colors.Selected);
  } else {
    PutCell(x, y, table.recordBuffer[0], CellAttribute(table, -1, -1));
  }
}

uint8_t TitleAttribute(char type) {
  const ColorScheme& c = Console().colors;
  switch (type) {
    case 'B': case 'F': case 'I': case 'N': case 'Y': return c.HeaderN;
    case 'D': case 'T': return c.HeaderD;
    case 'G': case 'M': return c.HeaderM;
    case 'L': return c.HeaderL;
    default: return c.HeaderC;
  }
}

}  // namespace zelt
