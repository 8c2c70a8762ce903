// The menu-only commands. Those that change the order or the set of rows first write a
// pending cell edit, while the cursor's row still shows the record being edited.
#include "app/menu_commands.h"

#include "app/app_state.h"
#include "app/file_commands.h"
#include "app/list_file.h"
#include "app/menu_bar.h"
#include "app/slots.h"
#include "app/table_commands.h"
#include "app/view_commands.h"
#include "browse/commit_edit.h"
#include "browse/keep_position.h"
#include "browse/movement.h"
#include "browse/redraw_flags.h"
#include "browse/selection.h"
#include "ui/edit_text_file.h"
#include "ui/message_box.h"

namespace zelt {

void ExitCommand(OpenTable& table) {
  if (App().editMode) LeaveEditMode(table, false);
  App().quitRequested = 1;
}

void GridCommand(OpenTable& table) {
  if (table.formView) ToggleView(table);
}

void FormCommand(OpenTable& table) {
  if (!table.formView) ToggleView(table);
}

void ReverseCommand(OpenTable& table) {
  if (!CommitEdit(table, true)) return;
  table.reverseOrder = !table.reverseOrder;
  App().reloadRecord = 1;
  App().redrawFlags |= kRedrawRows;
}

void HideDeletedCommand(OpenTable& table) {
  if (CommitEdit(table, true)) ToggleHideDeleted(table);
}

void ShowSelectedCommand(OpenTable& table) {
  if (CommitEdit(table, true)) ShowSelectedOnly(table);
}

void ClearSelectionCommand(OpenTable&) { ClearSelection(); }

void AnsiTextCommand(OpenTable& table) {
  if (!table.ansiText) ToggleTableText(table);
}

void OemTextCommand(OpenTable& table) {
  if (table.ansiText) ToggleTableText(table);
}

void CloseTableCommand(OpenTable&) { CloseCurrentTable(); }
void RecentFilesCommand(OpenTable&) { ShowRecentFiles(); }

void AddToFavourites(OpenTable& table) { AddToListFile(table.tablePath, ".fvr"); }

void OrganizeFavourites(OpenTable&) {
  EditTextFile(ListFilePath(".fvr"), kTextEditorContext, "Organize favorites", 0);
  App().redrawFlags |= kRedrawFrame;
}

// Help topics of the two boxes; 33 is shared with the Replace question, whose topic covers both.
constexpr int kHomepageHelp = 33;
constexpr int kEmailHelp = 34;

void HomepageCommand(OpenTable&) {
  MessageBox("ZELT: a full-screen, keyboard-driven viewer and editor\nfor dBase-family tables.\n"
             "Its home is the project's repository (README.md).",
             "Internet Homepage", "OK", 0, kHomepageHelp);
}

void EmailCommand(OpenTable&) {
  MessageBox("Questions and reports about ZELT go to\nthe issue list of the project's repository.",
             "Email support", "OK", 0, kEmailHelp);
}

}  // namespace zelt
