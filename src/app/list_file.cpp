// Recent-files and favourites lists. The file is replaced whole (temporary file and rename),
// so a crash never leaves half a list; lines end in CR LF like all our text files.
#include "app/list_file.h"

#include <climits>
#include <fstream>

#include "app/user_dir.h"
#include "table/file_io.h"

namespace zelt {

namespace {
// Paths are not limited to the 259 characters of old DOS names: a line is cut only where no
// path could be that long, so every path we store reads back whole and is recognised again.
constexpr size_t kMaxLine = PATH_MAX;
constexpr size_t kKeptLines = 19;

}  // namespace

std::string ListFilePath(const std::string& extension) { return UserFilePath("zelt" + extension); }

std::vector<std::string> ReadListFile(const std::string& listFile) {
  std::vector<std::string> lines;
  std::ifstream in(listFile, std::ios::binary);
  std::string line;
  bool pending = false;
  auto finish = [&] {
    while (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    line.clear();
    pending = false;
  };
  // Byte by byte, so that an overlong line (a damaged list) is never held whole.
  for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
    if (c == '\n') {
      finish();
      continue;
    }
    pending = true;
    if (line.size() < kMaxLine) line.push_back(char(c));
  }
  if (pending) finish();
  return lines;
}

void AddToListFileAt(const std::string& listFile, const std::string& path, size_t keptLines) {
  std::vector<std::string> kept;
  const std::string real = CanonicalPath(path);
  for (const std::string& line : ReadListFile(listFile)) {
    // A line naming the same file under another spelling (an older entry, an edited list)
    // is the same path.
    if (line == path || (!line.empty() && line[0] != ';' && CanonicalPath(line) == real)) continue;
    if (kept.size() == keptLines) break;
    kept.push_back(line);
  }
  std::string contents = path + "\r\n";
  for (const std::string& line : kept) contents += line + "\r\n";
  ReplaceFileContents(listFile, contents);  // an unwritable list is not reported
}

void AddToListFile(const std::string& path, const std::string& extension) {
  // The recent files are a short history; the favourites are the user's own list, which
  // loses nothing but an older line of the same path.
  AddToListFileAt(ListFilePath(extension), path, extension == ".fvr" ? SIZE_MAX : kKeptLines);
}

}  // namespace zelt
