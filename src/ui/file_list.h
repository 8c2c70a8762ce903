// The file dialog's listing, without the screen: the current directory read into sorted
// entries (directories first, ".." on top except at "/"), the lines the dialog shows, the
// keys that walk the list and the directories, and the mount points offered as drives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_codes.h"

namespace zelt {

struct FileEntry {
  std::string name;   // the bytes the directory gives; what a choice returns
  std::string shown;  // the name in the screen code page
  bool isDirectory = false;
  bool isParent = false;  // ".."
  // Size and time are read when the line is first shown: one stat per shown line, not per
  // listed name, keeps large directories quick.
  bool detailsRead = false;
  int64_t size = 0;
  int64_t modified = 0;  // seconds since the epoch
};

struct FileListState {
  std::string directory;  // the current directory, whole; "" when it cannot be told
  std::string mask = "*.dbf";
  std::vector<FileEntry> entries;
  std::vector<uint8_t> initials;  // each entry's first shown character, upper case
  int selected = 0;
  int firstVisible = 0;
  int pageRows = 18;           // entries shown at once
  std::string rememberedName;  // the directory just left, selected after going up
  bool readable = true;        // the directory could be listed
};

// What a key asks the window to do next.
enum class FileListAction { kNone, kRedraw, kChosen, kCancel, kDriveList, kMaskPrompt };

// The current directory of the process, whatever its length; "" when it cannot be told
// (removed, or an ancestor cannot be read).
std::string CurrentDirectory();

// Reads the current directory into the entries: every directory but "." (".." only when
// not at "/"), then the files matching the mask; sorted. Selects the remembered name, or
// the first entry without one, and keeps the selection on the list and on the page.
void ReadDirectory(FileListState& state);

// The 58 screen bytes of an entry's line: the name cut to 29 characters, then the size or
// the directory mark, the date in the order of `dateFormat` (1 d.m.y, 3 y.m.d, other m.d.y)
// and the time.
std::string FileLine(FileEntry& entry, int dateFormat);
// Ten columns of a size: the byte count, or for sizes beyond ten digits K, M, G or T units.
std::string SizeText(int64_t size);

// The full path of an entry: the directory, "/" unless it ends with one, and the name.
std::string EntryPath(const FileListState& state, const FileEntry& entry);

// Moves the selection, changes directories, or tells the window what to do. `chosen`
// receives the full path of a file chosen with Enter.
FileListAction FileListKey(FileListState& state, KeyCode key, std::string* chosen);

// Makes `directory` current (a drive from the list, the root); on failure the current
// directory stays. Either way the remembered name is forgotten and the listing read again.
bool ChangeToDirectory(FileListState& state, const std::string& directory);
// A new mask (already in UTF-8): the listing is read again, the selection kept in range.
void SetMask(FileListState& state, const std::string& mask);

// The mount points of /proc/self/mounts, sorted, each once ("\040" and the other octal
// escapes undone). Empty when the file cannot be read.
std::vector<std::string> MountPoints();
std::vector<std::string> ParseMountPoints(std::string_view mountsText);
// The index of the mount point holding `directory` (the longest one that is a path prefix
// of it), or -1.
int MountPointOf(const std::vector<std::string>& mountPoints, const std::string& directory);

}  // namespace zelt
