// The damaged-header question.
#include "app/header_question.h"

#include "app/app_state.h"
#include "ui/message_box.h"
#include "console/screen.h"
#include "table/header_repair.h"

namespace zelt {

int AskHeaderCorrection(OpenTable& table, int atStartUp) {
  if (table.headerErrors == 0) return 0;
  const bool readOnly = ReadOnlyRun() || table.readOnlyFile;
  if (App().autoCorrectMode != 0) {
    if (!readOnly) WriteCorrectedHeader(table);
    return 0;
  }
  int answer;
  if (readOnly) {
    // Nothing may reach the file: the one way on is the corrected header in memory.
    answer = MessageBox(
        "ZELT detected a few errors in a header of the database.\nThe table is read-only: the correction stays in memory only.",
        "Attention", "Continue\nCancel", 0, 52);
    if (answer == 0) return 0;
  } else {
    answer = MessageBox(
        "ZELT detected a few errors in a header of the database.\nDo you wish to write down the corrected header?",
        "Attention", "Correct\nContinue\nCancel", 0, 52);
    if (answer == 0) {
      WriteCorrectedHeader(table);
      return 0;
    }
    if (answer == 1) return 0;
  }
  // Start-up ends the program right after a cancel: the screen goes back first.
  if (atStartUp) RestoreStartScreen();
  return 1;
}

void TellIfOnlyReadable(const OpenTable& table) {
  if (table.utf8Text) {
    MessageBox("The text of this table is UTF-8.\nIt is shown read-only: changes could not be stored.", "Attention",
               "OK", 0, 52);
    return;
  }
  if (!table.readOnlyFile || ReadOnlyRun()) return;
  MessageBox("There is no permission to write to this table.\nIt is open read-only: changes cannot be saved.",
             "Attention", "OK", 0, 52);
}

}  // namespace zelt
