// A plain cell array with the console's drawing rules.
#include "browse/console_stand_in.h"

#include <vector>

#include "app/app_state.h"

namespace zelt {

namespace {
std::vector<uint16_t> gCells;
int gRightMargin = 1;

void Ensure() {
  size_t size = size_t(App().columns) * size_t(App().rows);
  if (gCells.size() != size) gCells.assign(size, 0x0720);
}
}  // namespace

void ResetStandInScreen() {
  gCells.clear();
  gRightMargin = 1;
  Ensure();
}

void PutCell(int x, int y, uint8_t ch, uint8_t attr) {
  Ensure();
  if (x < 0 || y < 0 || x >= App().columns || y >= App().rows) return;
  gCells[size_t(y) * size_t(App().columns) + size_t(x)] = uint16_t(ch | (attr << 8));
}

void PutTextN(int x, int y, const char* text, uint8_t attr, int maxLength) {
  int limit = App().columns - gRightMargin;
  for (int i = 0; text[i] && i < maxLength && x + i < limit; ++i) PutCell(x + i, y, uint8_t(text[i]), attr);
}

void PutText(int x, int y, const char* text, uint8_t attr) { PutTextN(x, y, text, attr, 1 << 30); }

void FillSpaces(int x, int y, int count, uint8_t attr) {
  int limit = App().columns - gRightMargin;
  for (int i = 0; i < count && x + i < limit; ++i) PutCell(x + i, y, ' ', attr);
}

void PutRun(int x, int y, int count, uint8_t ch, uint8_t attr) {
  for (int i = 0; i < count; ++i) PutCell(x + i, y, ch, attr);
}

void DrawBox(int x1, int y1, int x2, int y2, uint8_t attr, const std::array<uint8_t, 9>& frame, int) {
  for (int y = y1; y <= y2; ++y) {
    int third = y == y1 ? 0 : y == y2 ? 6 : 3;
    for (int x = x1; x <= x2; ++x) {
      int k = x == x2 ? 2 : x == x1 ? 0 : 1;
      PutCell(x, y, frame[size_t(third + k)], attr);
    }
  }
}

void SetRightMargin(int margin) { gRightMargin = margin; }

uint8_t CellChar(int x, int y) {
  Ensure();
  return uint8_t(gCells[size_t(y) * size_t(App().columns) + size_t(x)]);
}

uint8_t CellAttr(int x, int y) {
  Ensure();
  return uint8_t(gCells[size_t(y) * size_t(App().columns) + size_t(x)] >> 8);
}

std::string RowText(int y) {
  std::string s;
  for (int x = 0; x < App().columns; ++x) s += char(CellChar(x, y));
  return s;
}

const StandInFrames& Frames() {
  static StandInFrames frames;
  return frames;
}

}  // namespace zelt
