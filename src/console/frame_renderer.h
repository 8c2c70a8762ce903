// Turns the cell array into terminal bytes: compares each frame with the last one sent and
// emits only cursor moves, SGR colour changes and the glyphs of the cells that changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/code_page.h"

namespace zelt {

// What one flush shows: the cells (character low byte, attribute high byte) row by row,
// and the text cursor.
struct ScreenFrame {
  const uint16_t* cells = nullptr;
  int columns = 0;
  int rows = 0;
  int cursorX = 0;
  int cursorY = 0;
  uint16_t cursorShape = 0x2000;
};

// The SGR parameters of a PC attribute ("97;44" for 0x1F): foreground 0-7 -> 30-37, 8-15 ->
// 90-97, background bits 4-6 -> 40-47, in PC colour order; the blink bit is ignored.
std::string SgrForAttribute(uint8_t attribute);

// DECSCUSR style for a BIOS cursor shape: 0 hidden, 3 thin (underline), 1 block.
int CursorStyle(uint16_t shape);

class FrameRenderer {
 public:
  // Forget what the terminal shows: the next frame clears and repaints everything.
  void Invalidate() {
    valid_ = false;
    cursorStyle_ = cursorVisible_ = -1;
  }
  // The terminal's real size; cells outside it are not sent. 0 means as large as the frame.
  void SetTerminalSize(int columns, int rows);
  // Appends to `out` the bytes that make the terminal show `frame`.
  void Render(const ScreenFrame& frame, std::string& out);

 private:
  void MoveTo(int x, int y, std::string& out);
  void SetAttribute(uint8_t attribute, std::string& out);
  // True when the terminal already shows this attribute's colours.
  bool SameLook(uint8_t attribute) const {
    return attribute_ >= 0 && ((attribute_ ^ attribute) & 0x7F) == 0;
  }
  void PutGlyph(uint8_t ch, std::string& out);

  const ScreenCodePage* glyphs_ = nullptr;
  int page_ = -1;  // the code page the terminal's glyphs were sent in
  std::vector<uint16_t> shown_;
  int shownColumns_ = 0, shownRows_ = 0;
  bool valid_ = false;
  int termColumns_ = 0, termRows_ = 0;
  int visibleColumns_ = 0, visibleRows_ = 0;
  // Where the terminal's cursor stands now; -1 when unknown (after the last column, where
  // terminals differ on the pending wrap).
  int atX_ = -1, atY_ = -1;
  int attribute_ = -1;
  int cursorStyle_ = -1;  // DECSCUSR style shown, -1 unknown
  int cursorVisible_ = -1;
};

}  // namespace zelt
