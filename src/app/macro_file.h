// The keyboard macros of the program: zelt.mac in the per-user directory, loaded at start
// and rewritten whenever a key is bound, and the record key's services for WaitKey.
#pragma once

#include <string>

#include "table/open_table.h"

namespace zelt {

std::string MacroFilePath();
// Reads the macro file into the macro table (none when it is missing) and lets WaitKey
// record and play macros.
void LoadMacros();
// Replaces the macro file (through a temporary file) with the macro table; false when it
// could not be written.
bool SaveMacros();
// Tools > Record macro: the record key for terminals that cannot send Ctrl+Del.
void RecordMacroCommand(OpenTable& table);

}  // namespace zelt
