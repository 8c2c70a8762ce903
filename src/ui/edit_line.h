// EditLine: the one-line text editor drawn in a fixed screen area. It is fed one key at a
// time by its owner (a dialog, the cell editor, a prompt), which handles what it leaves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/key_codes.h"

namespace zelt {

// Bits of EditLine::mode.
inline constexpr uint8_t kEditStarted = 0x01;      // set by the first key; until then a typed
                                                   // character replaces the whole text
inline constexpr uint8_t kEditQuoteNext = 0x02;    // Ctrl+Q: the next control key is typed
inline constexpr uint8_t kEditOverwrite = 0x04;
inline constexpr uint8_t kEditTabsAsBlanks = 0x08;
inline constexpr uint8_t kEditMasked = 0x80;       // one "*" per character


// Invariant kept by every operation: 0 <= scroll <= cursor <= text.size() <= maxLength and
// cursor - scroll < width.
struct EditLine {
  int x = 0, y = 0;      // screen cell where the visible part begins
  int width = 1;         // visible columns, at least 1
  int maxLength = 0;     // characters the text may hold
  std::string text;
  uint8_t textColor = 0x07, fillColor = 0x07;
  uint8_t fillChar = ' ';
  int modified = 0;      // set by every change of the text
  int decimals = 0;      // numeric input with this many decimal places; 0 for plain text
  int allowEnd = 0;      // the cursor may stand at index maxLength
  int cursor = 0;
  int scroll = 0;        // index of the first visible character
  uint8_t mode = 0;
  std::optional<std::string> allowed;  // when present, only these characters can be typed
};

// A fresh editor: both colours `color`, a blank fill, flags, cursor and scroll 0, the text a
// copy of `initial` cut to the maximum length (and at a NUL). Width and maximum length are
// raised to at least 1 and 0.
EditLine CreateEditLine(int x, int y, int width, int maxLength, std::string_view initial, uint8_t color,
                        std::optional<std::string> allowed = std::nullopt);

// Fills the visible width and writes the visible part of the text.
void DrawEditLine(const EditLine& e);
// Draws, then puts the hardware cursor on the cursor's cell with the shape of the mode:
// a block while Ctrl+Q waits, half a block in overwrite mode, an underline otherwise.
void ShowEditLine(const EditLine& e);
// 1 when the key was consumed, 0 when the owner must handle it.
int EditLineKey(EditLine& e, KeyCode key);
// The End key: after the last non-blank character, or at the very end when already there.
void EditLineGoToEnd(EditLine& e);

// Replaces the text (cut to the maximum length) and brings cursor and scroll back inside it.
void SetEditLineText(EditLine& e, std::string_view text);
// Brings text, cursor and scroll back to the invariant after an owner changed them directly.
void ClampEditLine(EditLine& e);

}  // namespace zelt
