// Record access and table maintenance: rows mapped to records, record, mark and field
// transfers with the cipher hooks, and the operations that change the shape of the file.
#include "table/records.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "table/change_journal.h"
#include "table/file_io.h"
#include "table/lock.h"
#include "table/memo.h"
#include "table/table_file.h"

namespace zelt {

namespace {

bool MapsPresent(const OpenTable& table) { return table.hasFilterMap || table.hasSortMap; }

// Operations that address physical records refuse to run while the view is remapped.
bool PhysicalViewOnly(const OpenTable& table) { return !MapsPresent(table) && !table.reverseOrder; }

// Entry `row` of a map holding `count` valid entries (the vector may be longer), or -1.
int32_t MapThrough(const std::vector<int32_t>& map, int32_t count, int32_t row) {
  return row >= 0 && row < count && size_t(row) < map.size() ? map[size_t(row)] : -1;
}

int WriteRecordAt(OpenTable& table, off_t at) {
  if (at < 0 || !BackupBeforeChange(table)) return 0;
  if (table.beforeWriteRecord) table.beforeWriteRecord(table);
  const size_t length = table.header.recordLength;
  return WriteAt(table.tableFile, table.recordBuffer.data(), length, at) == ssize_t(length) ? 1 : 0;
}

// Offset of field i of a row, or -1.
off_t FieldPosition(const OpenTable& table, int32_t row, int field) {
  const FieldDescriptor* d = FieldDescriptorOf(table, field);
  off_t at = RecordPosition(table, row);
  return d && at >= 0 ? at + d->Offset() : -1;
}

// Restores the view flags that maintenance clears while it addresses physical records.
class PhysicalAddressing {
 public:
  explicit PhysicalAddressing(OpenTable& table, bool clearReverse)
      : table_(table), useFilterMap_(table.useFilterMap), reverseOrder_(table.reverseOrder) {
    table.useFilterMap = 0;
    if (clearReverse) table.reverseOrder = 0;
  }
  ~PhysicalAddressing() {
    table_.useFilterMap = useFilterMap_;
    table_.reverseOrder = reverseOrder_;
  }
  PhysicalAddressing(const PhysicalAddressing&) = delete;
  PhysicalAddressing& operator=(const PhysicalAddressing&) = delete;

