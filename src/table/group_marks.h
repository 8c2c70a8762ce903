// Deletion marks of many records at once: mark, unmark or invert every row of the view or the
// rows of a list, reading the marks in blocks and writing only the marks that change.
#pragma once

#include <cstdint>
#include <vector>

#include "table/open_table.h"

namespace zelt {

enum GroupAction : int { kGroupDelete = 0, kGroupRecall = 1, kGroupInverse = 2 };

struct GroupResult {
  int32_t changed = 0;
  int32_t unreadable = 0;   // rows whose mark could not be read (skipped)
  int32_t failedRow = -1;   // a mark could not be written: the walk stopped there
};

// rows == nullptr: every row of the view.
GroupResult ApplyGroupAction(OpenTable& table, int action, const std::vector<int32_t>* rows = nullptr);

}  // namespace zelt
