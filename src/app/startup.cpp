// Start-up after the table is open: screen, header question, options, read-only switch,
// start view, review order (then the same for every other table named), main loop. The
// question comes before the options so that a cancel leaves nothing applied; the screen
// goes back before the table is closed.
#include "app/startup.h"

#include <cstdio>

#include "app/app_state.h"
#include "app/header_question.h"
#include "app/macro_file.h"
#include "app/main_loop.h"
#include "app/slots.h"
#include "app/structure_editor.h"
#include "browse/idle.h"
#include "browse/key_bar.h"
#include "console/keyboard.h"
#include "console/macros.h"
#include "console/screen.h"
#include "ui/message_box.h"

namespace zelt {

namespace {

void TellUnknownScreenCodePage() {
  AppState& app = App();
  if (app.unknownScreenCodePage == 0) return;
  char text[96];
  std::snprintf(text, sizeof text, "ScreenCodePage=%d is not a code page known here.\nThe screen shows each table's own page.",
                app.unknownScreenCodePage);
  app.unknownScreenCodePage = 0;
  MessageBox(text, "Error", "OK", 1, 100);
}

}  // namespace

void TakeOverScreen() {
  if (Console().userScreen.empty()) MeasureScreen();
  StandardIdleRoutine() = StandardIdle;
  InstallKeyBarRedraw();
}

int RunBrowseSession() {
  AppState& app = App();
  TakeOverScreen();
  OpenTable* table = CurrentTable();
  if (!table) {
    RestoreStartScreen();
    return 0;
  }
  LoadMacros();
  FollowTableCodePage(*table);
  TellUnknownScreenCodePage();
  if (AskHeaderCorrection(*table, 1)) return 1;  // the question gave the screen back
  TellIfOnlyReadable(*table);
  ApplyOptions(app.currentSlot);
  // "/ro" makes this run read-only; the ReadOnly of the file is kept for saving the options.
  app.configuredReadOnly = app.options.readOnly;
  if (app.readOnlySwitch) app.options.readOnly = 1;
  if (app.modifySwitch && !ReadOnlyRun()) {
    // "/ms": the structure editor first; the table is opened again afterwards.
    if (!StructureEditor(table, nullptr, "Modify structure") || !ReopenTableInSlot(app.currentSlot)) {
      RestoreStartScreen();
      return 0;
    }
    table = CurrentTable();
    if (AskHeaderCorrection(*table, 1)) return 0;  // the question gave the screen back
    ApplyOptions(app.currentSlot);
  }
  table->formView = app.options.startMode;
  if (app.reviewOrder != 0) table->reverseOrder = app.reviewOrder - 1;
  // The other tables named on the command line get the same, as a table opened later does:
  // a cancel at their question leaves them open.
  for (int slot = 0; slot <= app.lastSlot; ++slot) {
    if (slot == app.currentSlot) continue;
    OpenTable& other = *app.slots[size_t(slot)];
    ApplyOptions(slot);
    other.formView = app.options.startMode;
    if (app.reviewOrder != 0) other.reverseOrder = app.reviewOrder - 1;
    AskHeaderCorrection(other, 0);
    TellIfOnlyReadable(other);
  }

  RunMainLoop();

  FreeMacros();
  RestoreStartScreen();
  CloseTableSlot(app.currentSlot);
  return 0;
}

}  // namespace zelt
