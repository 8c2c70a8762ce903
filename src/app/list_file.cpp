// Recent-files and favourites lists. The file is rewritten through a temporary file and a
// rename, so a crash never leaves half a list; lines end in CR LF like all our text files.
#include "app/list_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace zelt {

namespace {
constexpr size_t kMaxLine = 259;
constexpr size_t kKeptLines = 19;

std::string ProgramDirectory() {
  if (const char* home = std::getenv("ZELT_HOME"); home && *home) return home;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/zelt";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/zelt";
  return ".";
}
}  // namespace

std::string ListFilePath(const std::string& extension) { return ProgramDirectory() + "/zelt" + extension; }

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
  std::string temporary = listFile + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return;  // an unwritable list is not reported
    out << path << "\r\n";
    for (const std::string& line : kept) out << line << "\r\n";
    if (!out.flush()) {
      out.close();
      ::unlink(temporary.c_str());
      return;
    }
  }
  if (std::rename(temporary.c_str(), listFile.c_str()) != 0) ::unlink(temporary.c_str());
}

void AddToListFile(const std::string& path, const std::string& extension) {
  AddToListFileAt(ListFilePath(extension), path);
}

}  // namespace zelt
