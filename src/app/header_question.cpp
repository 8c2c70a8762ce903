// The damaged-header question.
#include "app/header_question.h"

#include "app/app_state.h"
#include "app/pending_seams.h"
#include "table/header_repair.h"

namespace zelt {

int AskHeaderCorrection(OpenTable& table, int atStartUp) {
  if (table.headerErrors == 0) return 0;
  if (App().autoCorrectMode != 0) {
    WriteCorrectedHeader(table);
    return 0;
  }
  int answer = pending::MessageBox(
      "ZELT detected a few errors in a header of the database.\nDo you wish to write down the corrected header?",
      "Attention", "Correct\nContinue\nCancel", 0, 52);
  if (answer == 0) {
    WriteCorrectedHeader(table);
    return 0;
  }
  if (answer == 1) return 0;
  if (atStartUp) {
    // The screen goes back to the shell here: start-up ends the program right after.
  }
  return 1;
}

}  // namespace zelt
