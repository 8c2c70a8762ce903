// The editor of the one line under the text viewer's cursor: insert and overwrite typing,
// deleting, the cursor keys inside the line, a quoted next character, and the horizontal
// scroll that all lines of the viewer share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/key_codes.h"

namespace zelt {

struct TextViewerLine {
  std::string text;
  size_t cursor = 0;
  size_t scroll = 0;
  size_t maxLength = 65535;
  int width = 1;
  bool overwrite = false;
  bool quoteNext = false;
  bool changed = false;
  bool readOnly = false;  // keys that would change the text are taken and do nothing

  // Puts `line` into the editor, keeping the cursor's column (at most the line's length)
  // and moving the scroll just enough to show it. The text may grow to at least 65,535
  // characters, and to twice its length for longer lines.
  void Load(std::string line, int visibleWidth);
  // 1 when the key was taken, 0 when the owner must handle it.
  int HandleKey(KeyCode key);
  // Draws the visible part at (x, y) (tabs as blanks) and places the cursor.
  void Show(int x, int y, uint8_t attr) const;
  void KeepCursorVisible();
};

}  // namespace zelt
