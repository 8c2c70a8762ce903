// Where the program's own files live: the per-user directory for writable files (settings,
// lists, history, macros) and the lookup order for read-only data.
#pragma once

#include <string>
#include <vector>

#include "table/file_io.h"

namespace zelt {

// $ZELT_HOME, else $XDG_CONFIG_HOME/zelt, else ~/.config/zelt; a relative name as it was
// resolved by PinUserDirectory, when that ran for the same name.
std::string UserDirectory();
// Resolves a relative per-user directory against the current directory, once at start-up:
// the file dialog changes the current directory later.
void PinUserDirectory();
// A file of the program in the per-user directory ("zelt.ini", "zelt.lst", ...).
std::string UserFilePath(const std::string& name);
// Where read-only data (help/, tbl/) is looked up, in order: the per-user directory, the
// directory of the executable (the build tree), ../share/zelt beside it (an installed
// program under any prefix), the data directory of the configured prefix.
std::vector<std::string> DataDirectories();
// The first existing `relative` path (file or directory) in DataDirectories(), or "".
std::string FindDataFile(const std::string& relative);
// The code tables (tbl/*.tbl) of the first data directory that has them: "&Default" followed
// by their titles, "&Default" alone when there is none.
std::vector<std::string> ListCodeTables();

}  // namespace zelt
