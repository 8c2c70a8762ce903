// Record access and table maintenance: logical rows mapped to physical records, record,
// mark and field reads and writes, append, insert, delete, pack, zap, truncate, the header
// write, backups and the whole-file lock.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

#include "table/open_table.h"

namespace zelt {

// Records are moved through a buffer of this size (insert, physical delete, pack).
constexpr size_t kMoveBufferSize = 131072;

int32_t VisibleCount(const OpenTable& table);
// Byte offset of a logical row after reverse order, sort map and filter map; -1 when the
// row lies outside the view or maps to no existing record, so no transfer can go astray.
off_t RecordPosition(const OpenTable& table, int32_t row);
// Byte offset of physical record n (counted from 0), no mapping.
off_t PhysicalRecordOffset(const OpenTable& table, int64_t n);
int ReadRecord(OpenTable& table, int32_t row);
int WriteRecord(OpenTable& table, int32_t row);
int WriteRecordAtPhysical(OpenTable& table, int32_t n);
int ReadMark(OpenTable& table, int32_t row);
int WriteMark(OpenTable& table, int32_t row);
int ReadField(OpenTable& table, int32_t row, int field);
int WriteField(OpenTable& table, int32_t row, int field);
int MarkDeleted(OpenTable& table, int32_t row);
int Unmark(OpenTable& table, int32_t row);
int ToggleMark(OpenTable& table, int32_t row);
void BlankField(OpenTable& table, int i);
void BlankRecord(OpenTable& table);
void SetFieldRaw(OpenTable& table, int i, const char* text, size_t length);
void CopyToClipboard(OpenTable& table);
void PasteFromClipboard(OpenTable& table);
int AppendRecord(OpenTable& table, bool blank);
// A record just appended at physical number `physical` becomes the last row of the view
// whether or not it matches the filter: the sort map gains the position `visible` (the
// view's row count before it), the filter map the record.
void AddAppendedToView(OpenTable& table, int32_t visible, uint32_t physical);
int InsertRecord(OpenTable& table, int32_t row, bool blank);
int DeleteRecordPhysically(OpenTable& table, int32_t row);
int TruncateTable(OpenTable& table, int32_t n);
int ZapTable(OpenTable& table);
// kind 0: records and memo file, 1: records only, 2: memo file only. 1 or 0, or one of
// the results below; PackResultMessage gives their text for the command to show.
int PackTable(OpenTable& table, int kind);
// The records were packed but the memo file could not be (kind 0): the table is consistent,
// its old memos stay where they were.
constexpr int kPackMemoFailed = 2;
// The memo file's header cannot be read (block size 0, an empty file): nothing was changed.
constexpr int kPackMemoUnreadable = 3;
const char* PackResultMessage(int result);
int WriteHeader(OpenTable& table);
int RefreshRecordCount(OpenTable& table);
// Copies the table file to bakPath before the first change after opening (or at once
// with `force`). Implemented in backup.cpp.
int MakeBackup(OpenTable& table, bool force);
// MakeBackup before a change. When a requested backup cannot be made, the table's
// continueWithoutBackup hook (installed by the program, which asks the user) decides
// whether the change goes on without it; false means the change must be refused. Without
// the hook the change goes on.
bool BackupBeforeChange(OpenTable& table);

// Scope of a change made in several steps (insert, physical delete, pack). When its backup
// copy fails, later steps do not try again: the copy would hold the half-changed file and
// pass for the table as it was. The next change after this one tries afresh.
class MultiStepChange {
 public:
  explicit MultiStepChange(OpenTable& table) : table_(table) { ++table.changeDepth; }
  ~MultiStepChange() {
    if (--table_.changeDepth == 0) table_.bakFailedInChange = table_.bakAnswerInChange = 0;
  }
  MultiStepChange(const MultiStepChange&) = delete;
  MultiStepChange& operator=(const MultiStepChange&) = delete;

 private:
  OpenTable& table_;
};

}  // namespace zelt
