// Start-up after the table is open, in the order the program has always used: screen,
// header question, options, read-only switch, start view, review order, main loop; then
// the screen goes back before the table is closed.
#include "app/startup.h"

#include <cstdio>

#include "app/app_state.h"
#include "app/header_question.h"
#include "app/main_loop.h"
#include "app/slots.h"
#include "browse/idle.h"
#include "browse/key_bar.h"
#include "console/keyboard.h"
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

int RunBrowseSession() {
  AppState& app = App();
  if (Console().userScreen.empty()) MeasureScreen();
  StandardIdleRoutine() = StandardIdle;
  InstallKeyBarRedraw();
  OpenTable* table = CurrentTable();
  if (!table) {
    RestoreStartScreen();
    return 0;
  }
  FollowTableCodePage(*table);
  TellUnknownScreenCodePage();
  if (AskHeaderCorrection(*table, 1)) return 1;  // the question gave the screen back
  TellWhyReadOnly(*table);
  ApplyOptions(app.currentSlot);
  if (app.readOnlySwitch) app.options.readOnly = 1;
  table->formView = app.options.startMode;
  if (app.reviewOrder != 0) table->reverseOrder = app.reviewOrder - 1;

  RunMainLoop();

  RestoreStartScreen();
  CloseTableSlot(app.currentSlot);
  return 0;
}

}  // namespace zelt
