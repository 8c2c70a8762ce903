// Backup copies: the whole table file copied once per opening, before its first change.
#include "table/backup.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "table/file_io.h"
#include "table/records.h"
#include "table/table_file.h"

namespace zelt {

namespace {

constexpr size_t kBackupChunk = 32768;

// True when `path` names the very file open as `fd` (the same path, a hard link, or a
// table that already lives in the backup directory). Replacing it would destroy the table.
bool IsSameFile(const std::string& path, int fd) {
  struct stat target {}, open {};
  return ::stat(path.c_str(), &target) == 0 && ::fstat(fd, &open) == 0 && target.st_dev == open.st_dev &&
         target.st_ino == open.st_ino;
}

}  // namespace

std::string TemporaryBackupPath(const std::string& tablePath) {
  size_t slash = tablePath.rfind('/');
  if (slash == std::string::npos) return SiblingPath(tablePath, ".bak");
  const char* directory = std::getenv("TEMP");
  if (!directory || !*directory) directory = std::getenv("TMP");
  if (!directory || !*directory) directory = "/tmp";
  std::string path = directory;
  if (path.back() != '/') path += '/';
  return path + tablePath.substr(slash + 1);
}

namespace {

// Deletes what lies at bakPath and copies the whole table file there; true when the copy
// is complete.
bool CopyTableTo(OpenTable& table) {
  if (table.bakPath.empty() || IsSameFile(table.bakPath, table.tableFile)) return false;
  ::unlink(table.bakPath.c_str());
  FileHandle copy(CreateShared(table.bakPath));
  if (!copy.valid()) return false;
  std::vector<uint8_t> chunk(kBackupChunk);
  for (off_t at = 0;;) {
    ssize_t got = ReadAt(table.tableFile, chunk.data(), chunk.size(), at);
    if (got < 0) return false;
    if (got > 0 && WriteAt(copy.get(), chunk.data(), size_t(got), at) != got) return false;
    at += got;
    // A read error after some bytes also comes back short: the copy is whole only when it
    // reached the end of the table.
    if (size_t(got) < chunk.size()) return at >= FileSize(table.tableFile);
  }
}

}  // namespace

// bakDone is set only when the copy is complete, so a failed copy is tried again by the
// next change rather than leaving a partial backup for good; within one change of several
// steps it is not tried again (MultiStepChange).
int MakeBackup(OpenTable& table, bool force) {
  if (!force && (table.bakEnabled == 0 || table.bakDone)) return 1;
  if (!force && table.bakFailedInChange) return 0;
  if (!CopyTableTo(table)) {
    if (table.changeDepth > 0) table.bakFailedInChange = 1;
    return 0;
  }
  table.bakDone = 1;
  return 1;
}

}  // namespace zelt
