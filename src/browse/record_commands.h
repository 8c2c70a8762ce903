// The record commands of the browse view: append and insert (blank or a copy), physical
// delete, pack, zap, truncate, the deletion mark, and copying and pasting whole records
// through the table's record clipboard. Each asks its question, tells its error, commits a
// pending cell edit before it changes the records, and sets redrawFlags.
#pragma once

#include "table/open_table.h"

namespace zelt {

void AppendRecordCmd(OpenTable& table, bool blank, bool ask);
void InsertRecordCmd(OpenTable& table, bool blank, bool ask);
void DeleteRecordCmd(OpenTable& table, bool ask);
// kind 0: records and memo file, 1: records only, 2: memo file only.
void PackCmd(OpenTable& table, int kind);
void ZapCmd(OpenTable& table);
void TruncateCmd(OpenTable& table);
void ToggleDeletionCmd(OpenTable& table);
void CopyRecordCmd(OpenTable& table);
void PasteRecordCmd(OpenTable& table);

// The key-table and menu forms (F5, Shift+F5, Ctrl+F5, F6, Shift+F6, Ctrl+F6, F8, Shift+F8,
// Alt+F8; the duplicate submenu's items, which do not ask; the two kinds of pack).
void AppendBlankAsking(OpenTable& table);
void AppendBlankAtOnce(OpenTable& table);
void AppendCopyAsking(OpenTable& table);
void InsertBlankAsking(OpenTable& table);
void InsertBlankAtOnce(OpenTable& table);
void InsertCopyAsking(OpenTable& table);
void DeleteAsking(OpenTable& table);
void DeleteAtOnce(OpenTable& table);
void PackAll(OpenTable& table);
void AppendCopyAtOnce(OpenTable& table);
void InsertCopyAtOnce(OpenTable& table);
void PackRecordsOnly(OpenTable& table);
void PackMemoOnly(OpenTable& table);

}  // namespace zelt
