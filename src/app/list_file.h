// The program's small list files (recent files ".lst", favourites ".fvr"): one path per
// line, the newest first, none twice; the recent files at most twenty.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zelt {

// The list file with the given extension in the program's own directory.
std::string ListFilePath(const std::string& extension);
// Puts `path` on top of the list file, dropping an older line with the same path. The
// recent files (".lst") keep 19 older lines; the favourites (".fvr") keep all of them.
void AddToListFile(const std::string& path, const std::string& extension);
// The same on an explicit list file, keeping at most `keptLines` older lines.
void AddToListFileAt(const std::string& listFile, const std::string& path, size_t keptLines = 19);
// The lines of a list file (line ends removed); empty when it is missing.
std::vector<std::string> ReadListFile(const std::string& listFile);

}  // namespace zelt
