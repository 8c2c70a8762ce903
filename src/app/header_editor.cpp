// The header editor window: the dump of the header bytes as read from the file, the byte
// editor in hexadecimal or character mode, the moves, and the save question. Only the bytes
// actually read are ever written back, after the backup copy when backups are kept, and the
// table is opened again afterwards so that no later header write of the old table in memory
// undoes the edit.
#include "app/header_editor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/app_state.h"
#include "app/slots.h"
#include "app/structure_editor.h"
#include "browse/commit_edit.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "table/file_io.h"
#include "table/lock.h"
#include "table/records.h"
#include "ui/edit_line.h"
#include "ui/message_box.h"

namespace zelt {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEFabcdef";

struct HeaderWindow {
  std::vector<uint8_t> bytes;  // as read from the file
  int current = 0;
  int firstRow = 0;  // dump row shown first
  int mode = 0;      // 0 hexadecimal, 1 character
  bool changed = false;
  bool moveOn = false;
  EditLine editor;
  int middle = 40, top = 3, bottom = 21;

  int Length() const { return int(bytes.size()); }
  int VisibleRows() const { return bottom - top - 2; }

  void Layout() {
    const int rows = Length() / 16 + 1;
    middle = Console().columns / 2;
    top = 3;
    bottom = Console().rows - 4;
    while (rows < bottom - top - 3) {
      const int oldTop = top++;
      if (rows < bottom - oldTop - 4) --bottom;
    }
  }

  void DrawWindow() {
    const ColorScheme& cs = Console().colors;
    DrawBox(middle - 36, top, middle + 35, bottom, cs.DialogText, Console().frames.Single, 1);
    PutCentred(top, "Header editor", cs.DialogFrame);
    PutText(middle - 35, top + 1, "     00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F  0123456789ABCDEF",
            cs.DialogDefault);
  }

  void DrawRows() {
    const ColorScheme& cs = Console().colors;
    for (int r = 0; r < VisibleRows(); ++r) {
      const int y = top + 2 + r;
      const int offset = (firstRow + r) * 16;
      FillSpaces(middle - 35, y, 70, cs.DialogText);
      if (offset >= Length() && offset > 0) continue;
      char text[8];
      std::snprintf(text, sizeof text, "%04X", unsigned(offset));
      PutText(middle - 35, y, text, cs.DialogDefault);
      for (int k = 0; k < 16 && offset + k < Length(); ++k) {
        const uint8_t b = bytes[size_t(offset + k)];
        std::snprintf(text, sizeof text, "%02X", b);
        PutText(middle - 30 + 3 * k, y, text, cs.DialogText);
        if (b == 0) PutCell(middle + 19 + k, y, '.', cs.DialogDisabled);
        else PutCell(middle + 19 + k, y, b, cs.DialogText);
      }
    }
  }

  void MakeEditor() {
    const int y = top + 2 + current / 16 - firstRow;
    const uint8_t b = bytes[size_t(current)];
    const uint8_t color = Console().colors.DialogEdit;
    if (mode == 0) {
      char text[4];
      std::snprintf(text, sizeof text, "%02X", b);
      editor = CreateEditLine(middle - 30 + 3 * (current % 16), y, 2, 2, text, color, kHexDigits);
    } else {
      editor = CreateEditLine(middle + 19 + current % 16, y, 1, 1, std::string(1, char(b)), color);
    }
  }

  void Commit() {
    uint8_t value;
    if (mode == 0) value = uint8_t(std::strtoul(editor.text.c_str(), nullptr, 16) & 0xFF);
    else value = editor.text.empty() ? 0 : uint8_t(editor.text[0]);
    if (value != bytes[size_t(current)]) {
      bytes[size_t(current)] = value;
      changed = true;
    }
  }

  void MoveTo(int target) {
    Commit();
    current = std::clamp(target, 0, Length() - 1);
    const int row = current / 16;
    if (row < firstRow) firstRow = row;
    if (row >= firstRow + VisibleRows()) firstRow = row - VisibleRows() + 1;
  }
};

// Writes the bytes read back over the start of the file. Empty when done, else the message.
const char* SaveHeader(OpenTable& table, const std::vector<uint8_t>& bytes) {
  if (ReadOnlyRun() || table.readOnlyFile) return "The database is open read-only: the header cannot be saved.";
  ChangeLock lock(table);
  if (!lock.held()) return "Cannot lock database.";
  if (!BackupBeforeChange(table)) return "The header was not saved.";
  bool readOnly = false;
  FileHandle file(OpenShared(table.tablePath, &readOnly));
  if (!file.valid() || readOnly) return "Cannot open the database for writing. The header was not saved.";
  if (WriteAt(file.get(), bytes.data(), bytes.size(), 0) != ssize_t(bytes.size()) || !SyncFile(file.get()))
    return "Cannot write the header (is the disk full?).";
  if (::close(file.release()) != 0) return "Cannot write the header (is the disk full?).";
  return "";
}

}  // namespace

