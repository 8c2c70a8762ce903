// Recent-files and favourites lists. The file is replaced whole (temporary file and rename),
// so a crash never leaves half a list; lines end in CR LF like all our text files.
#include "app/list_file.h"

#include <fstream>

#include "app/user_dir.h"

namespace zelt {

namespace {
constexpr size_t kMaxLine = 259;
constexpr size_t kKeptLines = 19;

}  // namespace

std::string ListFilePath(const std::string& extension) { return UserFilePath("zelt" + extension); }

std::vector<std::string> ReadListFile(const std::string& listFile) {
  std::vector<std::string> lines;
  std::ifstream in(listFile, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.size() > kMaxLine) line.resize(kMaxLine);
    lines.push_back(line);
  }
  return lines;
}

void AddToListFileAt(const std::string& listFile, const std::string& path) {
  std::vector<std::string> kept;
  for (const std::string& line : ReadListFile(listFile)) {
    if (line == path) continue;
    if (kept.size() == kKeptLines) break;
    kept.push_back(line);
  }
  std::string contents = path + "\r\n";
  for (const std::string& line : kept) contents += line + "\r\n";
  ReplaceFileContents(listFile, contents);  // an unwritable list is not reported
}

void AddToListFile(const std::string& path, const std::string& extension) {
  AddToListFileAt(ListFilePath(extension), path);
}

}  // namespace zelt
