// The screen of character cells and every drawing primitive the program uses: cells, clipped
// text, fills, boxes with shadows, centred titles, buttons, whole-screen save and restore,
// and the text cursor. Nothing draws to the terminal directly; Flush makes the cells visible.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "console/color_scheme.h"
#include "console/console_backend.h"
#include "console/frame_chars.h"

namespace zelt {

// The cell array and the cursor. A cell holds the character byte (screen code page) in its
// low byte and the PC attribute in its high byte; cell (x, y) is cells[y * columns + x].
struct ConsoleState {
  // Geometry, set by MeasureScreen; userScreen lives until RestoreStartScreen.
  int columns = 80;
  int rows = 25;
  int bytesPerRow = 160;
  int screenBytes = 4000;
  uint16_t startCursorPos = 0;
  uint16_t startCursorShape = 0x0607;
  std::vector<uint16_t> userScreen;
  int mousePresent = 0;
  // Colours and frame sets: built-in values, replaced by the configuration's.
  ColorScheme colors;
  FrameChars frames;

  std::vector<uint16_t> cells;
  std::vector<uint8_t> touchedRows;  // rows written since the last flush
  // The text primitives never write into the last rightMargin columns, so ordinary text
  // cannot overwrite the right edge of the main frame. Code drawing that edge sets it to 0
  // and back to 1.
  int rightMargin = 1;
  int cursorX = 0;
  int cursorY = 0;
  uint16_t cursorShape = 0x0607;
  std::unique_ptr<ConsoleBackend> backend;
};

ConsoleState& Console();
// Replaces the backend (tests install a virtual one before MeasureScreen).
void InstallConsoleBackend(std::unique_ptr<ConsoleBackend> backend);
// The installed backend; the terminal backend when none was installed.
ConsoleBackend& Backend();

inline constexpr uint16_t kCursorHidden = 0x2000;
inline constexpr uint16_t kCursorUnderline = 0x0607;
inline constexpr uint16_t kCursorHalfBlock = 0x0307;
inline constexpr uint16_t kCursorBlock = 0x0007;

// Whether the screen can be taken over at all (a terminal on standard input and output).
bool ScreenAvailable();
// Takes over the screen: geometry into AppState (rows at least 25), start cursor position
// and shape, the copy `userScreen`, mouse detection.
void MeasureScreen();
// Takes in a change of the terminal the backend reports (a resize, a return from a stop):
// the geometry is measured again (rows at least 25), the cells keep what fits of the screen
// at its place, and every row is sent again at the next flush. False when nothing changed.
bool RemeasureScreen();
// Puts the start screen, cursor and shape back and frees `userScreen`.
void RestoreStartScreen();
// Shows the screen from before the start until one key is pressed (the key is consumed).
void ShowUserScreen();

using ScreenCopy = std::vector<uint16_t>;
ScreenCopy SaveScreen();
void RestoreScreen(ScreenCopy copy);

// Writes outside the screen are dropped: the primitives never touch memory beyond the cells.
void PutCell(int x, int y, uint8_t ch, uint8_t attr);
void PutText(int x, int y, std::string_view text, uint8_t attr);
void PutTextN(int x, int y, std::string_view text, uint8_t attr, int maxLength);
void FillSpaces(int x, int y, int count, uint8_t attr);
void PutRun(int x, int y, int count, uint8_t ch, uint8_t attr);
void ShadeCell(int x, int y);
void DrawBox(int x1, int y1, int x2, int y2, uint8_t attr, const FrameSet& frame, int shadow);
void PutCentred(int y, std::string_view text, uint8_t attr);
void PutButton(int x, int y, std::string_view label, uint8_t attr);

void SetCursorPos(int column, int row);
int GetCursorPos();  // row * 256 + column
void SetCursorShape(uint16_t shape);

// Sends what changed since the last flush to the backend.
void Flush();

uint16_t ScreenCell(int x, int y);  // 0 outside the screen

}  // namespace zelt
