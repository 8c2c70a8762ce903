// Search, replace and sort over the current table: their dialogs, the saved search settings
// and the walk from hit to hit with the replace question.
#include "app/search_commands.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/config.h"
#include "browse/commit_edit.h"
#include "browse/find_text.h"
#include "browse/keep_position.h"
#include "browse/layout.h"
#include "browse/movement.h"
#include "browse/redraw.h"
#include "browse/redraw_flags.h"
#include "browse/status_line.h"
#include "table/records.h"
#include "table/sort.h"
#include "table/table_file.h"
#include "ui/dialog.h"
#include "ui/message_box.h"
#include "ui/progress.h"

namespace zelt {

namespace {

constexpr int kErrorHelp = 100;
constexpr int kTextLength = 68;

// Value slots of the search and replace templates.
enum { kByFieldValue = 0, kIgnoreCaseValue = 1, kDirectionValue = 2 };
// Value slots of the sort template.
enum { kSortIgnoreCaseValue = 0, kSortTypeValue = 1, kSortDirectionValue = 2 };

// The shared drop-down list: the names of the columns in column order.
void FillColumnList(const OpenTable& table) {
  std::vector<std::string> names;
  const int columns = ColumnCount(table);
  for (int c = 0; c < columns; ++c) names.push_back(FieldName(table, FieldAtPosition(table, c)));
  PickListSpec& list = DropDownList();
  list.items = LiteralItems(names);
  list.current = list.first = 0;
}

void FreeColumnList() { DropDownList().items.clear(); }

int ClampedColumn(const OpenTable& table, int column) {
  return std::clamp(column, 0, std::max(0, ColumnCount(table) - 1));
}

// The "Options" and "Direction" groups of the search and replace dialogs; `top` is the row of
// the groups' upper edge. The drop-down list is control `first` + 1.
void AddSearchOptions(DialogTemplate& t, int top) {
  t.decorations.push_back({6, top, 39, top + 4, "Options"});
  t.decorations.push_back({40, top, 73, top + 4, "Direction"});
  t.controls.push_back(CheckBoxControl(8, top + 1, "By field", kByFieldValue));
  t.controls.push_back(DropDownControl(12, top + 2, 26));
  t.controls.push_back(CheckBoxControl(8, top + 3, "Ignore case", kIgnoreCaseValue));
  t.controls.push_back(RadioControl(42, top + 1, "Down", kDirectionValue, 0));
  t.controls.push_back(RadioControl(42, top + 2, "Up", kDirectionValue, 1));
  t.controls.push_back(RadioControl(42, top + 3, "All", kDirectionValue, 2));
  t.controls.push_back(ButtonControl(22, top + 5, "OK", 1, 1));
  t.controls.push_back(ButtonControl(42, top + 5, "Cancel", 0));
}

// Values of the search options from the settings in force; `dropDown` is the list's control.
void PresetSearchOptions(DialogTemplate& t, const OpenTable& table, int dropDown, int direction) {
  t.values.resize(3);
  t.values[kByFieldValue] = App().options.searchByField ? 1 : 0;
  t.values[kIgnoreCaseValue] = table.ignoreCase ? 1 : 0;
  t.values[kDirectionValue] = std::clamp(direction, 0, 2);
  t.controls[size_t(dropDown)].selected = ClampedColumn(table, table.searchColumn);
}

// Keeps the settings of a confirmed search or replace dialog and saves them.
void StoreSearchOptions(const DialogTemplate& t, OpenTable& table, int dropDown) {
  ConfigOptions& o = App().options;
  o.searchByField = t.values[kByFieldValue];
  table.ignoreCase = t.values[kIgnoreCaseValue];
  o.searchDirection = t.values[kDirectionValue];
  table.searchColumn = t.controls[size_t(dropDown)].selected;
}

// The drop-down list only counts while "By field" is on.
DialogRefresh ByFieldRefresh(int dropDown) {
  return [dropDown](DialogTemplate& t) { t.controls[size_t(dropDown)].disabled = t.values[kByFieldValue] ? 0 : 1; };
}

std::string Filled(const char* format, const std::string& a, const std::string& b = {}) {
  std::vector<char> text(std::string(format).size() + a.size() + b.size() + 1);
  std::snprintf(text.data(), text.size(), format, a.c_str(), b.c_str());
  return text.data();
}

void TellNotFound(const std::string& text) {
  MessageBox(Filled("String\n\"%s\"\nnot found...", text), "Information", "OK", 1, kErrorHelp);
}

SearchRequest RequestFor(const OpenTable& table, bool again) {
  const ConfigOptions& o = App().options;
  SearchRequest r;
  r.text = o.searchExpression;
  r.direction = std::clamp(o.searchDirection, 0, 2);
  r.byField = o.searchByField != 0;
  r.searchColumn = table.searchColumn;
  r.again = again;
  r.startRow = table.currentRow;
  r.lastHitColumn = App().lastHitColumn;
  return r;
}

// The cursor on a hit, its row in the middle of the grid, the view redrawn.
void MoveToHit(OpenTable& table, int32_t row, int column) {
  App().lastHitColumn = column;
  table.currentColumn = column;
  table.currentRow = row;
  table.topRow = std::max(0, row - GridRowCount() / 2);
  AdjustAfterLayout(table);
  App().reloadRecord = 1;
  App().redrawFlags |= kRedrawView;
}

// The search without the "not found" message.
SearchHit FindQuietly(OpenTable& table, bool again) {
  const SearchRequest r = RequestFor(table, again);
  if (r.text.empty()) return {};
  ProgressStart(SearchRowCount(table, r));
  SearchHit hit = FindText(table, r, [] {
    ProgressTick();
    return 0;
  });
  ProgressEnd();
  if (hit.found) MoveToHit(table, hit.row, hit.column);
  return hit;
}

std::string RecordMessage(const char* format, const OpenTable& table, int32_t row) {
  char text[160];
  std::snprintf(text, sizeof text, format, ShownRecordNumber(table, row));
  return text;
}

// Replaces the rest of the walk from the hit at (row, column) without questions, in one
// progress window. Returns false when the walk stopped at a record it could not read or write.
bool ReplaceTheRest(OpenTable& table, int32_t row, int column) {
  SearchRequest r = RequestFor(table, false);
  r.startRow = row;
  const int32_t rows = r.direction == kSearchUp ? row + 1 : VisibleCount(table) - row;
  ProgressStart(rows);
  const ReplaceAllResult result = ReplaceAll(table, r, row, column, App().options.replaceExpression, [] {
    ProgressTick();
    return 0;
  });
  ProgressEnd();
  if (result.lastRow >= 0) MoveToHit(table, result.lastRow, result.lastColumn);
  if (result.failedRow >= 0) {
    const char* format = result.failure == ReplaceOutcome::kReadFailed
                             ? "Record %lld cannot be read.\nThe replace stopped there."
                             : "Record %lld cannot be written.\nThe replace stopped there.";
    MessageBox(RecordMessage(format, table, result.failedRow), "Error", "OK", 1, kErrorHelp);
    return false;
  }
  if (result.refused > 0) {
    char text[200];
    std::snprintf(text, sizeof text, "%d %s left as %s:\n%s", result.refused, result.refused == 1 ? "cell was" : "cells were",
                  result.refused == 1 ? "it was" : "they were", ReplaceOutcomeText(result.firstRefusal));
    MessageBox(text, "Replace", "OK", 1, kErrorHelp);
  }
  return true;
}

// One replacement the user said yes to. Returns false when the walk must stop.
bool ReplaceOne(OpenTable& table, int32_t row, int column) {
  const ReplaceOutcome outcome = ReplaceInField(table, row, FieldAtPosition(table, column),
                                                App().options.searchExpression, App().options.replaceExpression);
  App().reloadRecord = 1;
  App().redrawFlags |= kRedrawRows;
  if (outcome == ReplaceOutcome::kReplaced || outcome == ReplaceOutcome::kNotFound) return true;
  if (outcome == ReplaceOutcome::kReadFailed || outcome == ReplaceOutcome::kWriteFailed) {
    const char* format = outcome == ReplaceOutcome::kReadFailed
                             ? "Record %lld cannot be read.\nThe replace stopped there."
                             : "Record %lld cannot be written.\nThe replace stopped there.";
    MessageBox(RecordMessage(format, table, row), "Error", "OK", 1, kErrorHelp);
    return false;
  }
  MessageBox(ReplaceOutcomeText(outcome), "Error", "OK", 1, kErrorHelp);
  return true;
}

}  // namespace

int FindNext(OpenTable& table, bool again) {
  if (App().options.searchExpression.empty()) return 0;
  if (!CommitEdit(table, true)) return 0;
  if (FindQuietly(table, again).found) return 1;
  TellNotFound(App().options.searchExpression);
  return 0;
}

void SearchCommand(OpenTable& table, int directionRequest) {
  DialogTemplate t = DialogBox(4, 8, 75, 17, kSearchDialog, "Search");
  t.decorations.push_back({4, 9, 4, 9, "Expression"});
  t.controls.push_back(EditControl(6, 10, 68, kTextLength));
  AddSearchOptions(t, 11);
  constexpr int kDropDown = 2;
  PrepareDialog(t);
  const int direction = directionRequest == 0 || directionRequest == 1 ? directionRequest : App().options.searchDirection;
  PresetSearchOptions(t, table, kDropDown, direction);
  SetEditLineText(t.controls[0].edit, App().options.searchExpression);
  FillColumnList(table);
  const int confirmed = RunDialog(t, ByFieldRefresh(kDropDown));
  const std::string text = t.controls[0].edit.text;
  FreeColumnList();
  if (confirmed != 1 || text.empty()) {
    ReleaseDialog(t);
    return;
  }
  StoreSearchOptions(t, table, kDropDown);
  ReleaseDialog(t);
  App().options.searchExpression = text;
  WriteConfigGroup(ConfigGroup::kSearch);
  FindNext(table, false);
}

void SearchAgain(OpenTable& table) {
  if (App().options.searchExpression.empty()) return;
  FindNext(table, true);
}

void ReplaceCommand(OpenTable& table) {
  // A table that could only be opened for reading (UTF-8 text among them) is read-only too.
  if (ReadOnlyRun() || table.readOnlyFile) return;
  DialogTemplate t = DialogBox(4, 7, 75, 18, kReplaceDialog, "Replace");
  t.decorations.push_back({4, 8, 4, 8, "Expression"});
  t.decorations.push_back({4, 10, 4, 10, "Expression"});
  t.controls.push_back(EditControl(6, 9, 68, kTextLength));
  t.controls.push_back(EditControl(6, 11, 68, kTextLength));
  AddSearchOptions(t, 12);
  constexpr int kDropDown = 3;
  PrepareDialog(t);
  PresetSearchOptions(t, table, kDropDown, App().options.searchDirection);
  SetEditLineText(t.controls[0].edit, App().options.searchExpression);
  SetEditLineText(t.controls[1].edit, App().options.replaceExpression);
  FillColumnList(table);
  const int confirmed = RunDialog(t, ByFieldRefresh(kDropDown));
  const std::string search = t.controls[0].edit.text;
  const std::string replacement = t.controls[1].edit.text;
  FreeColumnList();
  if (confirmed != 1 || search.empty()) {
    ReleaseDialog(t);
    return;
  }
  StoreSearchOptions(t, table, kDropDown);
  ReleaseDialog(t);
  App().options.searchExpression = search;
  App().options.replaceExpression = replacement;
  WriteConfigGroup(ConfigGroup::kSearch);
  if (!CommitEdit(table, true)) return;

  const std::string question = Filled("Replace\n\"%s\"\nwith\n\"%s\"?", search, replacement);
  for (bool again = false;; again = true) {
    const SearchHit hit = FindQuietly(table, again);
    if (!hit.found) {
      TellNotFound(search);
      break;
    }
    RedrawFrameAndView(&table);
    const int answer = MessageBox(question, "Replace", "Yes\nNo\nAll\nCancel", 0, kReplaceQuestionHelp);
    if (answer == 0) {
      if (!ReplaceOne(table, hit.row, hit.column)) break;
    } else if (answer == 2) {
      if (ReplaceTheRest(table, hit.row, hit.column)) TellNotFound(search);
      break;
    } else if (answer != 1) {
      break;
    }
  }
  App().reloadRecord = 1;
  App().redrawFlags |= kRedrawView;
}

void SortCommand(OpenTable& table) {
  DialogTemplate t = DialogBox(4, 7, 75, 17, kSortDialog, "Sort");
  t.decorations = {{4, 8, 4, 8, "Field"},          {4, 10, 4, 10, "Field list"},
                   {40, 8, 73, 11, "Sort type"},   {6, 12, 39, 15, "Options"},
                   {40, 12, 73, 15, "Direction"}};
  t.controls = {
      DropDownControl(6, 9, 33, ClampedColumn(table, table.currentColumn)),
      EditControl(6, 11, 33, kTextLength),
      RadioControl(42, 9, "By one field", kSortTypeValue, 0),
      RadioControl(42, 10, "By several fields", kSortTypeValue, 1),
      CheckBoxControl(8, 13, "Ignore case", kSortIgnoreCaseValue),
      RadioControl(42, 13, "Ascending", kSortDirectionValue, 0),
      RadioControl(42, 14, "Descending", kSortDirectionValue, 1),
      ButtonControl(22, 16, "OK", 1, 1),
      ButtonControl(42, 16, "Cancel", 0),
  };
  PrepareDialog(t);
  t.values.resize(3);
  t.values[kSortIgnoreCaseValue] = table.ignoreCase ? 1 : 0;
  t.values[kSortTypeValue] = App().sortSeveralFields ? 1 : 0;
  t.values[kSortDirectionValue] = table.sortDescending ? 1 : 0;
  SetEditLineText(t.controls[1].edit, App().sortFieldList);
  FillColumnList(table);
  const int confirmed = RunDialog(t);
  FreeColumnList();
  if (confirmed != 1) {
    ReleaseDialog(t);
    return;
  }
  table.ignoreCase = t.values[kSortIgnoreCaseValue];
  App().sortSeveralFields = t.values[kSortTypeValue];
  table.sortDescending = t.values[kSortDirectionValue];
  std::string key;
  if (App().sortSeveralFields) {
    key = t.controls[1].edit.text;
    if (!key.empty()) App().sortFieldList = key;
  } else if (ColumnCount(table) > 0) {
    const int field = FieldAtPosition(table, t.controls[0].selected);
    if (field >= 0 && field < table.fieldCount) key = table.fields[size_t(field)].name.data();
    else if (field >= 0) key = FieldName(table, field);
  }
  ReleaseDialog(t);
  if (key.empty() || !CommitEdit(table, true)) return;

  const int32_t before = VisibleCount(table);
  ProgressStart(int64_t(VisibleCount(table)) * 10);
  RememberCurrentRecord(table);
  SortBy(table, key, [](int) {
    ProgressTick();
    return 0;
  });
  RestoreCurrentRecord(table);
  ProgressEnd();
  KeepCursorInView(table);
  RowsChanged(before, table);
  App().reloadRecord = 1;
  App().redrawFlags |= kRedrawView;
}

void SearchDownKey(OpenTable& table) { SearchCommand(table, kSearchDown); }
void SearchUpKey(OpenTable& table) { SearchCommand(table, kSearchUp); }
void FindCommand(OpenTable& table) { SearchCommand(table, -1); }

}  // namespace zelt
