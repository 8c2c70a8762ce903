// Reading a record for the screen and writing it back: the record transfers of the table
// engine with the table's code-page translation of its character fields.
#pragma once

#include <cstdint>

#include "table/open_table.h"

namespace zelt {

// Reads logical row `row` into recordBuffer; while the table's text is in the ANSI code page
// its character fields are translated for the screen. On a failed read recordBuffer holds a
// blank record, so nothing of another record is shown in its place.
int LoadRecord(OpenTable& table, int32_t row);
// Writes recordBuffer to logical row `row`; while the table's text is in the ANSI code page
// its character fields are translated for the file first. With `stored` (the record as the
// file held it when it was read), a character field whose screen text is unchanged is
// written with its stored bytes, so text no translation gives back never changes. The
// buffer holds the file's bytes afterwards. 1 when written.
int StoreRecord(OpenTable& table, int32_t row, const uint8_t* stored = nullptr);
// The record a view row shows: the edit copy for the row being edited, else LoadRecord.
void LoadShownRecord(OpenTable& table, int32_t row);
// Translates the character fields of recordBuffer for the screen (read) or for the file (write).
void TranslateCharacterFields(OpenTable& table, bool toScreen);

}  // namespace zelt
