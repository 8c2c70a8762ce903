// Key-bound view commands. They change state and set redrawFlags; the next pass of the main
// loop draws.
#include "app/view_commands.h"

#include "app/app_state.h"
#include "browse/selection.h"
#include "browse/commit_edit.h"
#include "browse/key_bar_labels.h"
#include "browse/movement.h"
#include "browse/redraw_flags.h"
#include "browse/status_line.h"
#include "console/screen.h"

namespace zelt {

void TabKey(OpenTable& t) { t.formView ? NextField(t) : NextColumn(t); }
void ShiftTabKey(OpenTable& t) { t.formView ? PrevField(t) : PrevColumn(t); }
void UpKey(OpenTable& t) { t.formView ? PrevField(t) : PrevRecord(t); }
void DownKey(OpenTable& t) { t.formView ? NextField(t) : NextRecord(t); }
void LeftKey(OpenTable& t) { t.formView ? PrevRecord(t) : PrevColumn(t); }
void RightKey(OpenTable& t) { t.formView ? NextRecord(t) : NextColumn(t); }
void CtrlLeftKey(OpenTable& t) { t.formView ? PrevRecord(t) : FirstColumn(t); }
void CtrlRightKey(OpenTable& t) { t.formView ? NextRecord(t) : LastColumn(t); }

void MarkAndMoveOn(OpenTable& table) {
  ToggleSelection(table.currentRow);
  table.formView ? ScrollDown(table) : NextRecord(table);
  App().redrawFlags |= kRedrawRows;
}

void ToggleTableText(OpenTable& table) {
  if (App().editMode) LeaveEditMode(table, false);
  table.ansiText = !table.ansiText;
  App().keyBarLabels.text[kLabelTableText] = CodePageLabel(table.ansiText);
  App().lastShiftState = -1;
  App().redrawFlags |= kRedrawRows;
}

void ToggleTitleCodePage(OpenTable&) {
  App().headerAnsi = !App().headerAnsi;
  App().keyBarLabels.text[kLabelTitles] = CodePageLabel(App().headerAnsi);
  App().lastShiftState = -1;
  App().redrawFlags |= kRedrawTitles;
}

void ToggleAliases(OpenTable& table) {
  table.useAliases = !table.useAliases;
  FillSpaces(0, 0, Console().columns, Console().colors.Status1);
  DrawTitle();
  App().lastClockSecond = -1;
  AdjustAfterLayout(table);
  App().redrawFlags |= kRedrawView;
}

}  // namespace zelt
