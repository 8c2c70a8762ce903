// The damaged-header question.
#include "app/header_question.h"

#include "app/app_state.h"
#include "ui/message_box.h"
#include "console/screen.h"
#include "table/header_repair.h"

namespace zelt {

int AskHeaderCorrection(OpenTable& table, int atStartUp) {
  if (table.headerErrors == 0) return 0;
  if (App().autoCorrectMode != 0) {
    WriteCorrectedHeader(table);
    return 0;
  }
  int answer = MessageBox(
      "ZELT detected a few errors in a header of the database.\nDo you wish to write down the corrected header?",
      "Attention", "Correct\nContinue\nCancel", 0, 52);
  if (answer == 0) {
    WriteCorrectedHeader(table);
    return 0;
  }
  if (answer == 1) return 0;
  // Start-up ends the program right after a cancel: the screen goes back first.
  if (atStartUp) RestoreStartScreen();
  return 1;
}

}  // namespace zelt
