// The whole-file lock. Open-file-description locks are used where the system has them: a
// process-wide POSIX lock would vanish as soon as any other descriptor of the same file
// (a second open of the table, an export reading it) is closed.
#include "table/lock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <thread>

namespace zelt {

namespace {

constexpr off_t kLockLength = 0;  // to the end of the file, wherever it lies
constexpr auto kLockPatience = std::chrono::milliseconds(1500);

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

ChangeLock::ChangeLock(OpenTable& table) : table_(table) {
  table.lockRefused = false;
  if (table.locked || table.changeLockDepth > 0 || table.readOnlyFile) {
    held_ = true;
  } else {
    const auto until = std::chrono::steady_clock::now() + kLockPatience;
    for (;;) {
      if (SetLock(table.tableFile, F_WRLCK)) {
        held_ = owned_ = true;
        break;
      }
      if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
        held_ = true;  // no locking here (a file system without it): the write goes ahead
        break;
      }
      if (std::chrono::steady_clock::now() >= until) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  if (held_) ++table.changeLockDepth;
  else table.lockRefused = true;
}

ChangeLock::~ChangeLock() {
  if (!held_) return;
  --table_.changeLockDepth;
  if (owned_) SetLock(table_.tableFile, F_UNLCK);
}

}  // namespace zelt
