// The cell editor over the cursor cell: its place and size, the characters each type takes,
// date filling, and which keys reach it.
#include "browse/cell_editor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "browse/layout.h"
#include "browse/view_state.h"
#include "console/key_codes.h"
#include "console/screen.h"
#include "table/field_value.h"
#include "table/records.h"
#include "table/table_file.h"
#include "ui/edit_line.h"

namespace zelt {

namespace {

constexpr KeyCode kCtrlX = 0x2D18, kCtrlC = 0x2E03, kCtrlV = 0x2F16;

std::time_t (*dateFillClock)() = nullptr;

bool IsDateType(char type) { return type == 'D' || type == 'T'; }

// The characters a field accepts; empty for every character.
std::string AllowedCharacters(const OpenTable& table, int field) {
  const char type = FieldType(table, field);
  if (IsMemoLikeField(table, field)) return "0123456789\b";
  // The separator the table's dates are shown with is typed as well as the point.
  const std::string separator(1, table.dateFormats[1].size() > 4 ? table.dateFormats[1][4] : '.');
  switch (type) {
    case 'B': case 'Y': return "-0123456789\b.,";
    case 'D': return table.dateFormat != 0 ? "0123456789\b.," + separator : "0123456789\b";
    case 'T': return table.dateFormat != 0 ? "0123456789\b.:" + separator : "0123456789\b";
    case 'N': case 'F': return FieldDecimals(table, field) > 0 ? "-0123456789\b.," : "-0123456789\b";
    case 'I': return "-0123456789\b";
    case 'L': return "TtFfYyNn ";
    default: return "";
  }
}

int EditorX(const OpenTable& table) {
  if (table.formView) return View().formValueColumn;
  int x = 3;
  const int fixed = FixedColumnCount(table);
  for (int p = 0; p < std::min(fixed, table.currentColumn); ++p) x += GridWidth(table, p) + 1;
  for (int p = std::max(fixed, table.leftColumn); p < table.currentColumn; ++p) x += GridWidth(table, p) + 1;
  return x;
}

// Keys a read-only cell still takes: the moves inside its text, and copying it.
bool MovesInsideCell(uint16_t key) {
  switch (KeyScan(key)) {
    case 0x47: case 0x4B: case 0x4D: case 0x4F: case 0x73: case 0x74: return KeyChar(key) == 0;
    default: return key == kCtrlC;
  }
}

}  // namespace

bool IsMemoLikeField(const OpenTable& table, int field) {
  return IsMemoField(table, field) || (field >= 0 && field < table.fieldCount && FieldType(table, field) == 'P');
}

bool IsCellReadOnly(const OpenTable& table, int position) {
  const int field = FieldAtPosition(table, position);
  if (field < 0 || field >= table.fieldCount || IsColumnReadOnly(table, position)) return true;
  if (IsMemoLikeField(table, field)) return table.memoAsNumber == 0;
  switch (FieldType(table, field)) {
    case 'C': case 'N': case 'F': case 'I': case 'L': case 'D': case 'T': case 'Y': return false;
    case 'B': return FieldDescriptorOf(table, field)->Width16() != 8;
    default: return true;  // the null flags and types no typed text can be stored in
  }
}

uint16_t FilterCellKey(const OpenTable& table, uint16_t key) {
  const uint8_t ch = KeyChar(key);
  if (ch == 0 || key == kCtrlX || key == kCtrlC || key == kCtrlV) return key;
  const int field = FieldAtPosition(table, table.currentColumn);
  if (field < 0 || field >= table.fieldCount) return 0;
  if (IsMemoLikeField(table, field) && table.memoAsNumber == 0) return 0;
  const std::string allowed = AllowedCharacters(table, field);
  if (allowed.empty()) return key;
  return allowed.find(char(ch)) != std::string::npos ? key : 0;
}

void CreateCellEditor(OpenTable& table) {
  ViewState& view = View();
  if (VisibleCount(table) == 0) {
    DestroyCellEditor();
    return;
  }
  const int x = EditorX(table);
  const int y = table.formView ? table.currentColumn - table.leftColumn + 3 : table.currentRow - table.topRow + 4;
  const int field = FieldAtPosition(table, table.currentColumn);
  const bool sameCell = view.cellEditor && view.editorTable == &table && view.editorRow == table.currentRow &&
                        view.editorColumn == table.currentColumn;
  if (sameCell && view.cellEditor->modified) {
    // The text typed so far stays; only the place follows the layout.
    view.cellEditor->x = x;
    view.cellEditor->y = y;
    view.cellEditor->width = std::max(1, std::min(DisplayWidth(table, field), Console().columns - x));
    ClampEditLine(*view.cellEditor);
    return;
  }
  if (field >= 0 && field < table.fieldCount) {
    const size_t at = size_t(FieldOffset(table, field)), width = size_t(FieldWidth(table, field));
    if (at + width <= table.editCopy.size()) std::memcpy(table.recordBuffer.data() + at, table.editCopy.data() + at, width);
  }
  const int length = DisplayWidth(table, field);
  view.cellEditor = CreateEditLine(x, y, std::min(length, Console().columns - x), length, FieldText(table, field),
                                   Console().colors.Edit);
  view.cellEditor->decimals = FieldType(table, field) == 'Y' ? 4 : FieldDecimals(table, field);
  view.editorTable = &table;
  view.editorRow = table.currentRow;
  view.editorColumn = table.currentColumn;
}

void DestroyCellEditor() {
  ViewState& view = View();
  view.cellEditor.reset();
  view.editorTable = nullptr;
  view.editorRow = -1;
  view.editorColumn = -1;
}

void ShowCellEditor() {
  if (View().cellEditor) ShowEditLine(*View().cellEditor);
}

void SetDateFillClock(std::time_t (*clock)()) { dateFillClock = clock; }

void FillDate(OpenTable& table) {
  EditLine* e = View().cellEditor ? &*View().cellEditor : nullptr;
  if (!e) return;
  const bool empty = e->text.empty() || e->text[0] == ' ';
  std::string text(size_t(e->maxLength), ' ');
  if (empty) {
    const std::time_t now = dateFillClock ? dateFillClock() : std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    struct Positions {
      int year, month, day, hour, minute, second;
    };
    static constexpr Positions kAt[4] = {
        {0, 4, 6, 8, 10, 12}, {6, 3, 0, 11, 14, 17}, {6, 0, 3, 11, 14, 17}, {0, 5, 8, 11, 14, 17}};
    const int format = table.dateFormat >= 1 && table.dateFormat <= 3 ? table.dateFormat : 0;
    char out[128];
    if (format == 0) {
      std::snprintf(out, sizeof out, "%s", "00000000000000");
    } else {
      std::snprintf(out, sizeof out, table.dateTimeFormats[size_t(format)].c_str(), 0, 0, 0, 0, 0, 0);
    }
    std::string filled = out;
    auto put = [&](int at, int value, int digits) {
      for (int k = digits - 1; k >= 0; --k, value /= 10)
        if (size_t(at + k) < filled.size()) filled[size_t(at + k)] = char('0' + value % 10);
    };
    const Positions& p = kAt[format];
    put(p.year, local.tm_year + 1900, 4);
    put(p.month, local.tm_mon + 1, 2);
    put(p.day, local.tm_mday, 2);
    put(p.hour, local.tm_hour, 2);
    put(p.minute, local.tm_min, 2);
    put(p.second, std::min(local.tm_sec, 59), 2);
    text = filled.substr(0, size_t(e->maxLength));
  }
  SetEditLineText(*e, text);
  e->mode |= kEditStarted;
  e->modified = 1;
  ShowEditLine(*e);
}

bool CellEditorTakesKey(OpenTable& table, uint16_t key) {
  ViewState& view = View();
  if (!view.cellEditor) return false;
  const int field = FieldAtPosition(table, table.currentColumn);
  // Del never reaches a memo that is shown as "Full memo": it would blank the pointer.
  if (key == kKeyDel && IsMemoLikeField(table, field) && table.memoAsNumber == 0) return true;
  if (IsCellReadOnly(table, table.currentColumn) && !MovesInsideCell(key)) return false;
  if (KeyChar(key) == ' ' && field < table.fieldCount && IsDateType(FieldType(table, field))) {
    FillDate(table);
    return true;
  }
  return EditLineKey(*view.cellEditor, FilterCellKey(table, key)) != 0;
}

}  // namespace zelt
