// Table commands of the main loop. Each keeps the cursor on its record where it can (the
// view's position keeping) and on the screen in any case.
#include "app/table_commands.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/config.h"
#include "browse/commit_edit.h"
#include "browse/keep_position.h"
#include "browse/key_bar_labels.h"
#include "browse/layout.h"
#include "browse/movement.h"
#include "browse/redraw_flags.h"
#include "expr/condition.h"
#include "table/filter.h"
#include "table/lock.h"
#include "table/records.h"
#include "table/sort.h"
#include "ui/message_box.h"

namespace zelt {

namespace {

constexpr int kLockHelp = 36;

// The filter map without deleted records, on the condition in force (if any).
void HideDeletedRecords(OpenTable& table) {
  DropFilterMaps(table);
  if (table.filterText.empty()) {
    SetFilter(table, kAllRecords);
  } else {
    SetFilter(table, std::nullopt);
  }
}

}  // namespace

void RefreshTable(OpenTable& table) {
  const int32_t before = VisibleCount(table);
  App().rememberedRecord = -1;  // the position keeping skips its next return once
  RefreshRecordCount(table);
  if (table.currentRow >= VisibleCount(table)) FirstRecord(table);
  KeepCursorInView(table);
  RowsChanged(before, table);
}

void ToggleHideDeleted(OpenTable& table) {
  if (!CommitEdit(table, true)) return;
  const int32_t before = VisibleCount(table);
  table.hideDeleted = !table.hideDeleted;
  RememberCurrentRecord(table);
  if (table.hideDeleted) {
    HideDeletedRecords(table);
  } else {
    DropFilterMaps(table);
    if (!table.filterText.empty()) SetFilter(table, std::nullopt);
  }
  RestoreCurrentRecord(table);
  KeepCursorInView(table);
  RowsChanged(before, table);
}

void ShowAllRecords(OpenTable& table) {
  if (!CommitEdit(table, true)) return;
  const int32_t before = VisibleCount(table);
  RememberCurrentRecord(table);
  ClearFilter(table);
  RestoreCurrentRecord(table);
  if (table.hideDeleted) {
    RememberCurrentRecord(table);
    HideDeletedRecords(table);
    RestoreCurrentRecord(table);
  }
  KeepCursorInView(table);
  RowsChanged(before, table);
}

void DropOrder(OpenTable& table) {
  if (!CommitEdit(table, true)) return;
  DropSortOrder(table);
  App().reloadRecord = 1;
  App().redrawFlags |= kRedrawRows;
}

// A read-only run creates no file, a backup copy included.
void BackupNow(OpenTable& table) {
  if (!ReadOnlyRun()) MakeBackup(table, true);
}

void ToggleLockCommand(OpenTable& table) {
  int result = ToggleLock(table);
  if (const char* message = LockResultMessage(result)) MessageBox(message, "Attention", "OK", 0, kLockHelp);
  App().keyBarLabels.text[kLabelLock] = LockKeyLabel(table);
  App().lastShiftState = -1;
}

void SaveSetup(OpenTable&) { WriteConfigGroup(ConfigGroup::kOptions); }

}  // namespace zelt
