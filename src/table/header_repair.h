// Header repair and alias files: writing the header as corrected on open, and the saved
// column aliases of a table (".hdr" beside it).
#pragma once

#include <string>

#include "table/open_table.h"

namespace zelt {

// Writes the header as corrected in memory (WriteHeader): no backup, descriptors and
// records untouched, nothing cut off the end of the file.
int WriteCorrectedHeader(OpenTable& table);
// Path of the table's alias file (sets aliasPath on first use).
const std::string& AliasPathOf(OpenTable& table);
void LoadAliases(OpenTable& table);
int SaveAliases(OpenTable& table);
// After the aliases were edited: saves them when any field has one, otherwise deletes the
// alias file. 1 on success (also when there was no file to delete).
int StoreOrRemoveAliases(OpenTable& table);
// Batch mode: opens the table at `path` without the user interface, writes the corrected
// header when the open found it damaged, closes it. Returns 1 when a header was written.
int CorrectHeaderInBatch(const std::string& path);

}  // namespace zelt
