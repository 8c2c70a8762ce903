// Block commands: the edit in progress is committed first, long copies show the progress
// window, and a read or write that fails is told with the record it stopped at.
#include "app/block_commands.h"

#include <cstdio>
#include <string>

#include "app/app_state.h"
#include "browse/block_clipboard.h"
#include "browse/commit_edit.h"
#include "browse/redraw_flags.h"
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
  ClipboardPut(text);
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
}

bool TableIsReadOnly(const OpenTable& table) { return ReadOnlyRun() || table.readOnlyFile || table.utf8Text; }

void CopyBlockCommand(OpenTable& table) {
  if (!CommitEdit(table, false)) return;
  Copy(table, CurrentBlock(table));
}

void CutBlockCommand(OpenTable& table) {
  if (TableIsReadOnly(table) || VisibleCount(table) == 0 || !CommitEdit(table, false)) return;
  const CellBlock block = CurrentBlock(table);
  if (Copy(table, block)) TellWriteResult(DeleteBlock(table, block));
}

void DeleteBlockCommand(OpenTable& table) {
  if (TableIsReadOnly(table) || VisibleCount(table) == 0 || !CommitEdit(table, false)) return;
  TellWriteResult(DeleteBlock(table, CurrentBlock(table)));
}

void PasteBlockCommand(OpenTable& table) {
  if (TableIsReadOnly(table) || !CommitEdit(table, true)) return;
  TellWriteResult(PasteBlock(table));
}

void PasteTerminalText(OpenTable& table, std::string_view utf8) {
  if (TableIsReadOnly(table) || utf8.empty()) return;
  ClipboardPut(TextFromUtf8(PairOf(table).ansiPage, utf8));
  PasteBlockCommand(table);
}

}  // namespace zelt
