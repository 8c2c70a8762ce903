// The whole-file lock. Open-file-description locks are used where the system has them: a
// process-wide POSIX lock would vanish as soon as any other descriptor of the same file
// (a second open of the table, an export reading it) is closed.
#include "table/lock.h"

#include <fcntl.h>

namespace zelt {

namespace {

constexpr off_t kLockLength = 0xFFFFFFFF;

bool SetLock(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = kLockLength;
#ifdef F_OFD_SETLK
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
#else
  return ::fcntl(fd, F_SETLK, &lock) == 0;
#endif
}

}  // namespace

int ToggleLock(OpenTable& table) {
  if (table.locked) {
    if (!SetLock(table.tableFile, F_UNLCK)) return kCannotUnlock;
    table.locked = 0;
    return kLockReleased;
  }
  if (!SetLock(table.tableFile, F_WRLCK)) return kCannotLock;
  table.locked = 1;
  return kLockTaken;
}

const char* LockResultMessage(int result) {
  switch (result) {
    case kCannotLock: return "Cannot lock database.";
    case kCannotUnlock: return "Cannot unlock database.";
    default: return nullptr;
  }
}

const char* LockKeyLabel(const OpenTable& table) { return table.locked ? "Unlock" : "Lock  "; }

}  // namespace zelt
