// The input history file: one section per history list, its entries under the keys Item00
// (the newest) to Item19, in the sectioned key=value format of the settings files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelt {

inline constexpr int kHistoryEntries = 20;
// The history file's name in the per-user directory.
inline constexpr const char* kHistoryFileName = "zelt.hst";

// The non-empty entries of a section, newest first, each whole; none when the file or the
// section is missing or the file cannot be read.
std::vector<std::string> ReadHistory(const std::string& path, std::string_view section);

// Makes `text` (up to its first line end) the newest entry of `section`, followed by the
// older entries that differ from it, 20 in all. Other sections and lines stay as they were.
// False, with the file untouched, when it exists but cannot be read or cannot be replaced.
bool AddToHistory(const std::string& path, std::string_view section, std::string_view text);

}  // namespace zelt
