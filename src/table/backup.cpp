// Backup copies: the whole table file copied once per opening, before its first change.
#include "table/backup.h"

#include <cerrno>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "table/file_io.h"
#include "table/records.h"
#include "table/table_file.h"

namespace zelt {

namespace {

constexpr size_t kBackupChunk = 1 << 20;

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
  return BackupDirectoryFor(tablePath) + "/" + tablePath.substr(slash + 1);
}

std::string BackupDirectoryFor(const std::string& tablePath) {
  const char* directory = std::getenv("TEMP");
  if (!directory || !*directory) directory = std::getenv("TMP");
  if (!directory || !*directory) directory = "/tmp";
  std::string path = directory;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // FNV-1a of the table's real directory: one subdirectory per directory of tables.
  uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : CanonicalPath(DirectoryOf(tablePath))) hash = (hash ^ c) * 0x100000001b3ull;
  char name[64];
  std::snprintf(name, sizeof name, "/zelt-backup-%u/%016llx", unsigned(::getuid()), (unsigned long long)hash);
  return (path == "/" ? "" : path) + name;
}

namespace {

// Creates `path` with mode 0700 when missing; true when it is then a directory of this user
// that nobody else may enter or write (a link or someone else's directory is refused).
bool PrivateDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
         (info.st_mode & 077) == 0;
}

// The backup directory of a table whose backups live under the temporary directory: both
// levels (the user's and the table directory's) private.
bool PrepareBackupDirectory(const std::string& bakPath) {
  const std::string tableDirectory = DirectoryOf(bakPath);
  return PrivateDirectory(DirectoryOf(tableDirectory)) && PrivateDirectory(tableDirectory);
}

// Copies the whole table file to a temporary name beside bakPath, flushes it and renames it
// over bakPath: the previous backup stays until a complete copy replaces it, and a failed
// copy leaves no file behind. The copy takes the table's permission bits.
bool CopyTableTo(OpenTable& table) {
  if (table.bakPath.empty() || IsSameFile(table.bakPath, table.tableFile)) return false;
  if (table.bakEnabled == 2 && table.bakPath.find("/zelt-backup-") != std::string::npos &&
      !PrepareBackupDirectory(table.bakPath))
    return false;
  std::string temporary = table.bakPath + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  FileHandle copy(fd);
  struct stat original {};
  if (::fstat(table.tableFile, &original) == 0) ::fchmod(fd, original.st_mode & 07777);
  std::vector<uint8_t> chunk(kBackupChunk);
  bool complete = false;
  for (off_t at = 0;;) {
    ssize_t got = ReadAt(table.tableFile, chunk.data(), chunk.size(), at);
    if (got < 0) break;
    if (got > 0 && WriteAt(fd, chunk.data(), size_t(got), at) != got) break;
    // The disk starts writing each chunk while the next one is copied, so the final sync
    // waits only for the last of them.
    if (got > 0) ::sync_file_range(fd, at, got, SYNC_FILE_RANGE_WRITE);
    at += got;
    // A read error after some bytes also comes back short: the copy is whole only when it
    // reached the end of the table.
    if (size_t(got) < chunk.size()) {
      complete = at >= FileSize(table.tableFile);
      break;
    }
  }
  complete = complete && SyncFile(fd);
  copy.reset();
  if (complete && ::rename(temporary.c_str(), table.bakPath.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

}  // namespace

// bakDone is set only when the copy is complete, so a failed copy is tried again by the
// next change rather than leaving a partial backup for good; within one change of several
// steps it is not tried again (MultiStepChange).
int MakeBackup(OpenTable& table, bool force) {
  if (!force && (table.bakEnabled == 0 || table.bakDone || table.bakWaived)) return 1;
  if (!force && table.bakFailedInChange) return 0;
  if (!CopyTableTo(table)) {
    if (table.changeDepth > 0) table.bakFailedInChange = 1;
    return 0;
  }
  table.bakDone = 1;
  return 1;
}

bool BackupBeforeChange(OpenTable& table) {
  if (MakeBackup(table, false)) return true;
  if (!table.continueWithoutBackup) return true;
  // Asked once per change of several steps: its later steps follow the answer.
  if (table.changeDepth == 0) {
    if (!table.continueWithoutBackup(table)) return false;
  } else {
    if (table.bakAnswerInChange == 0) table.bakAnswerInChange = table.continueWithoutBackup(table) ? 1 : -1;
    if (table.bakAnswerInChange < 0) return false;
  }
  table.bakWaived = 1;
  return true;
}

}  // namespace zelt
