// Record access and table maintenance: logical rows mapped to physical records, record,
// mark and field reads and writes, append, insert, delete, pack, zap, truncate, the header
// write, backups and the whole-file lock.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

#include "table/open_table.h"

namespace zelt {

int32_t VisibleCount(const OpenTable& table);
// Byte offset of a logical row after reverse order, sort map and filter map.
off_t RecordPosition(const OpenTable& table, int32_t row);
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
int InsertRecord(OpenTable& table, int32_t row, bool blank);
int DeleteRecordPhysically(OpenTable& table, int32_t row);
int TruncateTable(OpenTable& table, int32_t n);
int ZapTable(OpenTable& table);
int PackTable(OpenTable& table, int kind);
int WriteHeader(OpenTable& table);
int RefreshRecordCount(OpenTable& table);
int MakeBackup(OpenTable& table, bool force);

}  // namespace zelt
