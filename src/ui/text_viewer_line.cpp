// The line editor of the text viewer: what each key does to the line under the cursor.
#include "ui/text_viewer_line.h"

#include <algorithm>

#include "console/screen.h"

namespace zelt {

namespace {

constexpr uint8_t kCtrlK = 0x0B;
constexpr uint8_t kCtrlQ = 0x11;
constexpr uint8_t kScanBackspace = 0x0E;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void TextViewerLine::Load(std::string line, int visibleWidth) {
  text = std::move(line);
  width = std::max(visibleWidth, 1);
  maxLength = std::max<size_t>(65535, 2 * text.size());
  cursor = std::min(cursor, text.size());
  changed = false;
  quoteNext = false;
  KeepCursorVisible();
}

void TextViewerLine::KeepCursorVisible() {
  if (cursor < scroll) scroll = cursor;
  if (cursor >= scroll + size_t(width)) scroll = cursor - size_t(width) + 1;
}

int TextViewerLine::HandleKey(KeyCode key) {
  const uint8_t ch = KeyChar(key);
  const uint8_t scan = KeyScan(key);
  if (ch != 0 || quoteNext) {
    if (!quoteNext && ch < 32) {
      if (scan == kScanBackspace && (ch == 0x08 || ch == 0x7F)) {
        if (readOnly) return 1;
        if (cursor > 0) {
          text.erase(--cursor, 1);
          changed = true;
        }
      } else if (ch == kCtrlK) {
        if (readOnly) return 1;
        if (cursor < text.size()) {
          text.erase(cursor);
          changed = true;
        }
      } else if (ch == kCtrlQ) {
        if (readOnly) return 1;
        quoteNext = true;
      } else {
        return 0;
      }
      KeepCursorVisible();
      return 1;
    }
    quoteNext = false;
    if (readOnly) return 1;
    if (cursor >= maxLength) return 1;
    if (overwrite && cursor < text.size()) {
      text[cursor] = char(ch);
    } else {
      text.insert(cursor, 1, char(ch));
      if (text.size() > maxLength) text.resize(maxLength);
    }
    changed = true;
    ++cursor;
    KeepCursorVisible();
    return 1;
  }
  switch (key) {
    case kKeyHome:
      cursor = 0;
      break;
    case kKeyLeft:
      if (cursor == 0) return 0;
      --cursor;
      break;
    case kKeyRight:
      if (cursor >= text.size()) return 0;
      ++cursor;
      break;
    case kKeyEnd: {
      // First to just after the last non-blank character, then to the very end.
      size_t lastWord = text.size();
      while (lastWord > 0 && IsBlank(text[lastWord - 1])) --lastWord;
      cursor = cursor == lastWord ? text.size() : lastWord;
      break;
    }
    case kKeyIns:
      overwrite = !overwrite;
      break;
    case kKeyDel:
      if (readOnly) return 1;
      if (cursor < text.size()) {
        text.erase(cursor, 1);
        changed = true;
      }
      break;
    case kKeyCtrlLeft:
      while (cursor > 0 && IsBlank(text[cursor - 1])) --cursor;
      while (cursor > 0 && !IsBlank(text[cursor - 1])) --cursor;
      break;
    case kKeyCtrlRight:
      while (cursor < text.size() && IsBlank(text[cursor])) ++cursor;
      while (cursor < text.size() && !IsBlank(text[cursor])) ++cursor;
      break;
    default:
      return 0;
  }
  KeepCursorVisible();
  return 1;
}

void TextViewerLine::Show(int x, int y, uint8_t attr) const {
  for (int i = 0; i < width; ++i) {
    size_t at = scroll + size_t(i);
    char c = at < text.size() ? text[at] : ' ';
    PutCell(x + i, y, c == '\t' ? ' ' : uint8_t(c), attr);
  }
  SetCursorPos(x + int(cursor - scroll), y);
  SetCursorShape(quoteNext ? kCursorBlock : overwrite ? kCursorHalfBlock : kCursorUnderline);
}

}  // namespace zelt
