// Header repair and alias files: writing the header as corrected on open, and the saved
// column aliases of a table (".hdr" beside it).
#pragma once

#include <string>

#include "table/open_table.h"

namespace zelt {

int WriteCorrectedHeader(OpenTable& table);
void LoadAliases(OpenTable& table);
int SaveAliases(OpenTable& table);
// Batch mode: opens the table at `path` without the user interface, writes the corrected
// header when the open found it damaged, closes it. Returns 1 when a header was written.
int CorrectHeaderInBatch(const std::string& path);

}  // namespace zelt
