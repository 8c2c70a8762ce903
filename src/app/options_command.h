// Options (Alt+F1): the program-wide options in one dialog, applied to every open table and
// saved to zelt.ini.
#pragma once

#include "table/open_table.h"
#include "ui/dialog.h"

namespace zelt {

// The dialog filled from the options in force, with the page list of its drop-down ready.
DialogTemplate OptionsDialogTemplate();
// Takes a confirmed dialog's values into the options, applies them to every open table and
// saves the options group.
void TakeOptions(const DialogTemplate& t);
void OptionsCommand(OpenTable& table);

}  // namespace zelt
