// The redraw step of the main loop. The frame edges are drawn with the right margin lifted:
// ordinary text never writes the last column, which belongs to the frame.
#include "browse/redraw.h"

#include "browse/cell_editor.h"
#include "browse/commit_edit.h"
#include "browse/form_view.h"
#include "browse/grid_view.h"
#include "browse/key_bar.h"
#include "browse/key_bar_labels.h"
#include "browse/layout.h"
#include "browse/redraw_flags.h"
#include "browse/status_line.h"
#include "browse/view_state.h"
#include "console/screen.h"
#include "table/records.h"

namespace zelt {

void DrawFrame() {
  ViewState& view = View();
  const int h = view.hexPaneRows;
  Console().rightMargin = 0;
  FillSpaces(0, 0, Console().columns, Console().colors.Status1);
  DrawBox(0, 1, Console().columns - 1, Console().rows - 2, Console().colors.Frame, Console().frames.Double, 0);
  if (h == 4) DrawBox(0, Console().rows - 2 - h, Console().columns - 1, Console().rows - 2, Console().colors.Frame, Console().frames.HexWindow, 0);
  DrawTitle();
  view.lastClockSecond = -1;  // row 0 was cleared: the idle routine puts the clock back at once
  view.lastShiftState = -1;
  DrawKeyBar(0, 0);
  Console().rightMargin = 1;
  view.redrawFlags = kRedrawView;
}

void DrawFrameEdges() {
  const ViewState& view = View();
  Console().rightMargin = 0;
  PutRun(2, Console().rows - 2 - view.hexPaneRows, Console().columns - 4, Console().frames.HorlineDouble, Console().colors.Frame);
  for (int y = 3, last = LastAreaRow(); y <= last; ++y) {
    PutCell(Console().columns - 1, y, Console().frames.VerlineDouble, Console().colors.Frame);
  }
  Console().rightMargin = 1;
}

void RedrawFrameAndView(OpenTable* table) {
  ViewState& view = View();
  if (view.redrawFlags & kRedrawFrame) {
    // A table opened in the form (StartMode) or another current table: the F2 label must
    // name the other layout of the table now shown before the key bar is drawn.
    if (table) view.keyBarLabels.text[kLabelView] = ViewKeyLabel(table->formView);
    DrawFrame();
  }
  if (view.redrawFlags & kRedrawEdges) DrawFrameEdges();
  if (table) {
    RedrawView(*table);
  } else {
    view.redrawFlags = 0;
  }
}

void RedrawView(OpenTable& table) {
  ViewState& view = View();
  uint16_t flags = view.redrawFlags;
  if (flags == 0) return;
  // An empty view draws no rows at all: what the last records left there must go.
  if (VisibleCount(table) == 0 && flags != kRedrawEditorOnly) flags |= kRedrawView;
  const int h = view.hexPaneRows;
  if (flags & kRedrawClear) {
    for (int y = 2, last = LastAreaRow(); y <= last; ++y) FillSpaces(1, y, Console().columns - 2, Console().colors.Frame);
    if (h == 4) {
      for (int y = Console().rows - 5; y <= Console().rows - 3; ++y) FillSpaces(1, y, Console().columns - 2, Console().colors.Frame);
    }
  }
  if (flags == kRedrawEditorOnly) {
    if (view.editMode) ShowCellEditor();
    view.redrawFlags = 0;
    return;
  }
  DrawCounters();
  if (view.editMode && view.reloadRecord) {
    LoadEditRecord(table);
    view.reloadRecord = 0;
  }
  if (table.formView) {
    if (flags & kRedrawTitles) DrawFormLabels(table);
    DrawFormValues(table);
  } else {
    if (flags & kRedrawTitles) DrawGridTitles(table);
    DrawGridRows(table);
  }
  if (view.editMode) {
    // The editor follows the cursor through every move: it is made again on its cell.
    CreateCellEditor(table);
    ShowCellEditor();
  }
  view.redrawFlags = 0;
}

}  // namespace zelt