 private:
  OpenTable& table_;
  int32_t useFilterMap_;
  int32_t reverseOrder_;
};

// The record part of the pack: live records slide down over the deleted ones. Which
// records are live is decided first, each record passing through recordBuffer and the read
// hook exactly as ReadRecord would (an encoded table is judged by its decoded mark); the
// records then move as they are stored, journaled, so a kill leaves a pack the next open
// finishes.
int PackRecords(OpenTable& table) {
  const size_t length = table.header.recordLength;
  const uint32_t count = table.header.recordCount;
  if (!BackupBeforeChange(table)) return 0;
  // A table without a read hook is judged by the marks as stored, record by record during
  // the move (and by the next open, should the move be cut short): no pass ahead is needed.
  std::vector<uint8_t> live;
  if (table.afterReadRecord) {
    const size_t perChunk = std::max<size_t>(1, kMoveBufferSize / length);
    std::vector<uint8_t> in(perChunk * length);
    live.assign((size_t(count) + 7) / 8, 0);
    uint32_t kept = 0;
    for (uint32_t r = 0; r < count;) {
      size_t n = std::min<size_t>(perChunk, count - r);
      if (ReadAt(table.tableFile, in.data(), n * length, PhysicalRecordOffset(table, r)) != ssize_t(n * length))
        return 0;
      for (size_t k = 0; k < n; ++k, ++r) {
        std::memcpy(table.recordBuffer.data(), in.data() + k * length, length);
        table.afterReadRecord(table);
        if (table.recordBuffer[0] == kDeletedMark) continue;
        live[r / 8] = uint8_t(live[r / 8] | (1u << (r % 8)));
        ++kept;
      }
    }
    if (kept == count) return 1;
  }
  ChangeJournal journal;
  const size_t largest = std::min<size_t>(std::max<size_t>(1, kMoveBufferSize / length), count) * length;
  if (!journal.Begin(table, kJournalPack, 0, live, largest)) return 0;
  const int64_t kept = JournaledPackMove(table, journal, live);
  if (kept < 0) return 0;
  int result = uint32_t(kept) == count ? 1 : TruncateTable(table, int32_t(kept));
  if (result) journal.End();
  return result;
}

}  // namespace

int32_t VisibleCount(const OpenTable& table) {
  return table.hasFilterMap ? table.filterCount : int32_t(table.header.recordCount);
}

off_t PhysicalRecordOffset(const OpenTable& table, int64_t n) {
  return off_t(table.header.headerLength) + off_t(n) * table.header.recordLength;
}

// Rows outside the view (and maps pointing past the last record) have no position, so a
// read or write can never land on the end byte or beyond it.
off_t RecordPosition(const OpenTable& table, int32_t row) {
  if (row < 0) return -1;
  if (table.reverseOrder) {
    int32_t visible = VisibleCount(table);
    row = visible == 0 ? 0 : (row < visible ? visible - 1 - row : -1);
  }
  if (table.hasSortMap) row = MapThrough(table.sortMap, VisibleCount(table), row);
  if (table.hasFilterMap && table.useFilterMap) row = MapThrough(table.filterMap, table.filterCount, row);
  if (row < 0 || uint32_t(row) >= table.header.recordCount) return -1;
  return PhysicalRecordOffset(table, row);
}

int ReadRecord(OpenTable& table, int32_t row) {
  off_t at = RecordPosition(table, row);
  if (at < 0) return 0;
  const size_t length = table.header.recordLength;
  if (ReadAt(table.tableFile, table.recordBuffer.data(), length, at) != ssize_t(length)) return 0;
  if (table.afterReadRecord) table.afterReadRecord(table);
  return 1;
}

int WriteRecord(OpenTable& table, int32_t row) { return WriteRecordAt(table, RecordPosition(table, row)); }

int WriteRecordAtPhysical(OpenTable& table, int32_t n) {
  return WriteRecordAt(table, n < 0 ? -1 : PhysicalRecordOffset(table, n));
}

int ReadMark(OpenTable& table, int32_t row) {
  off_t at = RecordPosition(table, row);
  if (at < 0 || ReadAt(table.tableFile, &table.deletionByte, 1, at) != 1) return 0;
  if (table.afterReadMark) table.afterReadMark(table);
  return 1;
}

int WriteMark(OpenTable& table, int32_t row) {
  off_t at = RecordPosition(table, row);
  if (at < 0 || !BackupBeforeChange(table)) return 0;
  if (table.beforeWriteMark) table.beforeWriteMark(table);
  return WriteAt(table.tableFile, &table.deletionByte, 1, at) == 1 ? 1 : 0;
}

int ReadField(OpenTable& table, int32_t row, int field) {
  off_t at = FieldPosition(table, row, field);
  if (at < 0) return 0;
  const size_t width = size_t(FieldWidth(table, field));
  uint8_t* place = table.recordBuffer.data() + FieldOffset(table, field);
  if (ReadAt(table.tableFile, place, width, at) != ssize_t(width)) return 0;
  if (table.afterReadField) table.afterReadField(table, field);
  return 1;
}

int WriteField(OpenTable& table, int32_t row, int field) {
  off_t at = FieldPosition(table, row, field);
  if (at < 0 || !BackupBeforeChange(table)) return 0;
  if (table.beforeWriteField) table.beforeWriteField(table, field);
  const size_t width = size_t(FieldWidth(table, field));
  const uint8_t* place = table.recordBuffer.data() + FieldOffset(table, field);
  return WriteAt(table.tableFile, place, width, at) == ssize_t(width) ? 1 : 0;
}

// A mark that cannot be read is reported as a failure (the mark is not known to be set).
int MarkDeleted(OpenTable& table, int32_t row) {
  if (!ReadMark(table, row)) return 0;
  if (table.deletionByte == kDeletedMark) return 1;
  table.deletionByte = kDeletedMark;
  return WriteMark(table, row);
}

int Unmark(OpenTable& table, int32_t row) {
  if (!ReadMark(table, row)) return 0;
  if (table.deletionByte != kDeletedMark) return 1;
  table.deletionByte = kLiveMark;
  return WriteMark(table, row);
}

int ToggleMark(OpenTable& table, int32_t row) {
  if (!ReadMark(table, row)) return 0;
  table.deletionByte = table.deletionByte == kDeletedMark ? kLiveMark : kDeletedMark;
  return WriteMark(table, row);
}

void BlankField(OpenTable& table, int i) {
  const FieldDescriptor* d = FieldDescriptorOf(table, i);
  if (!d) return;
  std::memset(table.recordBuffer.data() + d->Offset(), BlankFillByte(*d), size_t(FieldWidth(table, i)));
}

void BlankRecord(OpenTable& table) {
  table.recordBuffer[0] = kLiveMark;
  for (int i = 0; i < table.fieldCount; ++i) BlankField(table, i);
}

void SetFieldRaw(OpenTable& table, int i, const char* text, size_t length) {
  const FieldDescriptor* d = FieldDescriptorOf(table, i);
  if (!d) return;
  std::memcpy(table.recordBuffer.data() + d->Offset(), text, std::min(size_t(FieldWidth(table, i)), length));
}

void CopyToClipboard(OpenTable& table) {
  const size_t length = table.header.recordLength;
  table.clipRecord.assign(table.recordBuffer.begin(), table.recordBuffer.begin() + ptrdiff_t(length));
}

void PasteFromClipboard(OpenTable& table) {
  if (table.clipRecord.empty()) return;
  size_t length = std::min<size_t>(table.clipRecord.size(), table.header.recordLength);
  std::copy_n(table.clipRecord.begin(), length, table.recordBuffer.begin());
}

// The new record comes last in the current view whether or not it matches the filter:
// the sort map gains the new position in the filtered list, the filter map the new
// physical record. The maps grow only once the record is on disk. The file grows to hold
// the record and the end byte before the record is written, and a failed append puts the
// file back as it was (its old end byte included).
int AppendRecord(OpenTable& table, bool blank) {
  if (blank) BlankRecord(table);
  ChangeLock lock(table);
  if (!lock.held()) return 0;
  MultiStepChange change(table);
  // Another program may have appended since the count was read: the new record goes after
  // every record the file holds now.
  if (!table.readOnlyFile)
    table.header.recordCount =
        WholeRecordsInFile(table.tableFile, table.header.headerLength, table.header.recordLength);
  const uint32_t n = table.header.recordCount;
  if (n >= uint32_t(INT32_MAX)) return 0;
  const int32_t visible = VisibleCount(table);
  const int fd = table.tableFile;
  const off_t end = PhysicalRecordOffset(table, n);
  const off_t oldSize = FileSize(fd);
  if (oldSize < 0) return 0;
  uint8_t oldEndByte = 0;
  const bool hadEndByte = oldSize > end && ReadAt(fd, &oldEndByte, 1, end) == 1;
  // A device that refuses the record may refuse the old end byte too: the file then ends
  // right after the last record, which reads the same.
  auto undo = [&]() {
    ResizeFile(fd, std::max(oldSize, end));
    if (hadEndByte && WriteAt(fd, &oldEndByte, 1, end) != 1 && oldSize == end + 1) ResizeFile(fd, end);
    return 0;
  };
  if (!BackupBeforeChange(table)) return 0;
  if (!GrowFile(fd, end + off_t(table.header.recordLength) + 1)) return 0;
  int written;
  {
    PhysicalAddressing physical(table, false);
    written = WriteRecordAtPhysical(table, int32_t(n));
  }
  if (!written) return undo();
  AddAppendedToView(table, visible, n);
  table.header.recordCount = n + 1;
  return WriteHeader(table);
}

void AddAppendedToView(OpenTable& table, int32_t visible, uint32_t physical) {
  auto extend = [](std::vector<int32_t>& map, int32_t at, int32_t value) {
    if (size_t(at) < map.size()) map[size_t(at)] = value;
    else {
      map.resize(size_t(at));
      map.push_back(value);
    }
  };
  if (table.hasSortMap) extend(table.sortMap, visible, visible);
  if (table.hasFilterMap) {
    extend(table.filterMap, table.filterCount, int32_t(physical));
    table.filterCount += 1;
  }
}

// Inserting is refused while a filter or sort map exists: the maps would no longer
// describe the file once the records behind the insertion point have moved.
int InsertRecord(OpenTable& table, int32_t row, bool blank) {
  const int64_t count = table.header.recordCount;
  if (MapsPresent(table) || row < 0 || count >= INT32_MAX || table.readOnlyFile) return 0;
  int64_t p = table.reverseOrder ? std::max<int64_t>(0, count - 1 - row) : row;
  if (p > count) return 0;
  ChangeLock lock(table);
  if (!lock.held()) return 0;
  MultiStepChange change(table);
  if (!BackupBeforeChange(table)) return 0;
  const off_t end = PhysicalRecordOffset(table, count);
  if (blank) BlankRecord(table);
  if (table.beforeWriteRecord) table.beforeWriteRecord(table);
  const std::vector<uint8_t> record(table.recordBuffer.begin(), table.recordBuffer.begin() + table.header.recordLength);
  // The journal first, then room: on a full disk or at the file-size limit the insert
  // fails here, before any record has moved.
  ChangeJournal journal;
  if (!journal.Begin(table, kJournalInsert, uint32_t(p), record, size_t(end - PhysicalRecordOffset(table, p))))
    return 0;
  if (!GrowFile(table.tableFile, end + off_t(table.header.recordLength) + 1)) {
    journal.End();
    return 0;
  }
  if (!JournaledInsertMove(table, journal, p, record)) return 0;
  table.header.recordCount = uint32_t(count + 1);
  int result = WriteHeader(table);
  if (result) journal.End();
  return result;
}

int DeleteRecordPhysically(OpenTable& table, int32_t row) {
  const int64_t count = table.header.recordCount;
  if (!PhysicalViewOnly(table) || row < 0 || row >= count || table.readOnlyFile) return 0;
  ChangeLock lock(table);
  if (!lock.held()) return 0;
  MultiStepChange change(table);
  if (!BackupBeforeChange(table)) return 0;
  ChangeJournal journal;
  if (!journal.Begin(table, kJournalDelete, uint32_t(row), {},
                     size_t(PhysicalRecordOffset(table, count) - PhysicalRecordOffset(table, int64_t(row) + 1))))
    return 0;
  if (!JournaledDeleteMove(table, journal, row)) return 0;
  int result = TruncateTable(table, int32_t(count - 1));
  if (result) journal.End();
  return result;
}

int TruncateTable(OpenTable& table, int32_t n) {
  if (!PhysicalViewOnly(table) || n < 0 || uint32_t(n) > table.header.recordCount) return 0;
  ChangeLock lock(table);
  if (!lock.held()) return 0;
  if (!BackupBeforeChange(table)) return 0;
  if (!ResizeFile(table.tableFile, PhysicalRecordOffset(table, n))) return 0;
  table.header.recordCount = uint32_t(n);
  return WriteHeader(table);
}

int ZapTable(OpenTable& table) { return TruncateTable(table, 0); }

int PackTable(OpenTable& table, int kind) {
  if (MapsPresent(table) || kind < 0 || kind > 2) return 0;
  // Record numbers past the signed 32-bit range cannot be addressed: refused before
  // anything moves.
  if (table.header.recordCount > uint32_t(INT32_MAX) || table.interruptedMemoPack || table.readOnlyFile) return 0;
  ChangeLock lock(table);
  if (!lock.held()) return 0;
  PhysicalAddressing physical(table, true);
  MultiStepChange change(table);
  const bool packMemo = (kind == 0 || kind == 2) && table.firstMemoField != -1;
  // A memo file whose header cannot be read would have every memo pointer blanked: the
  // whole pack is refused before anything changes.
  if (packMemo && !MemoFileCanBePacked(table)) return kPackMemoUnreadable;
  int result = 1;
  if (kind == 0 || kind == 1) {
    result = PackRecords(table);
    if (!result) return 0;
  }
  if (packMemo) {
    int memo = PackMemoFile(table);
    if (memo == 0 && kind == 0) return kPackMemoFailed;
    if (memo != kMemoPackSkipped) result = memo;
  }
  return result;
}

const char* PackResultMessage(int result) {
  switch (result) {
    case kPackMemoFailed: return "The records were packed, but the memo file could not be packed.";
    case kPackMemoUnreadable: return "Cannot pack the memo file: its header cannot be read.";
    default: return nullptr;
  }
}

int WriteHeader(OpenTable& table) {
  StampHeaderDate(table.header);
  uint8_t bytes[32];
  table.header.Pack(bytes);
  if (WriteAt(table.tableFile, bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) return 0;
  const uint8_t end = kEndOfFile;
  WriteAt(table.tableFile, &end, 1, PhysicalRecordOffset(table, table.header.recordCount));
  return 1;
}

int RefreshRecordCount(OpenTable& table) {
  if (FileSize(table.tableFile) < 0) return 0;
  uint32_t records = WholeRecordsInFile(table.tableFile, table.header.headerLength, table.header.recordLength);
  if (records == table.header.recordCount) return 0;
  table.header.recordCount = records;
  return 1;
}

}  // namespace zelt
