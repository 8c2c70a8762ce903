// EditLine: drawing, the cursor and its shape, and every key: control keys with the text
// clipboard, typed characters (masked, numeric, insert and overwrite) and the movement keys.
#include "ui/edit_line.h"

#include <algorithm>

#include "console/screen.h"
#include "ui/text_clipboard.h"

namespace zelt {

namespace {

constexpr uint8_t kCtrlC = 0x03, kCtrlK = 0x0B, kCtrlQ = 0x11, kCtrlV = 0x16, kCtrlX = 0x18, kCtrlY = 0x19;
constexpr uint8_t kBackspace = 0x08;

int Length(const EditLine& e) { return static_cast<int>(e.text.size()); }

// The last index the cursor may reach by moving right.
int Limit(const EditLine& e) { return e.allowEnd ? e.maxLength : std::max(e.maxLength - 1, 0); }

// The scrolling rule: the cursor never leaves the visible columns.
void KeepVisible(EditLine& e) {
  if (e.cursor < e.scroll) e.scroll = e.cursor;
  if (e.cursor - e.scroll >= e.width) e.scroll = e.cursor - e.width + 1;
}

void MoveTo(EditLine& e, int cursor) {
  e.cursor = cursor;
  KeepVisible(e);
}

void Clear(EditLine& e) {
  e.text.clear();
  e.cursor = 0;
  e.scroll = 0;
}

// An editor that has not started yet loses its text to the first typed or pasted text.
void Start(EditLine& e) {
  if (e.mode & kEditStarted) return;
  Clear(e);
  e.mode |= kEditStarted;
}

// A point typed in numeric mode: to just after an existing point, or the text right-aligned
// in front of the decimals with a point after it. A text already too long for that keeps
// its length: the point is added only where it fits.
void NumericPoint(EditLine& e) {
  const size_t point = e.text.find('.');
  if (point != std::string::npos) {
    MoveTo(e, static_cast<int>(point) + 1);
    return;
  }
  const int integerWidth = e.maxLength - e.decimals - 1;
  if (Length(e) < integerWidth) e.text.insert(0, static_cast<size_t>(integerWidth - Length(e)), ' ');
  if (Length(e) < e.maxLength) e.text += '.';
  EditLineGoToEnd(e);
}

// Characters of 32 and above, and control characters typed after Ctrl+Q. Returns false when
// the character is refused (nothing changes and nothing is drawn).
bool TypeCharacter(EditLine& e, uint8_t ch) {
  if (e.allowed && e.allowed->find(static_cast<char>(ch)) == std::string::npos) return false;
  e.mode &= static_cast<uint8_t>(~kEditQuoteNext);
  e.modified = 1;
  Start(e);
  if (e.cursor >= e.maxLength) return true;
  if (e.decimals > 0 && (ch == '.' || ch == ',')) {
    NumericPoint(e);
    return true;
  }
  const size_t at = static_cast<size_t>(e.cursor);
  if ((e.mode & kEditOverwrite) && at < e.text.size()) {
    e.text[at] = static_cast<char>(ch);
  } else {
    e.text.insert(at, 1, static_cast<char>(ch));
    if (Length(e) > e.maxLength) e.text.resize(static_cast<size_t>(e.maxLength));
  }
  if (e.allowEnd || e.cursor != e.maxLength - 1) MoveTo(e, e.cursor + 1);
  return true;
}

// Control keys while no Ctrl+Q waits; false for the ones the owner handles.
bool ControlKey(EditLine& e, uint8_t ch) {
  switch (ch) {
    case kCtrlC:
      // A masked line (a password) never reaches the clipboard.
      if (!(e.mode & kEditMasked)) ClipboardPutScreenText(e.text);
      return true;
    case kBackspace:
      e.mode &= static_cast<uint8_t>(~kEditQuoteNext);
      if (e.cursor > 0) {
        e.text.erase(static_cast<size_t>(e.cursor) - 1, 1);
        MoveTo(e, e.cursor - 1);
        e.modified = 1;
      }
      return true;
    case kCtrlK:
      e.mode &= static_cast<uint8_t>(~kEditQuoteNext);
      e.text.resize(static_cast<size_t>(e.cursor));
      e.modified = 1;
      return true;
    case kCtrlQ:
      e.mode |= kEditQuoteNext;
      return true;
    case kCtrlV: {
      std::optional<std::string> clip = ClipboardLineForScreen();
      if (!clip) return true;
      const std::string& line = *clip;
      Start(e);
      e.text.insert(static_cast<size_t>(e.cursor), line);
      if (Length(e) > e.maxLength) e.text.resize(static_cast<size_t>(e.maxLength));
      e.modified = 1;
      return true;
    }
    case kCtrlX:
      if (!(e.mode & kEditMasked)) ClipboardPutScreenText(e.text);
      [[fallthrough]];
    case kCtrlY:
      e.mode &= static_cast<uint8_t>(~kEditQuoteNext);
      Clear(e);
      e.modified = 1;
      return true;
    default:
      return false;
  }
}

bool Blank(const EditLine& e, int i) { return e.text[static_cast<size_t>(i)] == ' '; }

// Keys without a character; false for the ones the owner handles.
bool ExtendedKey(EditLine& e, KeyCode key) {
  e.mode |= kEditStarted;
  switch (key) {
    case kKeyHome:
      e.cursor = 0;
      e.scroll = 0;
      return true;
    case kKeyLeft:
      if (e.cursor == 0) return false;
      MoveTo(e, e.cursor - 1);
      return true;
    case kKeyRight:
      if (e.cursor >= Length(e) || e.cursor >= Limit(e)) return false;
      MoveTo(e, e.cursor + 1);
      return true;
    case kKeyEnd:
      EditLineGoToEnd(e);
      return true;
    case kKeyIns:
      e.mode ^= kEditOverwrite;
      return true;
    case kKeyDel:
      if (e.cursor < Length(e)) {
        e.text.erase(static_cast<size_t>(e.cursor), 1);
        e.modified = 1;
      }
      return true;
    case kKeyCtrlLeft: {
      int c = e.cursor;
      while (c > 0 && Blank(e, c - 1)) --c;
      while (c > 0 && !Blank(e, c - 1)) --c;
      MoveTo(e, c);
      return true;
    }
    case kKeyCtrlRight: {
      const int limit = std::min(Length(e), Limit(e));
      int c = e.cursor;
      while (c < limit && Blank(e, c)) ++c;
      while (c < limit && !Blank(e, c)) ++c;
      MoveTo(e, c);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

EditLine CreateEditLine(int x, int y, int width, int maxLength, std::string_view initial, uint8_t color,
                        std::optional<std::string> allowed) {
  EditLine e;
  e.x = x;
  e.y = y;
  e.width = std::max(width, 1);
  e.maxLength = std::max(maxLength, 0);
  e.textColor = e.fillColor = color;
  e.allowed = std::move(allowed);
  SetEditLineText(e, initial);
  return e;
}

void SetEditLineText(EditLine& e, std::string_view text) {
  text = text.substr(0, text.find('\0'));
  e.text.assign(text.substr(0, static_cast<size_t>(std::max(e.maxLength, 0))));
  ClampEditLine(e);
}

void ClampEditLine(EditLine& e) {
  e.width = std::max(e.width, 1);
  e.maxLength = std::max(e.maxLength, 0);
  if (Length(e) > e.maxLength) e.text.resize(static_cast<size_t>(e.maxLength));
  e.cursor = std::clamp(e.cursor, 0, Length(e));
  // No further right than the cursor, nor than needed to show the text's end.
  e.scroll = std::clamp(e.scroll, 0, std::min(e.cursor, std::max(Length(e) - e.width + 1, 0)));
  KeepVisible(e);
}

void DrawEditLine(const EditLine& e) {
  PutRun(e.x, e.y, e.width, e.fillChar, e.fillColor);
  const int visible = std::clamp(Length(e) - e.scroll, 0, e.width);
  for (int i = 0; i < visible; ++i) {
    uint8_t ch = static_cast<uint8_t>(e.text[static_cast<size_t>(e.scroll + i)]);
    if (e.mode & kEditMasked) ch = '*';
    else if ((e.mode & kEditTabsAsBlanks) && ch == '\t') ch = ' ';
    PutCell(e.x + i, e.y, ch, e.textColor);
  }
}

void ShowEditLine(const EditLine& e) {
  DrawEditLine(e);
  SetCursorPos(e.x + e.cursor - e.scroll, e.y);
  SetCursorShape((e.mode & kEditQuoteNext) ? kCursorBlock
                 : (e.mode & kEditOverwrite) ? kCursorHalfBlock
                                             : kCursorUnderline);
}

int EditLineKey(EditLine& e, KeyCode key) {
  if (key == 0) return 0;
  if (key == kKeyCtrlBackspace) key = kKeyBackspace;
  const uint8_t ch = KeyChar(key);
  bool consumed;
  if (ch != 0 && ch < 32 && !(e.mode & kEditQuoteNext)) {
    consumed = ControlKey(e, ch);
  } else if (ch != 0) {
    if (!TypeCharacter(e, ch)) return 1;
    consumed = true;
  } else {
    consumed = ExtendedKey(e, key);
  }
  ShowEditLine(e);
  return consumed ? 1 : 0;
}

void EditLineGoToEnd(EditLine& e) {
  const int before = e.cursor, scrollBefore = e.scroll;
  const int end = std::min(Length(e), Limit(e));
  MoveTo(e, end);
  const int endScroll = e.scroll;
  if (e.cursor < Length(e) && !Blank(e, e.cursor)) return;
  int c = e.cursor;
  while (c > 0 && Blank(e, c - 1)) --c;
  MoveTo(e, c);
  if (e.cursor == before && e.scroll == scrollBefore) {
    e.cursor = end;
    e.scroll = endScroll;
  }
}

}  // namespace zelt
