// Record commands. A pending cell edit is written first, while the cursor's row still shows
// its record; the editor reads its record again at the next redraw.
#include "browse/record_commands.h"

#include "browse/commit_edit.h"
#include "browse/load_record.h"
#include "browse/movement.h"
#include "browse/redraw_flags.h"
#include "browse/view_state.h"
#include "table/filter.h"
#include "table/records.h"
#include "ui/message_box.h"

namespace zelt {

namespace {

constexpr char kCannotAppend[] = "Cannot append record to database.";
constexpr char kCannotInsert[] = "Cannot insert record to database.";
constexpr char kCannotDelete[] = "Cannot delete record from database.";
constexpr char kCannotPack[] = "Cannot pack database.";
constexpr char kCannotZap[] = "Cannot zap database.";
constexpr char kCannotTruncate[] = "Cannot truncate database.";

constexpr int kDefaultOk = 0;
constexpr int kDefaultCancel = 256;

bool Ask(const char* text, const char* title, int style, int help) {
  return MessageBox(text, title, "OK\nCancel", style, help) == 0;
}

void Fail(const char* text) { MessageBox(text, "Error", "OK", 1, 100); }

bool HasMaps(const OpenTable& table) { return table.hasFilterMap || table.hasSortMap; }

// The frame edges when the count crossed two (the scroll bar comes or goes), else `otherwise`.
void CountChange(int32_t before, const OpenTable& table, uint16_t otherwise) {
  const int32_t after = VisibleCount(table);
  const bool crossed = (after < 2 && before > 1) || (after > 1 && before < 2);
  View().redrawFlags |= crossed ? kRedrawEdges : otherwise;
}

// The table may be changed and the pending edit is written.
bool ReadyToChange(OpenTable& table) { return TableWritable(table) && CommitEdit(table, true); }

}  // namespace

void AppendRecordCmd(OpenTable& table, bool blank, bool ask) {
  if (!TableWritable(table) || (!blank && VisibleCount(table) == 0) || !ReadyToChange(table)) return;
  if (ask && !Ask("Do you wish to append record to database?", "Append", kDefaultOk, 1)) return;
  const int32_t before = VisibleCount(table);
  // A copy takes the record as the file holds it, not its screen form.
  if ((!blank && !ReadRecord(table, table.currentRow)) || !AppendRecord(table, blank)) {
    Fail(kCannotAppend);
    return;
  }
  table.reverseOrder ? FirstRecord(table) : LastRecord(table);
  CountChange(before, table, kRedrawRows);
}

void InsertRecordCmd(OpenTable& table, bool blank, bool ask) {
  if (!TableWritable(table) || HasMaps(table)) return;
  if (VisibleCount(table) == 0) {
    AppendRecordCmd(table, blank, ask);
    return;
  }
  if (!ReadyToChange(table)) return;
  if (ask && !Ask("Do you wish to insert record to database?", "Insert", kDefaultOk, 2)) return;
  const int32_t before = VisibleCount(table);
  if ((!blank && !ReadRecord(table, table.currentRow)) || !InsertRecord(table, table.currentRow, blank)) {
    Fail(kCannotInsert);
    return;
  }
  // In reverse order the new record shows one row further down.
  if (table.reverseOrder) NextRecord(table);
  CountChange(before, table, kRedrawRows);
}

void DeleteRecordCmd(OpenTable& table, bool ask) {
  if (!TableWritable(table) || HasMaps(table) || table.reverseOrder || VisibleCount(table) == 0) return;
  if (!ReadyToChange(table)) return;
  if (ask && !Ask("Do you wish to delete record from database?", "Delete", kDefaultOk, 3)) return;
  const int32_t before = VisibleCount(table);
  if (!DeleteRecordPhysically(table, table.currentRow)) {
    Fail(kCannotDelete);
    return;
  }
  if (table.currentRow >= VisibleCount(table)) PrevRecord(table);
  CountChange(before, table, kRedrawView);
}

void PackCmd(OpenTable& table, int kind) {
  if (!TableWritable(table) || HasMaps(table) || VisibleCount(table) == 0) return;
  if (!ReadyToChange(table)) return;
  if (!Ask("Do you wish to pack database?", "Pack", kDefaultOk, 4)) return;
  const int32_t before = VisibleCount(table);
  const int result = PackTable(table, kind);
  if (result == 0) {
    Fail(kCannotPack);
  } else if (const char* message = PackResultMessage(result)) {
    Fail(message);
  }
  if (table.currentRow >= VisibleCount(table)) FirstRecord(table);
  CountChange(before, table, kRedrawView);
}

void ZapCmd(OpenTable& table) {
  if (!ReadyToChange(table)) return;
  if (!Ask("Do you wish to zap database?", "Zap", kDefaultCancel, 5)) return;
  // Emptying the file does not depend on the view: the maps would point at nothing after it.
  DropFilterMaps(table);
  const int32_t reverse = table.reverseOrder;
  table.reverseOrder = 0;
  const int result = ZapTable(table);
  table.reverseOrder = reverse;
  if (!result) Fail(kCannotZap);
  table.currentRow = 0;
  table.topRow = 0;
  View().redrawFlags |= kRedrawFrame;
}

void TruncateCmd(OpenTable& table) {
  if (!TableWritable(table) || table.reverseOrder || VisibleCount(table) == 0) return;
  if (!ReadyToChange(table)) return;
  if (!Ask("Do you wish to truncate database?", "Truncate", kDefaultCancel, 6)) return;
  const int32_t before = VisibleCount(table);
  if (!TruncateTable(table, table.currentRow + 1)) {
    Fail(kCannotTruncate);
    return;
  }
  CountChange(before, table, kRedrawRows);
}

void ToggleDeletionCmd(OpenTable& table) {
  if (!TableWritable(table) || VisibleCount(table) == 0) return;
  if (!ToggleMark(table, table.currentRow)) {
    Fail(kCannotWriteRecord);
    return;
  }
  // The record being edited keeps the new mark when it is written.
  PatchEditMark(table);
  if (View().options.deleteDown) NextRecord(table);
  View().redrawFlags |= kRedrawRows;
}

void CopyRecordCmd(OpenTable& table) {
  if (VisibleCount(table) == 0) return;
  LoadRecord(table, table.currentRow);
  CopyToClipboard(table);
}

void PasteRecordCmd(OpenTable& table) {
  if (!TableWritable(table) || table.clipRecord.empty() || VisibleCount(table) == 0) return;
  if (!ReadyToChange(table)) return;
  const bool maps = HasMaps(table);
  const int choice = MessageBox("Do you want to paste record from internal clipboard?", "Paste",
                                maps ? "Overwrite\nCancel" : "Insert\nOverwrite\nCancel", 0, 7);
  const bool insert = !maps && choice == 0;
  if (!insert && choice != (maps ? 0 : 1)) return;
  const int32_t before = VisibleCount(table);
  int32_t row = table.currentRow;
  if (insert) {
    if (!InsertRecord(table, row, true)) {
      Fail(kCannotInsert);
      return;
    }
    // In reverse order the inserted record shows one row below the cursor.
    if (table.reverseOrder) ++row;
  }
  // The clipboard holds the record's screen form: StoreRecord translates it for the file.
  PasteFromClipboard(table);
  if (!StoreRecord(table, row)) Fail(kCannotWriteRecord);
  CountChange(before, table, kRedrawRows);
}

void AppendBlankAsking(OpenTable& table) { AppendRecordCmd(table, true, true); }
void AppendBlankAtOnce(OpenTable& table) { AppendRecordCmd(table, true, false); }
void AppendCopyAsking(OpenTable& table) { AppendRecordCmd(table, false, true); }
void InsertBlankAsking(OpenTable& table) { InsertRecordCmd(table, true, true); }
void InsertBlankAtOnce(OpenTable& table) { InsertRecordCmd(table, true, false); }
void InsertCopyAsking(OpenTable& table) { InsertRecordCmd(table, false, true); }
void DeleteAsking(OpenTable& table) { DeleteRecordCmd(table, true); }
void DeleteAtOnce(OpenTable& table) { DeleteRecordCmd(table, false); }
void PackAll(OpenTable& table) { PackCmd(table, 0); }
void AppendCopyAtOnce(OpenTable& table) { AppendRecordCmd(table, false, false); }
void InsertCopyAtOnce(OpenTable& table) { InsertRecordCmd(table, false, false); }
void PackRecordsOnly(OpenTable& table) { PackCmd(table, 1); }
void PackMemoOnly(OpenTable& table) { PackCmd(table, 2); }

}  // namespace zelt
