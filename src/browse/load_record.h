// Reading a record for the screen: the record read of the table engine followed by the
// table's code-page translation of its character fields.
#pragma once

#include <cstdint>

#include "table/open_table.h"

namespace zelt {

// Reads logical row `row` into recordBuffer; while the table's text is in the ANSI code page
// its character fields are translated for the screen. On a failed read recordBuffer holds a
// blank record, so nothing of another record is shown in its place.
int LoadRecord(OpenTable& table, int32_t row);
// The record a view row shows: the edit copy for the row being edited, else LoadRecord.
void LoadShownRecord(OpenTable& table, int32_t row);
// Translates the character fields of recordBuffer for the screen (read) or for the file (write).
void TranslateCharacterFields(OpenTable& table, bool toScreen);

}  // namespace zelt
