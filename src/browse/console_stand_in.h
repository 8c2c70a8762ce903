// Stand-in for the console's cell array and drawing primitives, so the browse view can be
// drawn and tested before the console is linked in. Same calls, same clipping rules.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zelt {

void ResetStandInScreen();
void PutCell(int x, int y, uint8_t ch, uint8_t attr);
void PutText(int x, int y, const char* text, uint8_t attr);
void PutTextN(int x, int y, const char* text, uint8_t attr, int maxLength);
void FillSpaces(int x, int y, int count, uint8_t attr);
void PutRun(int x, int y, int count, uint8_t ch, uint8_t attr);
void DrawBox(int x1, int y1, int x2, int y2, uint8_t attr, const std::array<uint8_t, 9>& frame, int shadow);
void SetRightMargin(int margin);
uint8_t CellChar(int x, int y);
uint8_t CellAttr(int x, int y);
std::string RowText(int y);

struct StandInFrames {
  std::array<uint8_t, 9> Single = {0xDA, 0xC4, 0xBF, 0xB3, 0x20, 0xB3, 0xC0, 0xC4, 0xD9};
  std::array<uint8_t, 9> Double = {0xC9, 0xCD, 0xBB, 0xBA, 0x20, 0xBA, 0xC8, 0xCD, 0xBC};
  std::array<uint8_t, 9> HexWindow = {0xCC, 0xCD, 0xB9, 0xBA, 0x20, 0xBA, 0xC8, 0xCD, 0xBC};
  uint8_t VerlineSingle = 0xB3;
  uint8_t HorlineSingle = 0xC4;
  uint8_t VerlineDouble = 0xBA;
  uint8_t HorlineDouble = 0xCD;
  uint8_t VerScrollBar = 0xB0;
  uint8_t HorScrollBar = 0xB0;
  uint8_t ScrollBarChar = 0xB2;
};
const StandInFrames& Frames();

}  // namespace zelt
