// Key tables of the main loop. Keys whose commands are not part of the program yet are
// simply absent: a key found in neither table does nothing.
#include "app/key_tables.h"

#include "app/calc_commands.h"
#include "app/block_commands.h"
#include "app/export_dialog.h"
#include "app/field_info.h"
#include "app/go_to_field.h"
#include "app/file_commands.h"
#include "app/filter_commands.h"
#include "app/help.h"
#include "app/main_loop.h"
#include "app/menu_bar.h"
#include "app/options_command.h"
#include "app/query_command.h"
#include "app/search_commands.h"
#include "app/slots.h"
#include "app/structure_editor.h"
#include "app/table_commands.h"
#include "app/table_tools.h"
#include "app/view_commands.h"
#include "browse/column_setup.h"
#include "browse/commit_edit.h"
#include "browse/movement.h"
#include "browse/record_commands.h"

namespace zelt {

namespace {

struct CharacterKey {
  uint16_t code;
  KeyCommand command;
};

struct CommandKey {
  uint8_t scanCode;
  KeyCommand command;
};

void QuitKey(OpenTable& table) { App().quitRequested = QuitOrLeaveEdit(table); }
void NextTableKey(OpenTable&) { NextTable(); }
void PreviousTableKey(OpenTable&) { PreviousTable(); }
void ChooseTableKey(OpenTable&) { ChooseTable(); }
void MenuBarKey(OpenTable& table) { OpenMenuBar(table, -1); }
void FileMenuKey(OpenTable& table) { OpenMenuBar(table, kFileMenu); }
void ViewMenuKey(OpenTable& table) { OpenMenuBar(table, kViewMenu); }
void EditMenuKey(OpenTable& table) { OpenMenuBar(table, kEditMenu); }
void CommandsMenuKey(OpenTable& table) { OpenMenuBar(table, kCommandsMenu); }
void ToolsMenuKey(OpenTable& table) { OpenMenuBar(table, kToolsMenu); }
void FavoritesMenuKey(OpenTable& table) { OpenMenuBar(table, kFavoritesMenu); }
void HelpMenuKey(OpenTable& table) { OpenMenuBar(table, kHelpMenu); }

constexpr CharacterKey kCharacterKeys[] = {
    {0x011B, QuitKey},           // Esc
    {0x0F09, TabKey},            // Tab
    {0x1011, QueryCommand},      // Ctrl+Q
    {0x1205, QuickFilterKey},    // Ctrl+E
    {0x12F5, QuickFilterMergeKey},  // Ctrl+Shift+E
    {0x1312, RefreshTable},      // Ctrl+R
    {0x1A1B, CopyRecordCmd},     // Ctrl+[
    {0x1B1D, PasteRecordCmd},    // Ctrl+]
    {0x1C0D, EnterKey},          // Enter
    {0x1F13, SortCommand},       // Ctrl+S
    {0x2004, ToggleHideDeleted}, // Ctrl+D
    {0x3002, BackupNow},         // Ctrl+B
    {0x9409, PreviousTableKey},  // Ctrl+Shift+Tab
};

constexpr CommandKey kCommandKeys[] = {
    {0x0F, ShiftTabKey},          // Shift+Tab
    {0x12, EditMenuKey},          // Alt+E
    {0x14, ToolsMenuKey},         // Alt+T
    {0x18, FavoritesMenuKey},     // Alt+O
    {0x1E, ToggleAliases},        // Alt+A
    {0x1F, DropOrder},            // Alt+S
    {0x21, FileMenuKey},          // Alt+F
    {0x23, HelpMenuKey},          // Alt+H
    {0x2F, ViewMenuKey},          // Alt+V
    {0x32, CommandsMenuKey},      // Alt+M
    {0x3C, ToggleView},           // F2
    {0x3D, OpenTableCommand},     // F3
    {0x3E, ToggleEditMode},       // F4
    {0x3F, AppendBlankAsking},    // F5
    {0x40, InsertBlankAsking},    // F6
    {0x41, SearchDownKey},        // F7
    {0x42, DeleteAsking},         // F8
    {0x43, MenuBarKey},           // F9
    {0x44, QuitKey},              // F10
    {0x47, FirstColumn},          // Home
    {0x48, UpKey},                // Up
    {0x49, PageUp},               // PgUp
    {0x4B, LeftKey},              // Left
    {0x4D, RightKey},             // Right
    {0x4F, LastColumn},           // End
    {0x50, DownKey},              // Down
    {0x51, PageDown},             // PgDn
    {0x52, MarkAndMoveOn},        // Ins
    {0x53, ToggleDeletionCmd},    // Del
    {0x54, HelpContents},         // Shift+F1
    {0x55, FieldInfoCommand},     // Shift+F2
    {0x57, CalculatorCommand},    // Shift+F4
    {0x58, AppendBlankAtOnce},    // Shift+F5
    {0x59, InsertBlankAtOnce},    // Shift+F6
    {0x5A, SearchUpKey},          // Shift+F7
    {0x5B, DeleteAtOnce},         // Shift+F8
    {0x5C, SaveSetup},            // Shift+F9
    {0x5E, ToggleLockCommand},    // Ctrl+F1
    {0x5F, SumCommand},           // Ctrl+F2
    {0x60, CreateCommand},        // Ctrl+F3
    {0x61, ModifyStructureCommand},  // Ctrl+F4
    {0x62, AppendCopyAsking},     // Ctrl+F5
    {0x63, InsertCopyAsking},     // Ctrl+F6
    {0x64, ReplaceCommand},       // Ctrl+F7
    {0x65, ZapCmd},               // Ctrl+F8
    {0x66, ExportCommand},        // Ctrl+F9
    {0x67, TruncateCmd},          // Ctrl+F10
    {0x68, OptionsCommand},       // Alt+F1
    {0x69, DatabaseInfoCommand},  // Alt+F2
    {0x6A, FilterCommand},        // Alt+F3
    {0x6B, GoToField},            // Alt+F4
    {0x6D, GoToCommand},          // Alt+F6
    {0x6E, SearchAgain},          // Alt+F7
    {0x6F, PackAll},              // Alt+F8
    {0x70, ColumnSetupCommand},   // Alt+F9
    {0x73, CtrlLeftKey},          // Ctrl+Left
    {0x74, CtrlRightKey},         // Ctrl+Right
    {0x75, LastRecord},           // Ctrl+End
    {0x76, PageBottom},           // Ctrl+PgDn
    {0x77, FirstRecord},          // Ctrl+Home
    {0x78, ShowAllRecords},       // Alt+1
    {0x81, ChooseTableKey},       // Alt+0
    {0x84, PageTop},              // Ctrl+PgUp
    {0x86, ToggleTableText},      // F12
    {0x88, ToggleTitleCodePage},  // Shift+F12
    {0x8D, ScrollUp},             // Ctrl+Up
    {0x91, ScrollDown},           // Ctrl+Down
    {0x92, CopyBlockCommand},     // Ctrl+Ins
    {0x94, NextTableKey},         // Ctrl+Tab
};

}  // namespace

KeyCommand FindCharacterKeyCommand(uint16_t code) {
  for (const CharacterKey& k : kCharacterKeys)
    if (k.code == code) return k.command;
  return nullptr;
}

KeyCommand FindCommandKeyCommand(uint8_t scanCode) {
  for (const CommandKey& k : kCommandKeys)
    if (k.scanCode == scanCode) return k.command;
  return nullptr;
}

}  // namespace zelt
