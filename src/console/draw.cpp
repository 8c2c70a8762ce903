// The drawing primitives: cells, clipped text, fills, runs, shading, boxes, centred titles
// and buttons, all writing straight into the cell array.
#include <algorithm>

#include "console/screen.h"

namespace zelt {

namespace {

// Every write funnels through here; cells outside the screen are dropped.
inline void SetCell(int x, int y, uint16_t value) {
  if (x < 0 || y < 0 || x >= Console().columns || y >= Console().rows) return;
  ConsoleState& c = Console();
  size_t at = static_cast<size_t>(y) * Console().columns + x;
  if (at >= c.cells.size() || static_cast<size_t>(y) >= c.touchedRows.size()) return;  // not measured
  c.cells[at] = value;
  c.touchedRows[static_cast<size_t>(y)] = 1;
}

inline uint16_t Cell(uint8_t ch, uint8_t attr) { return static_cast<uint16_t>(attr << 8 | ch); }

// Cells a text primitive may write from column x: up to the right margin.
int TextRoom(int x) { return Console().columns - Console().rightMargin - x; }

}  // namespace

void PutCell(int x, int y, uint8_t ch, uint8_t attr) { SetCell(x, y, Cell(ch, attr)); }

void PutTextN(int x, int y, std::string_view text, uint8_t attr, int maxLength) {
  int n = std::min({static_cast<int>(std::min<size_t>(text.size(), 1 << 20)), TextRoom(x), maxLength});
  for (int i = 0; i < n && text[i] != '\0'; ++i) SetCell(x + i, y, Cell(static_cast<uint8_t>(text[i]), attr));
}

void PutText(int x, int y, std::string_view text, uint8_t attr) {
  PutTextN(x, y, text, attr, static_cast<int>(std::min<size_t>(text.size(), 1 << 20)));
}

void FillSpaces(int x, int y, int count, uint8_t attr) {
  int n = std::min(count, TextRoom(x));
  for (int i = 0; i < n; ++i) SetCell(x + i, y, Cell(' ', attr));
}

void PutRun(int x, int y, int count, uint8_t ch, uint8_t attr) {
  int n = std::min(count, Console().columns - x);  // cells past the row end would be dropped anyway
  for (int i = 0; i < n; ++i) SetCell(x + i, y, Cell(ch, attr));
}

void ShadeCell(int x, int y) {
  uint16_t cell = ScreenCell(x, y);
  if (x < 0 || y < 0 || x >= Console().columns || y >= Console().rows) return;
  uint8_t attr = static_cast<uint8_t>(((cell >> 8) & 0x8F) ^ 0x08);
  SetCell(x, y, Cell(static_cast<uint8_t>(cell), attr));
}

void DrawBox(int x1, int y1, int x2, int y2, uint8_t attr, const FrameSet& frame, int shadow) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Loops run over the visible part only: a box far larger than the screen costs no more
  // than one that fits.
  const int lastColumn = Console().columns - 1, lastRow = Console().rows - 1;
  for (int y = std::max(y1, 0); y <= std::min(y2, lastRow); ++y) {
    int third = y == y1 ? 0 : y == y2 ? 6 : 3;
    SetCell(x1, y, Cell(frame[third], attr));
    for (int x = std::max(x1 + 1, 0); x < x2 && x <= lastColumn; ++x)
      SetCell(x, y, Cell(frame[third + 1], attr));
    SetCell(x2, y, Cell(frame[third + 2], attr));
  }
  if (shadow != 1) return;
  for (int x = std::max(x1 + 2, 0); x <= x2 && x <= lastColumn; ++x) ShadeCell(x, y2 + 1);
  for (int y = std::max(y1 + 1, 0); y <= y2 + 1 && y <= lastRow; ++y) {
    ShadeCell(x2 + 1, y);
    ShadeCell(x2 + 2, y);
  }
}

void PutCentred(int y, std::string_view text, uint8_t attr) {
  text = text.substr(0, text.find('\0'));
  int length = static_cast<int>(std::min<size_t>(text.size(), 1 << 20));
  int x = (Console().columns - length) / 2;
  SetCell(x - 1, y, Cell(' ', attr));
  for (int i = std::max(0, -x); i < length && x + i < Console().columns; ++i)
    SetCell(x + i, y, Cell(static_cast<uint8_t>(text[i]), attr));
  SetCell(x + length, y, Cell(' ', attr));
}

void PutButton(int x, int y, std::string_view label, uint8_t attr) {
  // The label with (14 - length) / 2 blanks after it, right-aligned in 14 columns: an odd
  // remainder puts the extra blank in front. Labels beyond 14 characters are cut.
  label = label.substr(0, std::min<size_t>(label.find('\0'), 14));
  const int length = static_cast<int>(label.size());
  const int after = (14 - length) / 2;
  const int before = 14 - length - after;
  char text[17];
  int n = 0;
  text[n++] = 0x10;
  for (int i = 0; i < before; ++i) text[n++] = ' ';
  for (char ch : label) text[n++] = ch;
  for (int i = 0; i < after; ++i) text[n++] = ' ';
  text[n++] = 0x11;
  PutText(x, y, std::string_view(text, static_cast<size_t>(n)), attr);
}

}  // namespace zelt
