// The memo editor over the text viewer: read the memo field afresh, show its text in the
// screen code page, and on saving write a new memo and the field that points to it.
#include "browse/memo_editor.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "browse/layout.h"
#include "console/screen.h"
#include "export/code_page.h"
#include "table/memo.h"
#include "table/records.h"
#include "table/table_file.h"
#include "ui/message_box.h"
#include "ui/text_viewer.h"

namespace zelt {

namespace {

constexpr int kMemoEditorContext = 50;
constexpr int kErrorHelp = 100;

std::vector<uint8_t> FieldBytes(const OpenTable& table, int field) {
  auto begin = table.recordBuffer.begin() + FieldOffset(table, field);
  return std::vector<uint8_t>(begin, begin + FieldWidth(table, field));
}

void PutFieldBytes(OpenTable& table, int field, const std::vector<uint8_t>& bytes) {
  std::copy(bytes.begin(), bytes.end(), table.recordBuffer.begin() + FieldOffset(table, field));
}

// Stores the joined text as the field's new memo (or blanks the field for an empty text)
// and writes the field. On failure the field's old bytes go back into the record buffer.
bool StoreMemo(OpenTable& table, int field, std::string text) {
  const std::vector<uint8_t> old = FieldBytes(table, field);
  bool stored;
  if (text.empty()) {
    BlankField(table, field);
    stored = true;
  } else {
    if (table.ansiText) text = TextToAnsi(table, std::move(text));
    stored = WriteMemo(table, field, text) != 0;
  }
  if (stored) stored = WriteField(table, table.currentRow, field) != 0;
  if (!stored) PutFieldBytes(table, field, old);
  return stored;
}

}  // namespace

MemoEditResult EditMemo(OpenTable& table, std::string_view title, bool readOnly) {
  const int field = table.firstMemoField;
  if (field < 0 || !IsMemoField(table, field)) return MemoEditResult::kNothing;
  if (!ReadField(table, table.currentRow, field)) return MemoEditResult::kNothing;
  bool cutShort = false;
  std::string text = ReadMemo(table, field, &cutShort).value_or(std::string());
  if (table.ansiText) text = TextToOem(table, std::move(text));

  const TextArea area{9, 3, Console().columns - 10, Console().rows - 4};
  std::unique_ptr<TextViewer> viewer = OpenTextViewer(std::move(text), area, title);
  viewer->readOnly = readOnly || cutShort || table.readOnlyFile;
  const int cursor = GetCursorPos();
  MemoEditResult result = MemoEditResult::kNothing;
  if (RunTextViewer(*viewer, kMemoEditorContext) != 1) {
    if (StoreMemo(table, field, std::move(viewer->joined))) {
      result = MemoEditResult::kStored;
    } else {
      MessageBox("Cannot write memo.", "Error", "OK", 1, kErrorHelp);
      result = MemoEditResult::kNotStored;
    }
  }
  SetCursorPos(cursor & 0xFF, cursor >> 8);
  CloseTextViewer(std::move(viewer));
  return result;
}

MemoEditResult MemoCommand(OpenTable& table, bool readOnly) {
  const int field = FieldAtPosition(table, table.currentColumn);
  if (IsMemoField(table, field)) table.firstMemoField = field;
  return EditMemo(table, "Memo editor", readOnly);
}

}  // namespace zelt
