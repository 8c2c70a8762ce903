// Where the program's own files live: the per-user directory for writable files (settings,
// lists, history, macros), the lookup order for read-only data, and whole-file replacement.
#pragma once

#include <string>
#include <vector>

namespace zelt {

// $ZELT_HOME, else $XDG_CONFIG_HOME/zelt, else ~/.config/zelt.
std::string UserDirectory();
// A file of the program in the per-user directory ("zelt.ini", "zelt.lst", ...).
std::string UserFilePath(const std::string& name);
// Creates the directory and its parents when missing; true when it exists afterwards.
bool EnsureDirectory(const std::string& path);

// Where read-only data (help/, tbl/) is looked up, in order: the per-user directory, the
// directory of the executable, the installed data directory.
std::vector<std::string> DataDirectories();
// The first existing `relative` path (file or directory) in DataDirectories(), or "".
std::string FindDataFile(const std::string& relative);

// Replaces the whole file with `contents`: written to a temporary file in the same
// directory, flushed, then renamed over the old one, so a crash leaves either the old or
// the new file. Creates the directory when missing. False when anything failed (the old
// file is then untouched).
bool ReplaceFileContents(const std::string& path, const std::string& contents);

}  // namespace zelt
