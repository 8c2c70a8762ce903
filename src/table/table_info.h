// The facts the database information shows for a table file: path, variant, date of the
// last update, sizes and counts (64-bit), memo file; and the text report of them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "table/open_table.h"

namespace zelt {

struct InfoItem {
  const char* label;  // "File:", "Type:" ... as the dialog shows it
  std::string value;
};

// Nine items, or twelve when the table has memo-like fields (memo file, its size, block size).
std::vector<InfoItem> DatabaseInfoItems(OpenTable& table);
// A path shortened to `width` characters: its first 3, "...", its last width - 6.
std::string ShortenedPath(const std::string& path, size_t width);
// The report: one "label<TAB>value<CR LF>" line per item, the whole paths included.
std::string DatabaseInfoReport(const std::vector<InfoItem>& items);
// Appends the report to a text file, created when missing; 1 when all of it was written.
int AppendTextToFile(const std::string& path, const std::string& text);

}  // namespace zelt
