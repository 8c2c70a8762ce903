// The query dialog over RunStatement.
#include "app/query_command.h"

#include <string>

#include "app/app_state.h"
#include "app/table_commands.h"
#include "browse/commit_edit.h"
#include "browse/keep_position.h"
#include "browse/layout.h"
#include "browse/movement.h"
#include "browse/redraw_flags.h"
#include "expr/query_statement.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace zelt {

namespace {

constexpr int kQueryDialog = 71;
constexpr int kStatementLength = 256;

}  // namespace

void QueryCommand(OpenTable& table) {
  DialogTemplate t = DialogBox(8, 11, 71, 13, kQueryDialog, "Expression");
  t.controls = {EditControl(9, 12, 62, kStatementLength)};
  PrepareDialog(t);
  const int confirmed = RunDialog(t);
  const std::string text = t.controls[0].edit.text;
  ReleaseDialog(t);
  if (confirmed == 0 || text.empty()) return;

  if (!CommitEdit(table, true)) return;
  RememberCurrentRecord(table);
  const int result = RunStatement(table, text);
  if (result != kStatementDone) {
    MessageBox(StatementResultText(result), "Error", "OK", 1, kQueryDialog);
    return;
  }
  RestoreCurrentRecord(table);
  KeepCursorInView(table);
  if (table.currentColumn >= ColumnCount(table)) table.currentColumn = 0;
  AdjustAfterLayout(table);
  App().reloadRecord = 1;
  App().redrawFlags |= kRedrawFrame;
}

}  // namespace zelt
