// Group marks: rows loaded through the block reader, marks written one byte each when changed.
#include "table/group_marks.h"

#include "table/records.h"
#include "table/table_format.h"
#include "table/view_reader.h"

namespace zelt {

GroupResult ApplyGroupAction(OpenTable& table, int action, const std::vector<int32_t>* rows) {
  GroupResult result;
  ViewRecordReader reader(table);
  auto apply = [&](int32_t row) {
    if (!reader.Load(row)) {
      ++result.unreadable;
      return true;
    }
    // The mark as read with the record; a table with its own mark cipher reads it alone.
    bool deleted = table.recordBuffer[0] == kDeletedMark;
    if (table.afterReadMark) {
      if (!ReadMark(table, row)) {
        ++result.unreadable;
        return true;
      }
      deleted = table.deletionByte == kDeletedMark;
    }
    bool wantDeleted = action == kGroupDelete ? true : action == kGroupRecall ? false : !deleted;
    if (wantDeleted == deleted) return true;
    table.deletionByte = wantDeleted ? kDeletedMark : kLiveMark;
    if (!WriteMark(table, row)) {
      result.failedRow = row;
      return false;
    }
    ++result.changed;
    return true;
  };
  ForEachViewRow(table, rows, apply);
  return result;
}

}  // namespace zelt
