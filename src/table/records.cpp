// Record access and table maintenance. (Placeholder bodies: record reads and field
// blanking work; everything that changes the file reports failure until implemented.)
#include "table/records.h"

#include <algorithm>
#include <cstring>

#include "table/file_io.h"
#include "table/table_file.h"

namespace zelt {

int32_t VisibleCount(const OpenTable& table) {
  return table.hasFilterMap ? table.filterCount : int32_t(table.header.recordCount);
}

off_t RecordPosition(const OpenTable& table, int32_t row) {
  if (table.reverseOrder) row = std::max<int32_t>(0, VisibleCount(table) - 1 - row);
  if (table.hasSortMap && row >= 0 && size_t(row) < table.sortMap.size()) row = table.sortMap[size_t(row)];
  if (table.hasFilterMap && table.useFilterMap && row >= 0 && size_t(row) < table.filterMap.size())
    row = table.filterMap[size_t(row)];
  return off_t(table.header.headerLength) + off_t(row) * table.header.recordLength;
}

int ReadRecord(OpenTable& table, int32_t row) {
  off_t at = RecordPosition(table, row);
  if (ReadAt(table.tableFile, table.recordBuffer.data(), table.header.recordLength, at) !=
      ssize_t(table.header.recordLength))
    return 0;
  if (table.afterReadRecord) table.afterReadRecord(table);
  return 1;
}

int WriteRecord(OpenTable&, int32_t) { return 0; }
int WriteRecordAtPhysical(OpenTable&, int32_t) { return 0; }
int ReadMark(OpenTable&, int32_t) { return 0; }
int WriteMark(OpenTable&, int32_t) { return 0; }
int ReadField(OpenTable&, int32_t, int) { return 0; }
int WriteField(OpenTable&, int32_t, int) { return 0; }
int MarkDeleted(OpenTable&, int32_t) { return 0; }
int Unmark(OpenTable&, int32_t) { return 0; }
int ToggleMark(OpenTable&, int32_t) { return 0; }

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

void CopyToClipboard(OpenTable&) {}
void PasteFromClipboard(OpenTable&) {}
int AppendRecord(OpenTable&, bool) { return 0; }
int InsertRecord(OpenTable&, int32_t, bool) { return 0; }
int DeleteRecordPhysically(OpenTable&, int32_t) { return 0; }
int TruncateTable(OpenTable&, int32_t) { return 0; }
int ZapTable(OpenTable&) { return 0; }
int PackTable(OpenTable&, int) { return 0; }
int WriteHeader(OpenTable&) { return 0; }
int RefreshRecordCount(OpenTable&) { return 0; }
int MakeBackup(OpenTable&, bool) { return 0; }

}  // namespace zelt
