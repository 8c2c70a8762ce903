// Header repair and alias files: writing the header as corrected on open, and the saved
// column aliases of a table (".hdr" beside it).
#pragma once

#include <string>

#include "table/open_table.h"

namespace zelt {

// Why the corrected header must not be written, or nullptr when it may. It may only when
// it describes the file consistently: the descriptors end at a terminator inside the header,
// the header fits in the file, and the record length on disk already equals the sum of the
// widths (or the stored record count proves the sum right: header plus that many records of
// that length is the file, end byte aside). Otherwise the repair would turn a damaged width
// into a record count of 0 and an end byte over a record.
const char* HeaderRepairRefusal(const OpenTable& table);
// Writes the header as corrected in memory (WriteHeader): no backup, descriptors and
// records untouched, nothing cut off the end of the file. Refused (0, `refusal` set to the
// reason) when HeaderRepairRefusal gives one; the file is then not touched.
int WriteCorrectedHeader(OpenTable& table, const char** refusal = nullptr);
// Path of the table's alias file (sets aliasPath on first use).
const std::string& AliasPathOf(OpenTable& table);
void LoadAliases(OpenTable& table);
int SaveAliases(OpenTable& table);
// After the aliases were edited: saves them when any field has one, otherwise deletes the
// alias file. 1 on success (also when there was no file to delete).
int StoreOrRemoveAliases(OpenTable& table);
// Batch mode: opens the table at `path` without the user interface, writes the corrected
// header when the open found it damaged, closes it. Returns 1 when a header was written;
// `refusal` gets the reason when a damaged header was left alone.
int CorrectHeaderInBatch(const std::string& path, const char** refusal = nullptr);

}  // namespace zelt
