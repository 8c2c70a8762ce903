// The program's small list files (recent files ".lst", favourites ".fvr"): one path per
// line, the newest first, at most twenty, none twice.
#pragma once

#include <string>
#include <vector>

namespace zelt {

// The list file with the given extension in the program's own directory.
std::string ListFilePath(const std::string& extension);
// Puts `path` on top of the list file, dropping an older line with the same path.
void AddToListFile(const std::string& path, const std::string& extension);
// The same on an explicit list file.
void AddToListFileAt(const std::string& listFile, const std::string& path);
// The lines of a list file (line ends removed); empty when it is missing.
std::vector<std::string> ReadListFile(const std::string& listFile);

}  // namespace zelt
