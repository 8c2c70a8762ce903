// Sum and the deletion marks of many records: all records of the view, or a record list.
#include <algorithm>

#include "app/app_state.h"
#include "app/calc_commands.h"
#include "app/calc_report.h"
#include "browse/commit_edit.h"
#include "browse/layout.h"
#include "browse/redraw_flags.h"
#include "table/exact_sum.h"
#include "table/group_marks.h"
#include "table/record_list.h"
#include "table/records.h"
#include "table/table_file.h"
#include "ui/dialog.h"
#include "ui/message_box.h"
#include "ui/progress.h"

namespace zelt {

namespace {

constexpr int kSumDialog = 24;
constexpr int kGroupDialog = 23;
constexpr int kSumLength = 32;

enum : int { kGroupList = 0, kGroupDeleteRadio, kGroupRecallRadio, kGroupInverseRadio, kGroupOk, kGroupCancel };

void ApplyAndReport(OpenTable& table, int action, const std::vector<int32_t>* rows) {
  if (ReadOnlyRun()) return;
  const GroupResult result = ApplyGroupAction(table, action, rows);
  App().redrawFlags |= kRedrawRows;
  ReportWalk({.unreadable = result.unreadable, .failedRow = result.failedRow});
}

}  // namespace

void SumCommand(OpenTable& table) {
  if (!CommitEdit(table, false)) return;
  const int field = FieldAtPosition(table, table.currentColumn);
  if (!IsNumericField(table, field)) {
    MessageBox("It's not numeric field.", "Error", "OK", 1, kCalcErrorHelp);
    return;
  }
  std::string list;
  std::vector<int32_t> rows;
  const bool selected = SelectionText(App().selectionList, list);
  if (selected) rows = ListedRows(table, list);
  ProgressStart(selected ? int64_t(rows.size()) : VisibleCount(table));
  const SumTotals totals = SumField(table, field, selected ? &rows : nullptr, [] {
    ProgressTick();
    return 0;
  });
  ProgressEnd();
  ReportWalk({.unreadable = totals.unreadable});

  const std::string texts[3] = {totals.AllText(), totals.live.Text(), totals.deleted.Text()};
  DialogTemplate t = DialogBox(17, 8, 62, 15, kSumDialog, "Sum");
  t.decorations = {{17, 10, 17, 10, "All records"}, {17, 11, 17, 11, "Without deleted records"},
                   {17, 12, 17, 12, "Deleted records only"}};
  for (int k = 0; k < 3; ++k) {
    // Each line holds its whole number, however long.
    const int length = std::max<int>(kSumLength, int(texts[k].size()));
    t.controls.push_back(EditControl(43, 10 + k, 18, length, "0123456789-."));
  }
  t.controls.push_back(ButtonControl(32, 14, "OK", 1));
  PrepareDialog(t);
  for (int k = 0; k < 3; ++k) SetEditLineText(t.controls[size_t(k)].edit, texts[k]);
  RunDialog(t);
  ReleaseDialog(t);
}

void GroupAllCommand(OpenTable& table, int action) {
  if (!CommitEdit(table, true)) return;
  ApplyAndReport(table, action, nullptr);
}
void GroupAllDelete(OpenTable& table) { GroupAllCommand(table, kGroupDelete); }
void GroupAllRecall(OpenTable& table) { GroupAllCommand(table, kGroupRecall); }
void GroupAllInverse(OpenTable& table) { GroupAllCommand(table, kGroupInverse); }

void GroupOperationCommand(OpenTable& table, int action) {
  AppState& app = App();
  std::string selection;
  const bool selected = SelectionText(app.selectionList, selection);
  const std::string& listText = selected ? selection : app.groupList;
  DialogTemplate t = DialogBox(17, 8, 62, 16, kGroupDialog, "Group operation");
  t.decorations = {{17, 9, 17, 9, "Expression"}, {19, 11, 42, 15, "Action"}};
  t.controls = {
      EditControl(19, 10, 24, std::max<int>(kRecordListLength, int(listText.size())), kRecordListCharacters),
      RadioControl(21, 12, "Delete", 0, kGroupDelete),
      RadioControl(21, 13, "Recall", 0, kGroupRecall),
      RadioControl(21, 14, "Inverse", 0, kGroupInverse),
      ButtonControl(45, 10, "OK", 1, 1),
      ButtonControl(45, 12, "Cancel", 0),
  };
  PrepareDialog(t);
  t.values.resize(1);
  t.values[0] = action >= kGroupDelete && action <= kGroupInverse ? action : kGroupDelete;
  SetEditLineText(t.controls[kGroupList].edit, listText);
  const int chosen = RunDialog(t);
  const std::string list = t.controls[kGroupList].edit.text;
  const int chosenAction = t.values[0];
  ReleaseDialog(t);
  app.groupList = list;
  if (chosen != 1) return;
  if (!CommitEdit(table, true)) return;
  const std::vector<int32_t> rows = ListedRows(table, list);
  ApplyAndReport(table, chosenAction, &rows);
}
void GroupDelete(OpenTable& table) { GroupOperationCommand(table, kGroupDelete); }
void GroupRecall(OpenTable& table) { GroupOperationCommand(table, kGroupRecall); }
void GroupInverse(OpenTable& table) { GroupOperationCommand(table, kGroupInverse); }

}  // namespace zelt
