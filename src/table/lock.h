// The whole-file lock a user can take on a table: an fcntl write lock over the byte range
// that DOS record locking used (offset 0, length 0xFFFFFFFF).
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

}  // namespace zelt
