// Edit mode: the edit copy of the record under the cursor, the typed text stored into it
// field by field, and the one write of the record when the cursor leaves it.
#include "browse/commit_edit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "browse/cell_editor.h"
#include "browse/key_bar_labels.h"
#include "browse/layout.h"
#include "browse/load_record.h"
#include "browse/memo_editor.h"
#include "browse/movement.h"
#include "browse/redraw_flags.h"
#include "browse/view_state.h"
#include "console/screen.h"
#include "table/field_value.h"
#include "table/memo.h"
#include "table/records.h"
#include "table/table_file.h"
#include "ui/message_box.h"

namespace zelt {

namespace {

// Messages returned by StoreTypedText and its helpers; an empty string means success.
constexpr char kNoFit[] = "The value does not fit the field.";
constexpr char kNotANumber[] = "The text is not a number.";
constexpr char kNotADate[] = "The text is not a valid date.";
constexpr char kNotABlock[] = "A memo block number is written with digits only.";
constexpr char kReadOnlyCell[] = "This field cannot be edited.";

// Only spaces are trimmed; an empty or all-space text gives "".
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A decimal number: an optional sign, digits with at most one point ("," counts as the
// point), at least one digit. Nothing else (no exponent, no hexadecimal, no "inf").
bool ParseDecimal(std::string text, double& value) {
  text = Trimmed(text);
  // A comma becomes the point before strtod, so "1,5" stores 1.5.
  std::replace(text.begin(), text.end(), ',', '.');
  // At most one leading sign; "-" alone has no digit and is refused, and so is "1.2.3" at its
  // second point.
  size_t k = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  bool digit = false, point = false;
  for (; k < text.size(); ++k) {
    if (text[k] >= '0' && text[k] <= '9') digit = true;
    else if (text[k] == '.' && !point) point = true;
    else return false;
  }
  if (!digit) return false;
  // The text is fully checked, so strtod reads all of it; isfinite refuses digit strings too long
  // for a double.
  value = std::strtod(text.c_str(), nullptr);
  return std::isfinite(value);
}

uint8_t* FieldPlace(OpenTable& table, int field) { return table.recordBuffer.data() + FieldOffset(table, field); }

// Whether StoreFieldValue puts anything into the field for this text: tried over a fill no
// stored value can have, on a copy of the field's bytes.
bool WouldStore(OpenTable& table, int field, const std::string& text, double value) {
  // The field's own bytes are saved and put back, so recordBuffer ends up as it was; only whether
  // a byte left the 0x01 fill is kept.
  uint8_t* place = FieldPlace(table, field);
  const size_t width = size_t(FieldWidth(table, field));
  const std::vector<uint8_t> old(place, place + width);
  constexpr uint8_t kUntouched = 0x01;
  std::memset(place, kUntouched, width);
  StoreFieldValue(table, field, text.c_str(), value);
  const bool stored = std::any_of(place, place + width, [](uint8_t b) { return b != kUntouched; });
  std::copy(old.begin(), old.end(), place);
  return stored;
}

std::string StoreMemoNumber(OpenTable& table, int field, const std::string& text) {
  const std::string digits = Trimmed(text);
  if (digits.find_first_not_of("0123456789") != std::string::npos) return kNotABlock;
  // An empty text means block 0; more than 10 digits, or a value above 0xFFFFFFFF such as
  // 4294967296, does not fit.
  const unsigned long long n = digits.empty() ? 0 : std::strtoull(digits.c_str(), nullptr, 10);
  if (digits.size() > 10 || n > 0xFFFFFFFFull) return kNoFit;
  uint8_t* place = FieldPlace(table, field);
  const size_t width = size_t(FieldWidth(table, field));
  const std::vector<uint8_t> old(place, place + width);
  // The field is blanked before the number is stored, and its old bytes come back if the store
  // fails.
  BlankField(table, field);
  if (!StoreMemoBlockNumber(table, field, uint32_t(n))) {
    std::copy(old.begin(), old.end(), place);
    return kNoFit;
  }
  return "";
}

EditLine* Editor() { return View().cellEditor ? &*View().cellEditor : nullptr; }

}  // namespace

bool TableWritable(const OpenTable& table) { return !View().options.readOnly && !table.readOnlyFile; }

void ReportEditError(const std::string& text) {
  ViewState& view = View();
  // Only the first error is shown while editErrorShown is set; later ones are dropped until the
  // flag is cleared.
  if (view.editErrorShown) return;
  view.editErrorShown = 1;
  MessageBox(text, "Error", "OK", 1, 100);
}

// Every check runs before BlankField, so a refused text leaves the field's bytes untouched.
std::string StoreTypedText(OpenTable& table, int field, std::string text) {
  if (field < 0 || field >= table.fieldCount) return kReadOnlyCell;
  if (IsMemoLikeField(table, field)) return table.memoAsNumber ? StoreMemoNumber(table, field, text) : kReadOnlyCell;
  const char type = FieldType(table, field);
  double value = 0;
  switch (type) {
    case 'C': {
      const int alignment = View().options.alignment;
      // Alignment 1 removes leading spaces; when the text is all spaces, the min with its size
      // empties it.
      if (alignment == 1) {
        text.erase(0, std::min(text.size(), text.find_first_not_of(' ')));
      } else if (alignment == 2) {
        const size_t last = text.find_last_not_of(' ');
        text.resize(last == std::string::npos ? 0 : last + 1);
        const size_t length = size_t(DisplayWidth(table, field));
        if (text.size() < length) text.insert(0, length - text.size(), ' ');
      }
      break;
    }
    case 'N': case 'F': case 'I': case 'B': case 'Y':
      // A blank text skips parsing and is stored with value 0.
      if (!Trimmed(text).empty() && !ParseDecimal(text, value)) return kNotANumber;
      if (type == 'I' && (value > 2147483647.0 || value < -2147483648.0)) return kNoFit;
      // Magnitudes of 9.2e14 and above are refused, and the negated test also refuses NaN.
      if (type == 'Y' && !(std::fabs(value) < 9.2e14)) return kNoFit;
      // For N and F, a value StoreFieldValue writes nothing for (e.g. too wide for the field) is
      // refused here instead of leaving the field blank.
      if ((type == 'N' || type == 'F') && !WouldStore(table, field, text, value)) return kNoFit;
      break;
    case 'D': case 'T':
      // A blank date clears the field, as do a day or a month of 0 (StoreFieldValue).
      if (!Trimmed(text).empty() && !WouldStore(table, field, text, 0)) return kNotADate;
      break;
    // Any text goes to StoreFieldValue for a logical field.
    case 'L':
      break;
    default:
      return kReadOnlyCell;
  }
  BlankField(table, field);
  StoreFieldValue(table, field, text.c_str(), value);
  return "";
}

void LoadEditRecord(OpenTable& table) {
  ViewState& view = View();
  const size_t length = table.header.recordLength;
  // editCopy only grows, so a longer buffer from before is kept.
  if (table.editCopy.size() < length) table.editCopy.resize(length);
  if (ReadRecord(table, table.currentRow)) {
    // editStored holds the bytes as they are in the file; editCopy gets them after
    // TranslateCharacterFields, in screen form.
    view.editStored.assign(table.recordBuffer.begin(), table.recordBuffer.begin() + ptrdiff_t(length));
    TranslateCharacterFields(table, true);
  } else {
    BlankRecord(table);
    // An unreadable record leaves editStored empty, so CommitEdit passes no as-stored bytes to
    // StoreRecord.
    view.editStored.clear();
  }
  std::copy_n(table.recordBuffer.begin(), length, table.editCopy.begin());
}

int CommitEdit(OpenTable& table, bool leaving) {
  ViewState& view = View();
  if (!view.editMode) return 1;
  EditLine* e = Editor();
  // Typed text belongs to the cell it was typed in; an editor left over another record is
  // never stored.
  if (e && e->modified && view.editorTable == &table && view.editorRow == table.currentRow) {
    const int field = FieldAtPosition(table, view.editorColumn);
    if (field >= 0 && field < table.fieldCount) {
      const size_t at = size_t(FieldOffset(table, field)), width = size_t(FieldWidth(table, field));
      // The field's edit-copy bytes go into recordBuffer first, so StoreTypedText works on the
      // edited record and a refusal leaves the edit-copy bytes.
      std::memcpy(table.recordBuffer.data() + at, table.editCopy.data() + at, width);
      const std::string error = StoreTypedText(table, field, e->text);
      if (!error.empty()) {
        ReportEditError(error);
        return 0;
      }
      // Only on success do the stored bytes go back to the edit copy; on failure the editor stays
      // modified and 0 stops the move.
      std::memcpy(table.editCopy.data() + at, table.recordBuffer.data() + at, width);
    }
    e->modified = 0;
    // recordModified is set even when the editor's column maps to no field.
    view.recordModified = 1;
  }
  if (leaving && view.recordModified) {
    const size_t length = table.header.recordLength;
    std::copy_n(table.editCopy.begin(), length, table.recordBuffer.begin());
    // The as-stored bytes are passed only when they match the record length; otherwise StoreRecord
    // gets nullptr.
    const uint8_t* stored = view.editStored.size() == length ? view.editStored.data() : nullptr;
    if (!StoreRecord(table, table.currentRow, stored)) {
      ReportEditError(kCannotWriteRecord);
      return 0;
    }
    // It is cleared only after a successful write, so a failed write stays pending.
    view.recordModified = 0;
  }
  if (leaving) view.reloadRecord = 1;
  return 1;
}

void EnterEditMode(OpenTable& table) {
  ViewState& view = View();
  if (!TableWritable(table) || VisibleCount(table) == 0) return;
  view.keyBarLabels.text[kLabelEdit] = "EditOF";
  view.lastShiftState = -1;
  LoadEditRecord(table);
  view.reloadRecord = 0;
  view.recordModified = 0;
  // Destroying first makes CreateCellEditor start fresh instead of keeping changed text from an
  // earlier editor on the same cell.
  DestroyCellEditor();
  CreateCellEditor(table);
  view.editMode = 1;
  view.redrawFlags |= kRedrawEditorOnly;
}

int LeaveEditMode(OpenTable& table, bool save) {
  ViewState& view = View();
  if (!view.editMode) return 1;
  // Without saving the typed text goes nowhere: the next EnterEditMode reads the record again.
  if (save && !CommitEdit(table, true)) return 0;
  view.recordModified = 0;
  view.keyBarLabels.text[kLabelEdit] = "EditON";
  view.lastShiftState = -1;
  DestroyCellEditor();
  SetCursorShape(kCursorHidden);
  view.editMode = 0;
  view.redrawFlags |= kRedrawRows;
  return 1;
}

void ToggleEditMode(OpenTable& table) {
  if (View().editMode) {
    LeaveEditMode(table, true);
  } else {
    EnterEditMode(table);
  }
}

void EnterKey(OpenTable& table) {
  ViewState& view = View();
  const int field = FieldAtPosition(table, table.currentColumn);
  // A memo-like cell opens the memo editor in or out of edit mode, unless memos are shown as block
  // numbers.
  if (IsMemoLikeField(table, field) && table.memoAsNumber == 0) {
    EditMemoOfCell(table);
    return;
  }
  if (!view.editMode) {
    EnterEditMode(table);
    return;
  }
  if (!CommitEdit(table, false)) return;
  // Except on the last column with enterDown set, Enter only stores the cell and moves to the next
  // field or column.
  if (table.currentColumn != ColumnCount(table) - 1 || !view.options.enterDown) {
    table.formView ? NextField(table) : NextColumn(table);
    return;
  }
  // The text is already stored, so this second call only writes the record before the cursor goes
  // to column 0 of the next record.
  if (!CommitEdit(table, true)) return;
  const bool scrolled = table.leftColumn != 0;
  table.currentColumn = 0;
  table.leftColumn = 0;
  NextRecord(table);
  // A view that was scrolled sideways is redrawn whole, otherwise only its rows.
  view.redrawFlags |= scrolled ? kRedrawView : kRedrawRows;
}

void PatchEditField(OpenTable& table, int field) {
  ViewState& view = View();
  // The field is read from the file into recordBuffer; nothing changes when that read fails.
  if (!view.editMode || field < 0 || field >= table.fieldCount || !ReadField(table, table.currentRow, field)) return;
  const size_t at = size_t(FieldOffset(table, field)), width = size_t(FieldWidth(table, field));
  std::memcpy(table.editCopy.data() + at, table.recordBuffer.data() + at, width);
  // editStored gets the same bytes, so it still matches the file for that field; an empty
  // editStored is left alone.
  if (view.editStored.size() >= at + width) std::memcpy(view.editStored.data() + at, table.recordBuffer.data() + at, width);
}

void PatchEditMark(OpenTable& table) {
  ViewState& view = View();
  if (!view.editMode || table.editCopy.empty() || !ReadMark(table, table.currentRow)) return;
  // Byte 0 of a record is its deletion mark.
  table.editCopy[0] = table.deletionByte;
  if (!view.editStored.empty()) view.editStored[0] = table.deletionByte;
}

void EditMemoOfCell(OpenTable& table) {
  if (MemoCommand(table, View().options.readOnly != 0) != MemoEditResult::kStored) return;
  // Only a memo the editor stored updates the edit copy, and the field updated is
  // table.firstMemoField.
  PatchEditField(table, table.firstMemoField);
  View().redrawFlags |= kRedrawRows;
}

}  // namespace zelt
