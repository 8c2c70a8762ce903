// The filter dialog, the quick filter and the go-to line over the shared filter step.
#include "app/filter_commands.h"

#include <algorithm>
#include <string>

#include "app/app_state.h"
#include "app/config.h"
#include "browse/commit_edit.h"
#include "browse/keep_position.h"
#include "browse/layout.h"
#include "browse/redraw_flags.h"
#include "console/screen.h"
#include "expr/condition.h"
#include "expr/filter_condition.h"
#include "table/records.h"
#include "ui/dialog.h"
#include "ui/message_box.h"
#include "ui/progress.h"

namespace zelt {

namespace {

constexpr int kFilterDialog = 21;
constexpr int kGoToDialog = 22;
constexpr int kErrorHelp = 100;
constexpr size_t kFilterLineLength = 512;

// Value indexes of the filter dialog.
constexpr int kIgnoreCaseValue = 0, kHideDeletedValue = 1, kMergeValue = 2, kLiteralBracketsValue = 3;

void ShowError(const char* text) { MessageBox(text, "Error", "OK", 1, kErrorHelp); }

}  // namespace

bool ApplyFilter(OpenTable& table, std::string_view condition) {
  const bool merge = App().filterMerge != 0;
  if (!HasComparison(condition)) return false;
  if (!CommitEdit(table, true)) return false;
  if (const FilterResult check = CheckFilterCondition(table, condition, merge); check != FilterResult::kApplied) {
    ShowError(FilterResultText(check));
    return false;
  }
  const int32_t before = VisibleCount(table);
  RememberCurrentRecord(table);
  bool started = false;
  const FilterResult result = SetConditionFilter(
      table, condition, merge, [&](int32_t rows) { ProgressStart(rows), started = true; },
      [] { return ProgressTick(), 0; });
  if (started) ProgressEnd();
  RestoreCurrentRecord(table);
  KeepCursorInView(table);
  RowsChanged(before, table);
  App().reloadRecord = 1;
  if (VisibleCount(table) == 0) App().redrawFlags |= kRedrawView;
  if (result != FilterResult::kApplied) {
    ShowError(FilterResultText(result));
    return false;
  }
  return true;
}

void FilterCommand(OpenTable& table) {
  AppState& app = App();
  // The line shows the whole filter in force, however long merging made it.
  const std::string& shown = table.filterText.empty() ? app.options.filterExpression : table.filterText;
  DialogTemplate t = DialogBox(4, 7, 75, 17, kFilterDialog, "Filter");
  t.decorations = {{4, 8, 4, 8, "Expression"}, {6, 10, 39, 13, "Options"}, {40, 10, 73, 13, "Options"}};
  t.controls = {
      EditControl(6, 9, 68, int(std::max(kFilterLineLength, shown.size()))),
      CheckBoxControl(8, 11, "Ignore case", kIgnoreCaseValue),
      CheckBoxControl(8, 12, "Hide deleted records", kHideDeletedValue),
      RadioControl(42, 11, "New filter", kMergeValue, 0),
      RadioControl(42, 12, "Merge with current filter", kMergeValue, 1),
      CheckBoxControl(8, 14, "Understand brackets in the filter expression literally", kLiteralBracketsValue),
      ButtonControl(22, 16, "OK", 1, 1),
      ButtonControl(42, 16, "Cancel", 0),
  };
  PrepareDialog(t);
  t.controls[0].edit.text = shown;
  t.values[kIgnoreCaseValue] = table.ignoreCase != 0;
  t.values[kHideDeletedValue] = table.hideDeleted != 0;
  t.values[kMergeValue] = app.filterMerge;
  t.values[kLiteralBracketsValue] = table.literalBrackets != 0;
  const int confirmed = RunDialog(t);
  const std::string condition = t.controls[0].edit.text;
  const std::vector<int> values = t.values;
  ReleaseDialog(t);
  if (confirmed <= 0 || condition.empty()) return;

  table.ignoreCase = values[kIgnoreCaseValue];
  app.options.filterIgnoreCase = values[kIgnoreCaseValue];
  table.hideDeleted = values[kHideDeletedValue];
  app.filterMerge = values[kMergeValue];
  table.literalBrackets = values[kLiteralBracketsValue];
  app.options.filterExpression = condition;
  WriteConfigGroup(ConfigGroup::kFilter);
  ApplyFilter(table, condition);
}

void QuickFilterCommand(OpenTable& table, bool merge) {
  if (VisibleCount(table) == 0) return;
  // The value is the one stored: an edit in progress is committed before it is read.
  if (!CommitEdit(table, true)) return;
  const std::optional<std::string> condition =
      QuickFilterCondition(table, table.currentRow, FieldAtPosition(table, table.currentColumn));
  if (!condition) {
    ShowError(kQuickFilterRefusedMessage);
    return;
  }
  App().filterMerge = merge ? 1 : 0;
  App().options.filterExpression = *condition;
  ApplyFilter(table, *condition);
}

void QuickFilterKey(OpenTable& table) { QuickFilterCommand(table, false); }
void QuickFilterMergeKey(OpenTable& table) { QuickFilterCommand(table, true); }

void GoToCommand(OpenTable& table) {
  DialogTemplate t = DialogBox(26, 11, 52, 13, kGoToDialog);
  t.decorations = {{26, 12, 26, 12, "Go to record #"}};
  // The line starts right after the label's text and its blank.
  t.controls = {EditControl(42, 12, 10, 10, "0123456789")};
  PrepareDialog(t);
  t.controls[0].edit.text = std::to_string(table.lastGoTo);
  const int confirmed = RunDialog(t);
  const std::string text = t.controls[0].edit.text;
  ReleaseDialog(t);
  if (confirmed <= 0 || !CommitEdit(table, true)) return;
  // At most ten digits: the number always fits, and one beyond the view changes nothing.
  int64_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
  }
  table.lastGoTo = number;
  const int32_t count = VisibleCount(table);
  if (count == 0 || number > count) return;
  table.currentRow = number <= 1 ? 0 : int32_t(number - 1);
  table.topRow = std::max(0, table.currentRow - Console().rows / 2);
  KeepCursorInView(table);
  App().reloadRecord = 1;
  App().redrawFlags |= kRedrawRows;
}

}  // namespace zelt
