// The Edit menu's block commands on the current table (copy, cut, paste, delete of the block
// as text through the program's clipboard) and a paste arriving from the terminal.
#pragma once

#include <string_view>

#include "table/open_table.h"

namespace zelt {

void CopyBlockCommand(OpenTable& table);
void CutBlockCommand(OpenTable& table);
void PasteBlockCommand(OpenTable& table);
void DeleteBlockCommand(OpenTable& table);
// Text pasted in the terminal (UTF-8): it becomes the clipboard's text (in the table's ANSI
// page) and is pasted at the cursor, as "Paste" would; nothing in read-only mode.
void PasteTerminalText(OpenTable& table, std::string_view utf8);
// Installs the clipboard's conversions for the line editors: the screen's page to and from the
// Windows page of the current table.
void InstallClipboardPages();
// True when the table may not be changed now: read-only mode, a file open for reading only,
// or a UTF-8 table.
bool TableIsReadOnly(const OpenTable& table);

}  // namespace zelt
