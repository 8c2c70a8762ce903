// The interactive export: the Export dialog (Ctrl+F9, "Export", "Print"), the "Save as"
// exports with fixed settings, and what both share: the overwrite question, the progress
// window, the message after a failure, and the result shown in the editor or a new slot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/export_engine.h"
#include "table/open_table.h"
#include "app/menu_bar.h"
#include "ui/dialog.h"
#include "ui/pick_list.h"

namespace zelt {

// The Export dialog's template, prepared and preset from the options, the selection and
// the remembered record list; the caller runs it with ExportDialogRefresh.
DialogTemplate ExportDialogTemplate(const std::vector<int32_t>& selection);
// Enables the record list with "Following" and "OK" when the dialog can export.
void ExportDialogRefresh(DialogTemplate& t);

// Ctrl+F9: the Export dialog; on "OK" the settings are remembered and saved, the export
// runs and its result is shown.
void ExportCommand(OpenTable& table);
// "Save as": the whole table in one format with fixed settings, the remembered settings
// left alone.
void QuickExport(OpenTable& table, int format);

// The File menu's "Save as..." submenu at its place (2, 9): seven entries calling QuickExport
// with formats 0, 1, 3, 4, 5, 6 and 8. "Export" and "Print" take ExportCommand.
const MenuTable& SaveAsMenu();

// Runs one export with its question, progress window and messages; true when it was written.
// `showResult` opens the written file in the editor (a table in a new slot) afterwards.
bool ExportAndShow(OpenTable& table, ExportSettings settings, bool showResult);

}  // namespace zelt
