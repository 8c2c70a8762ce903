// The whole-file lock: the one a user can take on a table, and the one every change that
// moves records, changes the record count or writes a memo holds for its duration. An fcntl
// write lock from offset 0 to the end of the file however large it grows (the DOS range of
// 0xFFFFFFFF bytes would leave a table beyond 4 GiB partly unlocked).
#pragma once

#include "table/open_table.h"

namespace zelt {

// What ToggleLock did; the command shows the message for a failure.
enum LockResult : int {
  kLockTaken = 1,
  kLockReleased = 2,
  kCannotLock = -1,
  kCannotUnlock = -2,
};

// Releases the lock when `locked` is set, takes it otherwise; `locked` follows the result.
int ToggleLock(OpenTable& table);
// "Cannot lock database." / "Cannot unlock database." for the failures, else nullptr.
// The command shows it in a box titled "Attention" with the single button "OK".
const char* LockResultMessage(int result);
// The key-bar label of the lock key: "Unlock" while locked, "Lock  " otherwise.
const char* LockKeyLabel(const OpenTable& table);

// Holds the whole-file lock for one change. When the user holds it already, or an outer
// change does, nothing more is taken or released. A lock held by another program is waited
// for a short while (another writer's append or memo write ends quickly); when it stays
// held, held() is false, the change must be refused, and the table's lockRefused is set
// so the command shows "Cannot lock database.". A table open read-only takes no lock: its
// writes fail on their own. Reading never takes the lock.
class ChangeLock {
 public:
  explicit ChangeLock(OpenTable& table);
  ~ChangeLock();
  ChangeLock(const ChangeLock&) = delete;
  ChangeLock& operator=(const ChangeLock&) = delete;
  bool held() const { return held_; }

 private:
  OpenTable& table_;
  bool held_ = false;
  bool owned_ = false;
};

}  // namespace zelt
