// The seven menus of the bar and their submenus, one row per item. To offer a command, give
// its row the command (and a state function when the item depends on the table); a row
// without a command stays disabled.
#include "app/app_state.h"
#include "app/calc_commands.h"
#include "app/export_dialog.h"
#include "app/field_info.h"
#include "app/file_commands.h"
#include "app/filter_commands.h"
#include "app/go_to_field.h"
#include "app/header_editor.h"
#include "app/help.h"
#include "app/macro_file.h"
#include "app/main_loop.h"
#include "app/menu_bar.h"
#include "app/menu_commands.h"
#include "app/options_command.h"
#include "app/search_commands.h"
#include "app/structure_editor.h"
#include "app/table_commands.h"
#include "app/view_commands.h"
#include "browse/column_setup.h"
#include "browse/movement.h"
#include "browse/record_commands.h"
#include "table/records.h"

namespace zelt {

namespace {

// --- item states ---

// Nothing may be written: the run is read-only, or the table could only be opened so.
bool ReadOnly(const OpenTable& t) { return ReadOnlyRun() || t.readOnlyFile; }
bool Maps(const OpenTable& t) { return t.hasFilterMap || t.hasSortMap; }
int DisabledIf(bool condition) { return condition ? kItemDisabled : 0; }
int CheckedIf(bool condition) { return condition ? kItemChecked : 0; }

int WhenWritable(const OpenTable& t) { return DisabledIf(ReadOnly(t)); }
int WhenOtherTables(const OpenTable&) { return DisabledIf(App().lastSlot < 1); }
int GridShown(const OpenTable& t) { return CheckedIf(!t.formView); }
int FormShown(const OpenTable& t) { return CheckedIf(t.formView != 0); }
int Reversed(const OpenTable& t) { return CheckedIf(t.reverseOrder != 0); }
int AliasesShown(const OpenTable& t) { return CheckedIf(t.useAliases != 0); }
int WhenMemo(const OpenTable& t) { return DisabledIf(t.firstMemoField < 0); }
int DeletedHidden(const OpenTable& t) { return CheckedIf(t.hideDeleted != 0); }
int ReadOnlyChecked(const OpenTable&) { return CheckedIf(ReadOnlyRun()); }
int AnsiChecked(const OpenTable& t) { return CheckedIf(t.ansiText != 0); }
int OemChecked(const OpenTable& t) { return CheckedIf(t.ansiText == 0); }
int WhenRows(const OpenTable& t) { return DisabledIf(VisibleCount(t) == 0); }
int WhenWritableRows(const OpenTable& t) { return DisabledIf(ReadOnly(t) || VisibleCount(t) == 0); }
int WhenSearched(const OpenTable&) { return DisabledIf(App().options.searchExpression.empty()); }
int WhenRecordCopied(const OpenTable& t) { return DisabledIf(t.clipRecord.empty() || ReadOnly(t)); }
int WhenInsertable(const OpenTable& t) { return DisabledIf(ReadOnly(t) || Maps(t)); }
int WhenPackable(const OpenTable& t) {
  return DisabledIf(ReadOnly(t) || Maps(t) || VisibleCount(t) == 0 || t.reverseOrder);
}
int WhenTruncatable(const OpenTable& t) { return DisabledIf(ReadOnly(t) || Maps(t) || t.reverseOrder); }
int WhenPackKinds(const OpenTable& t) { return WhenPackable(t) | WhenInsertable(t); }

// --- commands given by a lambda ---

void RecordAsIns(OpenTable& t) { MarkAndMoveOn(t); }

// --- the submenus ---

constexpr MenuRow kSelectionRows[] = {
    {"&Select/Unselect", RecordAsIns},
    {"Show selected &only", ShowSelectedCommand},
    {"&Clear selection"},
};
constexpr MenuRow kDuplicateRows[] = {
    {"&Append", AppendCopyAtOnce, WhenWritableRows},
    {"&Insert", InsertCopyAtOnce, WhenInsertable},
};
constexpr MenuRow kPackRows[] = {
    {"Pack &DBF only", PackRecordsOnly},
    {"Pack &memo only", PackMemoOnly, WhenMemo},
};
constexpr MenuRow kEncodingRows[] = {
    {"&Encode database", nullptr, WhenWritable},
    {"&Decode database", nullptr, WhenWritable},
    {"Define &password"},
    {"&Remove password"},
};
constexpr MenuRow kAllRows[] = {{"&Delete", GroupAllDelete}, {"&Recall", GroupAllRecall}, {"&Inverse", GroupAllInverse}};
constexpr MenuRow kGroupRows[] = {{"&Delete", GroupDelete}, {"&Recall", GroupRecall}, {"&Inverse", GroupInverse}};

constexpr MenuTable kSelection{8, 12, kSelectionRows};
constexpr MenuTable kDuplicate{20, 10, kDuplicateRows};
constexpr MenuTable kPackKinds{20, 11, kPackRows};
constexpr MenuTable kEncoding{30, 9, kEncodingRows};
constexpr MenuTable kAll{30, 11, kAllRows};
constexpr MenuTable kGroup{30, 12, kGroupRows};

// --- the seven menus ---

const MenuRow kFileRows[] = {  // not constexpr: the Save as rows live with the export
    {"&Open", OpenTableCommand},
    {"Recent &files", RecentFilesCommand},
    {"C&lose", CloseTableCommand, WhenOtherTables},
    {"&Create new", CreateCommand},
    {"&Modify structure", ModifyStructureCommand, WhenWritable},
    {"&Refresh", RefreshTable},
    {"Save &as...", nullptr, nullptr, &SaveAsMenu()},
    {"-"},
    {"Fields &info", FieldInfoCommand},
    {"&Database info"},
    {"Save setup", SaveSetup},
    {"&Print", ExportCommand},
    {"-"},
    {"E&xit", ExitCommand},
};
constexpr MenuRow kViewRows[] = {
    {"&Browse", GridCommand, GridShown},
    {"&Fields", FormCommand, FormShown},
    {"-"},
    {"&Reverse", ReverseCommand, Reversed},
    {"&Aliases", ToggleAliases, AliasesShown},
    {"Col&umns", ColumnSetupCommand},
    {"&Memo", OpenMemoWindow, WhenMemo},
    {"&Hide deleted records", HideDeletedCommand, DeletedHidden},
    {"Read onl&y", nullptr, ReadOnlyChecked},
    {"&Selection...", nullptr, nullptr, &kSelection},
    {"-"},
    {"ANSI &charset", AnsiTextCommand, AnsiChecked},
    {"O&EM charset", OemTextCommand, OemChecked},
    {"-"},
    {"&Options", OptionsCommand},
};
constexpr MenuRow kEditRows[] = {
    {"C&ut", nullptr, WhenWritableRows},
    {"&Copy", nullptr, WhenRows},
    {"&Paste", nullptr, WhenWritable},
    {"&Delete", nullptr, WhenWritableRows},
    {"-"},
    {"&Find", FindCommand},
    {"Find &next", SearchAgain, WhenSearched},
    {"&Replace", ReplaceCommand},
    {"-"},
    {"&Go to record", GoToCommand},
    {"G&o to field", GoToField},
    {"-"},
    {"Cop&y record", CopyRecordCmd, WhenRows},
    {"Past&e record", PasteRecordCmd, WhenRecordCopied},
};
constexpr MenuRow kCommandsRows[] = {
    {"&Append", AppendBlankAtOnce, WhenWritable},
    {"&Insert", InsertBlankAtOnce, WhenInsertable},
    {"&Delete", DeleteAtOnce, WhenInsertable},
    {"&Pack", PackAll, WhenPackable},
    {"&Zap", ZapCmd, WhenWritable},
    {"&Truncate", TruncateCmd, WhenTruncatable},
    {"-"},
    {"Duplicate curent &record...", nullptr, WhenWritable, &kDuplicate},
    {"Pac&k...", nullptr, WhenPackKinds, &kPackKinds},
};
constexpr MenuRow kToolsRows[] = {
    {"S&um", SumCommand},
    {"&Calculator", CalculatorCommand},
    {"&Sort", SortCommand},
    {"Fi&lter", FilterCommand},
    {"&Fill", FillCommand, WhenWritable},
    {"&Export", ExportCommand},
    {"E&ncoding...", nullptr, nullptr, &kEncoding},
    {"-"},
    {"&All...", nullptr, WhenWritable, &kAll},
    {"&Group...", nullptr, WhenWritable, &kGroup},
    {"-"},
    {"A&ppend from", nullptr, WhenWritable},
    {"&Header editor", HeaderEditorCommand},
    {"He&x panel", ToggleHexPane},
    {"&Record macro", RecordMacroCommand},
};
constexpr MenuRow kFavoritesRows[] = {
    {"&Add to favorites", AddToFavourites},
    {"&Organize favorites", OrganizeFavourites},
};
constexpr MenuRow kHelpRows[] = {
    {"&Contents", HelpContents},
    {"-"},
    {"&Internet Homepage", HomepageCommand},
    {"&Email support", EmailCommand},
    {"-"},
    {"&About"},
};

constexpr MenuTable kMenus[kMenuCount] = {
    {0, 1, kFileRows},  {0, 1, kViewRows},      {0, 1, kEditRows}, {0, 1, kCommandsRows},
    {0, 1, kToolsRows}, {0, 1, kFavoritesRows}, {0, 1, kHelpRows},
};

}  // namespace

const MenuTable& MenuTableOf(int menu) { return kMenus[menu]; }

}  // namespace zelt
