// The block commands over the record engine and the text clipboard.
#include "browse/block_clipboard.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "browse/commit_edit.h"
#include "browse/layout.h"
#include "browse/redraw_flags.h"
#include "browse/view_state.h"
#include "export/code_page.h"
#include "table/field_value.h"
#include "table/records.h"
#include "table/table_file.h"
#include "table/view_reader.h"
#include "ui/text_clipboard.h"

namespace zelt {

namespace {

// Clipboard text is ANSI; an OEM table's text is converted on the way out and back in,
// through its own translation hooks when it has them.
void ToClipboardPage(const OpenTable& table, std::string& text) {
  if (!table.ansiText) TranslateToTable(table, reinterpret_cast<uint8_t*>(text.data()), text.size());
}
void FromClipboardPage(const OpenTable& table, std::string& text) {
  if (!table.ansiText) TranslateFromTable(table, reinterpret_cast<uint8_t*>(text.data()), text.size());
}

// A field the paste may store into: a real field that is not memo-like.
bool PastableField(const OpenTable& table, int field) {
  return field >= 0 && field < table.fieldCount && !IsMemoField(table, field);
}

// The lines of clipboard text: CR LF or LF ends a line; a last line without one ends the text.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The non-empty cells of a line: TABs in a row count as one.
std::vector<std::string> SplitCells(std::string_view line) {
  std::vector<std::string> cells;
  size_t at = 0;
  while (at <= line.size()) {
    size_t end = std::min(line.find('\t', at), line.size());
    if (end > at) cells.emplace_back(line.substr(at, end - at));
    at = end + 1;
  }
  return cells;
}

// A pasted cell is stored as a typed one: a value the field cannot hold (text in a number,
// a number too wide) leaves the field as it was, and false is returned.
bool StoreCell(OpenTable& table, int field, const std::string& text) {
  return StoreTypedText(table, field, text).empty();
}

}  // namespace

CellBlock CurrentBlock(const OpenTable& table) {
  const ViewState& view = View();
  CellBlock block{table.currentRow, table.currentRow, table.currentColumn, table.currentColumn};
  if (view.blockMode) {
    block.firstRow = std::min(view.blockAnchorRow, table.currentRow);
    block.lastRow = std::max(view.blockAnchorRow, table.currentRow);
    block.firstPosition = std::min(view.blockAnchorColumn, table.currentColumn);
    block.lastPosition = std::max(view.blockAnchorColumn, table.currentColumn);
  }
  return block;
}

std::string BlockText(OpenTable& table, const CellBlock& block, BlockResult* result, const BlockProgress& progress) {
  std::string text;
  BlockResult outcome;
  ViewRecordReader reader(table);
  for (int32_t row = block.firstRow; row <= block.lastRow; ++row) {
    if (!reader.Load(row)) {
      outcome = {0, row};
      break;
    }
    for (int p = block.firstPosition; p <= block.lastPosition; ++p) {
      const int field = FieldAtPosition(table, p);
      if (field >= 0) text += FieldText(table, field);
      if (p < block.lastPosition) text += '\t';
    }
    text += "\r\n";
    if (progress) progress(row - block.firstRow + 1);
  }
  ToClipboardPage(table, text);
  if (result) *result = outcome;
  return text;
}

int CopyBlock(OpenTable& table, const CellBlock& block, const BlockProgress& progress) {
  BlockResult result;
  std::string text = BlockText(table, block, &result, progress);
  if (!result.ok) return 0;
  ClipboardPut(text);
  return 1;
}

BlockResult DeleteBlock(OpenTable& table, const CellBlock& block) {
  BlockResult result;
  for (int32_t row = block.firstRow; row <= block.lastRow && result.ok; ++row) {
    if (!ReadRecord(table, row)) {
      result = {0, row};
      break;
    }
    for (int p = block.firstPosition; p <= block.lastPosition; ++p) {
      const int field = FieldAtPosition(table, p);
      if (field >= 0 && field < table.fieldCount) BlankField(table, field);
    }
    if (!WriteRecord(table, row)) result = {0, row};
  }
  View().redrawFlags |= kRedrawRows;
  return result;
}

BlockResult CutBlock(OpenTable& table, const CellBlock& block) {
  if (!CopyBlock(table, block)) return {0, -1};
  return DeleteBlock(table, block);
}

BlockResult PasteText(OpenTable& table, std::string_view clipboard, int32_t row, int position) {
  BlockResult result;
  std::string text(clipboard);
  FromClipboardPage(table, text);
  const int columns = ColumnCount(table);
  // Rows from here on are new records; the view's own row numbers of appended records depend
  // on its order, so they are never used to address them.
  const int32_t visible = VisibleCount(table);
  for (std::string_view line : SplitLines(text)) {
    std::vector<std::string> cells = SplitCells(line);
    const size_t fit = size_t(std::clamp(columns - position, 0, int(cells.size())));
    cells.resize(fit);
    if (!cells.empty()) {
      if (row >= visible) {
        BlankRecord(table);
        for (size_t k = 0; k < cells.size(); ++k) {
          const int field = FieldAtPosition(table, position + int(k));
          if (PastableField(table, field) && !StoreCell(table, field, cells[k])) ++result.refused;
        }
        if (!AppendRecord(table, false)) return {0, row, result.refused};
      } else {
        if (!ReadRecord(table, row)) return {0, row, result.refused};
        for (size_t k = 0; k < cells.size(); ++k) {
          const int field = FieldAtPosition(table, position + int(k));
          if (!PastableField(table, field)) continue;
          if (!StoreCell(table, field, cells[k])) {
            ++result.refused;
            continue;
          }
          if (!WriteField(table, row, field)) return {0, row, result.refused};
        }
      }
    }
    ++row;
  }
  View().redrawFlags |= kRedrawRows;
  return result;
}

BlockResult PasteBlock(OpenTable& table) {
  std::optional<std::string> text = ClipboardGet();
  if (!text) return {};
  return PasteText(table, *text, table.currentRow, table.currentColumn);
}

}  // namespace zelt
