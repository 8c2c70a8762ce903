// Group marks: rows loaded through the block reader; changed marks gathered and written a
// stretch of the file at a time (the bytes between them written back as they are).
#include "table/group_marks.h"

#include "table/record_list.h"
#include "table/records.h"
#include "table/stretch_writer.h"
#include "table/table_format.h"
#include "table/view_reader.h"

namespace zelt {

GroupResult ApplyGroupAction(OpenTable& table, int action, const std::vector<int32_t>* rows) {
  GroupResult result;
  ViewRecordReader reader(table);
  // A table with its own mark cipher reads and writes each mark alone, and so does a list
  // that names a record twice (its second visit must see the first change).
  const bool ciphered =
      bool(table.afterReadMark) || bool(table.beforeWriteMark) || (rows != nullptr && !RowsAreDistinct(*rows));
  StretchWriter writer(table);
  auto apply = [&](int32_t row) {
    if (!reader.Load(row)) {
      ++result.unreadable;
      return true;
    }
    bool deleted = table.recordBuffer[0] == kDeletedMark;
    if (ciphered) {
      if (!ReadMark(table, row)) {
        ++result.unreadable;
        return true;
      }
      deleted = table.deletionByte == kDeletedMark;
    }
    bool wantDeleted = action == kGroupDelete ? true : action == kGroupRecall ? false : !deleted;
    if (wantDeleted == deleted) return true;
    const uint8_t mark = wantDeleted ? kDeletedMark : kLiveMark;
    if (!ciphered) return writer.Add(row, reader.Position(), &mark, 1);
    table.deletionByte = mark;
    if (!WriteMark(table, row)) {
      result.failedRow = row;
      return false;
    }
    ++result.changed;
    return true;
  };
  ForEachViewRow(table, rows, apply);
  if (writer.failedRow < 0) writer.Flush();
  result.changed += writer.written;
  if (writer.failedRow >= 0) result.failedRow = writer.failedRow;
  return result;
}

}  // namespace zelt
