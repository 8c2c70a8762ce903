// The main loop and its key dispatch.
#include "app/main_loop.h"

#include "app/block_commands.h"
#include "app/key_tables.h"
#include "ui/message_box.h"
#include "browse/selection.h"
#include "app/slots.h"
#include "browse/cell_editor.h"
#include "browse/commit_edit.h"
#include "browse/keep_position.h"
#include "browse/layout.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "browse/idle.h"
#include "browse/key_bar.h"
#include "browse/redraw.h"
#include "browse/redraw_flags.h"
#include "table/table_file.h"

namespace zelt {

int QuitOrLeaveEdit(OpenTable& table) {
  AppState& app = App();
  if (!app.editMode) return 1;
  const bool typed = app.cellEditor && app.cellEditor->modified;
  if (app.options.confirmation && (app.recordModified || typed)) {
    int answer = MessageBox("You've made changes since the last save.", "Attention",
                                     "Save\nDon't save\nCancel", 0, 9);
    if (answer == 0) LeaveEditMode(table, true);
    if (answer == 1) LeaveEditMode(table, false);
    return 0;
  }
  LeaveEditMode(table, false);
  return 0;
}

void OpenMemoWindow(OpenTable& table) { EditMemoOfCell(table); }

void HandleKey(uint16_t key) {
  OpenTable* table = CurrentTable();
  if (key == 0 || !table) return;
  App().editErrorShown = 0;  // each key tells an error of the edit at most once
  if (App().editMode && CellEditorTakesKey(*table, key)) return;
  const uint8_t character = uint8_t(key & 0xFF);
  if (character != 0) {
    if (KeyCommand command = FindCharacterKeyCommand(key)) command(*table);
    if (character == ' ' && (!App().editMode || IsMemoField(*table, FieldAtPosition(*table, table->currentColumn)))) {
      OpenMemoWindow(*table);
    } else if (character == '*') {
      ToggleBlock();
    }
    return;
  }
  if (KeyCommand command = FindCommandKeyCommand(uint8_t(key >> 8))) command(*table);
}

uint16_t RunMainLoop() {
  AppState& app = App();
  app.quitRequested = 0;
  InstallKeyBarRedraw();
  InstallClipboardPages();
  // A resize, or a return from a stop, ends the main loop's wait (with no key), so the next
  // pass draws the whole view at the new size; a window open then keeps its place until it
  // closes, and the main loop redraws after it.
  KeyServices().screenChanged = [](int context) { return context == kMainLoopHelp; };
  SetCursorShape(kCursorHidden);
  int drawnColumns = 0, drawnRows = 0;
  uint16_t key = 0;
  while (!app.quitRequested) {
    if (Console().columns != drawnColumns || Console().rows != drawnRows) {
      // The first pass, or the screen has another size: everything is drawn at its size now.
      if (drawnColumns != 0) {
        if (OpenTable* table = CurrentTable()) KeepCursorInView(*table);
      }
      drawnColumns = Console().columns;
      drawnRows = Console().rows;
      FillSpaces(0, Console().rows - 1, Console().columns, Console().colors.KeybarText);
      app.redrawFlags = kRedrawFrame;
    }
    RedrawFrameAndView(CurrentTable());
    key = WaitKey(kMainLoopHelp, StandardIdle);
    HandleKey(key);
    // The cell editor places its own cursor; the grid runs with the cursor hidden.
    if (app.editMode) {
      ShowCellEditor();
    } else {
      SetCursorShape(kCursorHidden);
    }
  }
  return key;
}

}  // namespace zelt