void HeaderEditor(OpenTable& table) {
  HeaderWindow w;
  {
    bool readOnly = false;
    FileHandle file(OpenShared(table.tablePath, &readOnly, false));
    if (!file.valid()) return;
    w.bytes.resize(std::max<size_t>(1, table.header.headerLength));
    const ssize_t got = ReadAt(file.get(), w.bytes.data(), w.bytes.size(), 0);
    if (got <= 0) return;
    w.bytes.resize(size_t(got));  // only what was read is ever written back
  }
  w.Layout();
  ScreenCopy saved = SaveScreen();
  const int cursor = GetCursorPos();
  const uint16_t shape = Console().cursorShape;
  w.DrawWindow();
  bool saved_ = false;
  bool rebuild = true;
  for (;;) {
    if (rebuild) w.MakeEditor();
    rebuild = false;
    w.DrawRows();
    SetCursorShape(kCursorUnderline);
    ShowEditLine(w.editor);
    if (w.moveOn) {  // a full byte editor moves on by itself, as Right would
      w.moveOn = false;
      if (w.current < w.Length() - 1) {
        w.MoveTo(w.current + 1);
        rebuild = true;
      }
      continue;
    }
    const KeyCode key = WaitKey(kHeaderEditorHelp, StandardIdleRoutine());
    const int page = w.bottom - w.top - 3;
    const int last = w.Length() - 1;
    if (key == kKeyTab) {
      w.Commit();
      w.mode = 1 - w.mode;
      rebuild = true;
    } else if (key == kKeyUp || key == kKeyPgUp || key == kKeyCtrlHome || key == kKeyCtrlPgUp) {
      if (w.current == 0) continue;
      int rows = key == kKeyUp ? 1 : key == kKeyPgUp ? page : w.Length();
      int target = w.current;
      while (rows-- > 0 && target >= 16) target -= 16;
      w.MoveTo(target);
      rebuild = true;
    } else if (key == kKeyDown || key == kKeyPgDn || key == kKeyCtrlEnd || key == kKeyCtrlPgDn) {
      if (w.current + 16 > last) continue;
      int rows = key == kKeyDown ? 1 : key == kKeyPgDn ? page : w.Length();
      int target = w.current;
      while (rows-- > 0 && target + 16 <= last) target += 16;
      w.MoveTo(target);
      rebuild = true;
    } else if (key == kKeyLeft && w.editor.cursor == 0 && w.current > 0) {
      w.MoveTo(w.current - 1);
      rebuild = true;
    } else if (key == kKeyRight && (w.mode == 1 || w.editor.cursor == 1) && w.current < last) {
      w.MoveTo(w.current + 1);
      rebuild = true;
    } else if (key == kKeyEnter || key == kKeyEsc || key == kKeyF10) {
      w.Commit();
      if (!w.changed) break;
      const int answer = MessageBox("You've made changes since the last save.", "Attention",
                                    "Save\nDon't save\nCancel", 0, kHeaderEditorHelp);
      if (answer == 1) break;
      if (answer != 0) continue;
      const char* problem = SaveHeader(table, w.bytes);
      if (*problem == '\0') {
        saved_ = true;
        break;
      }
      MessageBox(problem, "Error", "OK", 1, 100);  // the changes stay in the editor
    } else {
      const int before = w.editor.cursor;
      EditLineKey(w.editor, key);
      const uint8_t c = KeyChar(key);
      const bool typed = w.mode == 0 ? (c != 0 && std::strchr(kHexDigits, c) != nullptr) : c >= 0x20;
      if (typed && w.editor.cursor == before && w.current < last) w.moveOn = true;
    }
  }
  RestoreScreen(std::move(saved));
  SetCursorPos(cursor % 256, cursor / 256);
  SetCursorShape(shape);
  if (saved_ && !ReopenTableInSlot(App().currentSlot)) {
    MessageBox("Cannot open file", "Error", "OK", 1, 100);
    if (App().lastSlot < 0) App().quitRequested = 1;
  }
}

}  // namespace zelt

namespace zelt {

void HeaderEditorCommand(OpenTable& table) {
  CommitEdit(table, true);
  HeaderEditor(table);
}

}  // namespace zelt
