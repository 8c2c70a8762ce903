// The damaged-header question.
#include "app/header_question.h"

#include <string>

#include "app/app_state.h"
#include "ui/message_box.h"
#include "console/screen.h"
#include "table/change_journal.h"
#include "table/header_repair.h"

namespace zelt {

namespace {

// The corrected header, written only when it describes the file; otherwise the user is
// told why the file was left alone.
void CorrectOrExplain(OpenTable& table) {
  const char* refusal = nullptr;
  if (WriteCorrectedHeader(table, &refusal) || !refusal) return;
  std::string text = std::string("The header was not corrected:\n") + refusal + ".";
  MessageBox(text.c_str(), "Attention", "OK", 0, 0);
}

}  // namespace

int AskHeaderCorrection(OpenTable& table, int atStartUp) {
  // A memo pack killed half-way left records pointing into either memo file: the old pair
  // goes back on one question (until then no further pack runs).
  if (table.interruptedMemoPack &&
      MessageBox("The last memo pack of this database was interrupted.\n"
                 "Do you wish to put the database and its memo file back as they were?",
                 "Attention", "Restore\nCancel", 0, 0) == 0)
    RestoreInterruptedMemoPack(table);
  if (table.headerErrors == 0) return 0;
  if (table.headerErrors & kErrorHeaderLength) {
    MessageBox("The field list of this database runs past its header.\nIt is opened read-only.", "Attention", "OK",
               0, 0);
    return 0;
  }
  const bool readOnly = ReadOnlyRun() || table.readOnlyFile;
  if (App().autoCorrectMode != 0) {
    if (!readOnly) CorrectOrExplain(table);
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
      CorrectOrExplain(table);
      return 0;
    }
    if (answer == 1) return 0;
  }
  // Start-up ends the program right after a cancel: the screen goes back first.
  if (atStartUp) RestoreStartScreen();
  return 1;
}

void TellIfOnlyReadable(const OpenTable& table) {
  if (!table.readOnlyFile || ReadOnlyRun()) return;
  MessageBox("There is no permission to write to this table.\nIt is open read-only: changes cannot be saved.",
             "Attention", "OK", 0, 52);
}

}  // namespace zelt
