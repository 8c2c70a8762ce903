// Block commands: the edit in progress is committed first, long copies show the progress
// window, and a read or write that fails is told with the record it stopped at.
#include "app/block_commands.h"

#include <cstdio>
#include <string>

#include "app/app_state.h"
#include "browse/block_clipboard.h"
#include "browse/commit_edit.h"
#include "browse/redraw_flags.h"
#include "console/keyboard.h"
#include "console/screen_text.h"
#include "export/code_page.h"
#include "table/records.h"
#include "ui/message_box.h"
#include "ui/progress.h"
#include "ui/text_clipboard.h"

namespace zelt {

namespace {

constexpr int kErrorHelp = 100;
// Blocks of more rows than this show the progress window while they are copied.
constexpr int32_t kProgressRows = 2000;

void TellFailure(const char* what, int32_t row) {
  char text[80];
  std::snprintf(text, sizeof text, "Cannot %s record %ld.", what, static_cast<long>(row) + 1);
  MessageBox(text, "Error", "OK", 1, kErrorHelp);
}

bool Copy(OpenTable& table, const CellBlock& block) {
  BlockResult result;
  std::string text;
  if (block.RowCount() > kProgressRows) {
    ProgressStart(block.RowCount());
    text = BlockText(table, block, &result, [](int32_t) { ProgressTick(); });
    ProgressEnd();
  } else {
    text = BlockText(table, block, &result);
  }
  if (!result.ok) {
    TellFailure("read", result.failedRow);
    return false;
  }
  ClipboardPutShared(text);
  return true;
}

void TellWriteResult(const BlockResult& result) {
  if (!result.ok) TellFailure("write", result.failedRow);
  App().redrawFlags |= kRedrawRows;
}

}  // namespace

void InstallClipboardPages() {
  auto ansiPage = [] {
    const OpenTable* table = CurrentTable();
    return table ? PairOf(*table).ansiPage : BuiltInPair().ansiPage;
  };
  ClipboardPageHooks().fromScreen = [ansiPage](std::string_view screen) {
    return TextFromUtf8(ansiPage(), ScreenToUtf8(screen));
  };
  ClipboardPageHooks().toScreen = [ansiPage](std::string_view text) {
    return Utf8ToScreen(TextInUtf8(ansiPage(), text));
  };
  ClipboardPageHooks().share = [ansiPage](std::string_view text) {
    if (App().options.terminalClipboard) SetTerminalClipboard(TextInUtf8(ansiPage(), text));
  };
}

bool TableIsReadOnly(const OpenTable& table) { return ReadOnlyRun() || table.readOnlyFile || table.utf8Text; }

// A block command works on the file: a pending edit is written first (the copy sees what
// the screen shows), and the record being edited is read again afterwards, so that the
// next write of the edit does not put back what the command changed.
void ReloadEditedRecord(OpenTable& table) {
  if (App().editMode && VisibleCount(table) > 0) LoadEditRecord(table);
}

void CopyBlockCommand(OpenTable& table) {
  if (!CommitEdit(table, true)) return;
  Copy(table, CurrentBlock(table));
}

void CutBlockCommand(OpenTable& table) {
  if (TableIsReadOnly(table) || VisibleCount(table) == 0 || !CommitEdit(table, true)) return;
  const CellBlock block = CurrentBlock(table);
  if (Copy(table, block)) TellWriteResult(DeleteBlock(table, block));
  ReloadEditedRecord(table);
}

void DeleteBlockCommand(OpenTable& table) {
  if (TableIsReadOnly(table) || VisibleCount(table) == 0 || !CommitEdit(table, true)) return;
  TellWriteResult(DeleteBlock(table, CurrentBlock(table)));
  ReloadEditedRecord(table);
}

void PasteBlockCommand(OpenTable& table) {
  if (TableIsReadOnly(table) || !CommitEdit(table, true)) return;
  TellWriteResult(PasteBlock(table));
  ReloadEditedRecord(table);
}

void PasteTerminalText(OpenTable& table, std::string_view utf8) {
  if (TableIsReadOnly(table) || utf8.empty()) return;
  // Terminals send a pasted line end as CR (some as LF or CR LF): each becomes CR LF.
  std::string text;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r' || utf8[i] == '\n') {
      if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
      text += "\r\n";
    } else {
      text += utf8[i];
    }
  }
  ClipboardPut(TextFromUtf8(PairOf(table).ansiPage, text));
  PasteBlockCommand(table);
}

void TerminalPasteCommand(OpenTable& table) { PasteTerminalText(table, TakePastedText()); }

}  // namespace zelt
