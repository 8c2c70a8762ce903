// Cursor movements in the grid and the form. The limits come first so that a move that
// cannot happen neither commits the edit nor asks for a redraw.
#include "browse/movement.h"
#include "console/screen.h"

#include <algorithm>

#include "browse/commit_edit.h"
#include "browse/key_bar_labels.h"
#include "browse/layout.h"
#include "browse/redraw_flags.h"
#include "browse/view_state.h"
#include "table/records.h"

namespace zelt {

namespace {

void Redraw(uint16_t flags) { View().redrawFlags |= flags; }

int FixedWidth(const OpenTable& table) {
  int sum = 0;
  for (int p = 0, n = FixedColumnCount(table); p < n; ++p) sum += GridWidth(table, p) + 1;
  return sum;
}

}  // namespace

void NextRecord(OpenTable& table) {
  int32_t count = VisibleCount(table);
  if (count == 0 || table.currentRow + 1 >= count) return;
  if (!CommitEdit(table, true)) return;
  ++table.currentRow;
  uint16_t flags = kRedrawRows;
  if (table.currentRow - table.topRow > GridRowCount() - 1) {
    ++table.topRow;
    flags |= kRedrawScrolled;
  }
  Redraw(flags);
}

void PrevRecord(OpenTable& table) {
  if (VisibleCount(table) == 0 || table.currentRow <= 0) return;
  if (!CommitEdit(table, true)) return;
  --table.currentRow;
  uint16_t flags = kRedrawRows;
  if (table.currentRow < table.topRow) {
    --table.topRow;
    flags |= kRedrawScrolled;
  }
  Redraw(flags);
}

void NextField(OpenTable& table) {
  if (table.currentColumn + 1 >= ColumnCount(table)) return;
  if (!CommitEdit(table, false)) return;
  ++table.currentColumn;
  uint16_t flags = kRedrawRows;
  if (table.currentColumn - table.leftColumn > FormRowCount() - 1) {
    ++table.leftColumn;
    flags |= kRedrawTitles;
  }
  Redraw(flags);
}

void PrevField(OpenTable& table) {
  if (table.currentColumn <= 0) return;
  if (!CommitEdit(table, false)) return;
  --table.currentColumn;
  uint16_t flags = kRedrawRows;
  if (table.currentColumn < table.leftColumn) {
    --table.leftColumn;
    flags |= kRedrawTitles;
  }
  Redraw(flags);
}

void NextColumn(OpenTable& table) {
  if (table.currentColumn + 1 >= ColumnCount(table)) return;
  if (!CommitEdit(table, false)) return;
  int before = table.leftColumn;
  ++table.currentColumn;
  FitCurrentColumn(table, table.leftColumn);
  Redraw(table.leftColumn != before ? kRedrawView : kRedrawRows);
}

void PrevColumn(OpenTable& table) {
  if (table.currentColumn <= 0) return;
  if (!CommitEdit(table, false)) return;
  --table.currentColumn;
  bool scrolled = false;
  if (table.currentColumn < table.leftColumn) {
    --table.leftColumn;
    scrolled = true;
  }
  Redraw(scrolled ? kRedrawView : kRedrawRows);
}

void FirstColumn(OpenTable& table) {
  if (table.currentColumn == 0) return;
  if (!CommitEdit(table, false)) return;
  bool scrolled = table.leftColumn != 0;
  table.currentColumn = 0;
  table.leftColumn = 0;
  Redraw(scrolled ? kRedrawView : kRedrawRows);
}

void LastColumn(OpenTable& table) {
  int count = ColumnCount(table);
  if (table.currentColumn + 1 >= count) return;
  if (!CommitEdit(table, false)) return;
  table.currentColumn = count - 1;
  if (!table.formView) {
    FitCurrentColumn(table, 0);
    Redraw(kRedrawView);
    return;
  }
  int before = table.leftColumn;
  table.leftColumn = std::max(0, count - FormRowCount());
  Redraw(table.leftColumn != before ? kRedrawTitles : kRedrawRows);
}

void PageDown(OpenTable& table) {
  if (table.formView) {
    for (int i = FormRowCount() - 1; i > 0; --i) NextField(table);
  } else {
    for (int i = GridRowCount() - 1; i > 0; --i) NextRecord(table);
  }
}

void PageUp(OpenTable& table) {
  if (table.formView) {
    for (int i = FormRowCount() - 1; i > 0; --i) PrevField(table);
  } else {
    for (int i = GridRowCount() - 1; i > 0; --i) PrevRecord(table);
  }
}

void FirstRecord(OpenTable& table) {
  if (table.currentRow <= 0) return;
  if (!CommitEdit(table, true)) return;
  table.currentRow = 0;
  table.topRow = 0;
  Redraw(kRedrawRows);
}

void LastRecord(OpenTable& table) {
  int32_t count = VisibleCount(table);
  if (table.currentRow + 1 >= count) return;
  if (!CommitEdit(table, true)) return;
  table.currentRow = count - 1;
  table.topRow = std::max(0, count - GridRowCount());
  Redraw(kRedrawRows);
}

void PageBottom(OpenTable& table) {
  for (int i = table.topRow + GridRowCount() - 1 - table.currentRow; i > 0; --i) NextRecord(table);
}

void PageTop(OpenTable& table) {
  int steps = table.currentRow == table.topRow ? GridRowCount() - 1 : table.currentRow - table.topRow;
  for (int i = steps; i > 0; --i) PrevRecord(table);
}

void ScrollDown(OpenTable& table) {
  if (table.currentRow + 1 >= VisibleCount(table)) return;
  if (!CommitEdit(table, true)) return;
  ++table.currentRow;
  ++table.topRow;
  Redraw(kRedrawRows);
}

void ScrollUp(OpenTable& table) {
  if (table.currentRow <= 0) return;
  if (!CommitEdit(table, true)) return;
  --table.currentRow;
  if (table.topRow > 0) --table.topRow;
  Redraw(kRedrawRows);
}

void ToggleView(OpenTable& table) {
  if (!CommitEdit(table, false)) return;
  table.formView = !table.formView;
  View().keyBarLabels.text[kLabelView] = ViewKeyLabel(table.formView);
  AdjustAfterLayout(table);
  Redraw(kRedrawView);
}

void FitCurrentColumn(OpenTable& table, int minLeft) {
  table.leftColumn = table.currentColumn;
  int room = Console().columns - 4;
  int used = FixedWidth(table);
  for (int p = table.currentColumn; p >= minLeft; --p) {
    used += GridWidth(table, p) + 1;
    if (used > room) break;
    if (p != table.currentColumn) --table.leftColumn;
  }
}

void AdjustAfterLayout(OpenTable& table) {
  if (!table.formView) {
    FitCurrentColumn(table, table.leftColumn);
    return;
  }
  if (table.currentColumn < table.leftColumn) {
    table.leftColumn = table.currentColumn;
  } else {
    table.leftColumn = std::max(table.leftColumn, table.currentColumn - (FormRowCount() - 1));
  }
}

void ToggleHexPane(OpenTable& table) {
  if (!CommitEdit(table, true)) return;
  ViewState& view = View();
  view.hexPaneRows = view.hexPaneRows ? 0 : 4;
  // The pane takes the last four grid rows: a cursor on one of them moves up with the view.
  if (view.hexPaneRows && table.currentRow - table.topRow > GridRowCount() - 1) table.topRow += 4;
  Redraw(kRedrawFrame);
}

}  // namespace zelt
