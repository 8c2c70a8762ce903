// Open-table slots. Slots 0 to lastSlot are always in use, without gaps; every command acts
// on the table in currentSlot, and each table keeps its own cursor and scroll positions.
#include "app/slots.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/command_line.h"
#include "app/header_question.h"
#include "app/list_file.h"
#include "browse/selection.h"
#include "browse/commit_edit.h"
#include "browse/key_bar_labels.h"
#include "browse/redraw_flags.h"
#include "console/code_page.h"
#include "export/code_page.h"
#include "export/data_dictionary.h"
#include "export/table_code_page.h"
#include "expr/expression_hooks.h"
#include "table/backup.h"
#include "table/file_io.h"
#include "table/field_value.h"
#include "table/header_repair.h"
#include "table/lock.h"
#include "table/records.h"
#include "table/table_file.h"
#include "ui/message_box.h"

namespace zelt {

namespace {

constexpr size_t kEditCopySize = 65536;

// The configured translation tables when both are there; without hooks the built-in
// translation between the two Cyrillic code pages applies.
void InstallTranslation(OpenTable& table, const ConfigOptions& options) {
  InstallTranslationHooks(table, options.toAnsi, options.toOem);
}

void DecideTableCodePage(OpenTable& table, const ConfigOptions& options) {
  DecideCodePages(table, options.oemAnsi, options.tableCodePage);
  App().keyBarLabels.text[kLabelTableText] = CodePageLabel(table.ansiText);
}

}  // namespace

void PrepareOpenedTable(OpenTable& table) {
  const ConfigOptions& options = App().options;
  table.computedColumns = std::make_unique<ColumnTable>();
  InstallExpressionHooks();  // computed columns, filters and sorts of the program's tables
  for (ColumnEntry& entry : table.computedColumns->entries) entry.visible = 1;
  LoadDictionaryAliases(table);
  AliasPathOf(table);
  LoadAliases(table);
  table.useAliases = options.aliases;
  table.ignoreCase = options.filterIgnoreCase;
  InstallTranslation(table, options);
  DecideTableCodePage(table, options);
  // Stored text would have to be UTF-8 of its own length: until then nothing is written.
  if (table.utf8Text) ReopenReadOnly(table);
}

void GuessHeaderAnsi(const OpenTable& table) {
  // Titles are in the page of the text, except in the Cyrillic pair, where tables made in one
  // page and filled in the other are common: there the vowels of the titles decide.
  if (PairOf(table).oemPage != 866 || table.utf8Text) {
    App().headerAnsi = table.ansiText;
    App().keyBarLabels.text[kLabelTitles] = CodePageLabel(App().headerAnsi);
    return;
  }
  int ansi = 0, oem = 0;
  for (int i = 0; i < table.fieldCount; ++i) {
    std::string title = FieldName(table, i);
    int guess = GuessCodePage(reinterpret_cast<const uint8_t*>(title.data()), title.size());
    if (guess == 1) ++ansi;
    if (guess == -1) ++oem;
  }
  App().headerAnsi = ansi > oem;
  App().keyBarLabels.text[kLabelTitles] = CodePageLabel(App().headerAnsi);
}

void FollowTableCodePage(const OpenTable& table) {
  if (App().options.screenCodePage == 0) SelectScreenCodePage(PairOf(table).oemPage);
}

int OpenTableSlot(const std::string& path, OpenError* error) {
  AppState& app = App();
  if (app.lastSlot > kMaxSlots - 2) return -2;
  std::string canonical = CanonicalPath(path);  // one file, one slot, whatever the spelling
  for (int i = 0; i <= app.lastSlot; ++i) {
    if (app.slots[size_t(i)]->canonicalPath == canonical) return i;
  }
  // The file dialog changes the current directory: the table's path, and the memo, alias
  // and backup paths made from it, must not depend on it.
  std::unique_ptr<OpenTable> table = OpenTableFile(FullPath(path), app.readOnlySwitch != 0, error);
  if (!table) return -3;
  table->canonicalPath = canonical;
  const ConfigOptions& options = App().options;

  PrepareOpenedTable(*table);
  table->editCopy.assign(kEditCopySize, 0);
  AddToListFile(canonical, ".lst");
  if (options.bakFiles == 2) table->bakPath = TemporaryBackupPath(table->tablePath);
  table->continueWithoutBackup = [](OpenTable&) {
    return MessageBox("Cannot make a backup copy of the database.\nDo you wish to continue without it?", "Attention",
                      "Continue\nCancel", 1 << 8, 0) == 0;
  };
  GuessHeaderAnsi(*table);

  ++app.lastSlot;
  app.slots[size_t(app.lastSlot)] = std::move(table);
  return app.lastSlot;
}

bool IsOpenTablePath(const std::string& canonicalPath) {
  const AppState& app = App();
  for (int i = 0; i <= app.lastSlot; ++i)
    if (app.slots[size_t(i)] && app.slots[size_t(i)]->canonicalPath == canonicalPath) return true;
  return false;
}

int CloseTableSlot(int index) {
  AppState& app = App();
  if (app.lastSlot < 0) return -1;
  if (index < 0 || index > app.lastSlot) return std::min(app.currentSlot, app.lastSlot);
  CloseTableFile(std::move(app.slots[size_t(index)]));
  for (int i = index; i < app.lastSlot; ++i) app.slots[size_t(i)] = std::move(app.slots[size_t(i) + 1]);
  app.slots[size_t(app.lastSlot)].reset();
  --app.lastSlot;
  return app.lastSlot < 0 ? -1 : std::min(index, app.lastSlot);
}

void ApplyOptions(int index) {
  AppState& app = App();
  if (index < 0 || index > app.lastSlot) return;
  OpenTable& table = *app.slots[size_t(index)];
  const ConfigOptions& options = App().options;
  SetDateOptions(table, options.dateFormat, options.separator ? options.dateChar : '.');
  table.memoAsNumber = options.memo;
  if (options.bakFiles == 2 && table.bakEnabled != 2) table.bakPath = TemporaryBackupPath(table.tablePath);
  if (options.bakFiles != 2 && table.bakEnabled == 2) table.bakPath = SiblingPath(table.tablePath, ".bak");
  table.bakEnabled = options.bakFiles;
}

namespace {

// A cell being edited is saved before the current table changes or goes; false when the
// record could not be written (the edit stays, and so does the table).
bool LeaveEditing() {
  if (!App().editMode) return true;
  OpenTable* table = CurrentTable();
  return !table || LeaveEditMode(*table, true);
}

// What follows every change of the current table.
void BecomeCurrent(int index) {
  AppState& app = App();
  app.currentSlot = index;
  OpenTable& table = *app.slots[size_t(index)];
  FollowTableCodePage(table);
  app.keyBarLabels.text[kLabelTableText] = CodePageLabel(table.ansiText);
  app.keyBarLabels.text[kLabelLock] = LockKeyLabel(table);  // the lock belongs to each table
  GuessHeaderAnsi(table);
  app.redrawFlags |= kRedrawFrame;
  EndBlockAndSelection();
}

}  // namespace

void SwitchTable(int index) {
  AppState& app = App();
  if (index < 0 || index > app.lastSlot || index == app.currentSlot) return;
  if (!LeaveEditing()) return;
  BecomeCurrent(index);
}

void CloseCurrentTable() {
  AppState& app = App();
  if (app.lastSlot <= 0 || app.currentSlot < 0 || app.currentSlot > app.lastSlot) return;
  if (!LeaveEditing()) return;
  int next = CloseTableSlot(app.currentSlot);
  // The slot number often stays the same while the table in it is another one.
  if (next >= 0) BecomeCurrent(next);
}

void NextTable() {
  AppState& app = App();
  if (app.lastSlot <= 0) return;
  SwitchTable(app.currentSlot >= app.lastSlot ? 0 : app.currentSlot + 1);
}

void PreviousTable() {
  AppState& app = App();
  if (app.lastSlot <= 0) return;
  SwitchTable(app.currentSlot <= 0 ? app.lastSlot : app.currentSlot - 1);
}

void OpenTableByName(const std::string& path) {
  AppState& app = App();
  int before = app.lastSlot;
  int slot = OpenTableSlot(path);
  if (slot < 0) {
    MessageBox("Cannot open file", "Error", "OK", 1, 100);
    return;
  }
  if (slot == app.currentSlot) return;
  SwitchTable(slot);
  if (app.lastSlot != before) {
    OpenTable& table = *app.slots[size_t(slot)];
    table.formView = app.options.startMode;
    ApplyOptions(slot);
    AskHeaderCorrection(table, 0);
    TellIfOnlyReadable(table);
  }
}

}  // namespace zelt
