// The screen's state: taking it over, giving it back, whole-screen copies, the cursor and
// the flush that hands the cells to the backend.
#include "console/screen.h"

#include <algorithm>

#include "console/keyboard.h"
#include "console/terminal_backend.h"

namespace zelt {

ConsoleState& Console() {
  static ConsoleState state;
  return state;
}

void InstallConsoleBackend(std::unique_ptr<ConsoleBackend> backend) {
  ConsoleState& c = Console();
  c.backend = std::move(backend);
  c.cells.assign(static_cast<size_t>(Console().columns) * Console().rows, 0x0720);
  c.touchedRows.assign(static_cast<size_t>(Console().rows), 1);
  c.rightMargin = 1;
}

ConsoleBackend& Backend() {
  if (!Console().backend) InstallConsoleBackend(MakeTerminalBackend());
  return *Console().backend;
}

bool ScreenAvailable() { return Backend().CanTakeOver(); }

void MeasureScreen() {
  StartScreen start = Backend().TakeOver();
  ConsoleState& c = Console();
  Console().startCursorPos = start.cursorPos;
  Console().startCursorShape = start.cursorShape;
  Console().rows = std::max(start.lastRow + 1, 25);
  Console().columns = std::max(start.columns, 1);
  Console().bytesPerRow = 2 * Console().columns;
  Console().screenBytes = Console().bytesPerRow * Console().rows;
  c.cells.assign(static_cast<size_t>(Console().columns) * Console().rows, 0x0720);
  std::copy_n(start.cells.begin(), std::min(start.cells.size(), c.cells.size()), c.cells.begin());
  c.touchedRows.assign(static_cast<size_t>(Console().rows), 1);
  c.cursorX = start.cursorPos & 0xFF;
  c.cursorY = start.cursorPos >> 8;
  c.cursorShape = start.cursorShape;
  Console().userScreen = c.cells;
  Console().mousePresent = DetectMouse();
}

bool RemeasureScreen() {
  int columns = 0, rows = 0;
  if (!Backend().TakeScreenChange(columns, rows)) return false;
  ConsoleState& c = Console();
  columns = std::max(columns, 1);
  rows = std::max(rows, 25);
  std::vector<uint16_t> cells(static_cast<size_t>(columns) * rows, 0x0720);
  const int keptColumns = std::min(columns, c.columns), keptRows = std::min(rows, c.rows);
  for (int y = 0; y < keptRows; ++y) {
    const size_t from = static_cast<size_t>(y) * c.columns;
    if (from + keptColumns > c.cells.size()) break;
    std::copy_n(c.cells.begin() + from, keptColumns, cells.begin() + static_cast<size_t>(y) * columns);
  }
  c.cells.swap(cells);
  c.columns = columns;
  c.rows = rows;
  c.bytesPerRow = 2 * columns;
  c.screenBytes = c.bytesPerRow * rows;
  c.touchedRows.assign(static_cast<size_t>(rows), 1);
  c.cursorX = std::min(c.cursorX, columns - 1);
  c.cursorY = std::min(c.cursorY, rows - 1);
  return true;
}

void RestoreStartScreen() {
  ConsoleState& c = Console();
  if (!Console().userScreen.empty()) c.cells = Console().userScreen;
  Console().userScreen.clear();
  Console().userScreen.shrink_to_fit();
  c.cursorX = Console().startCursorPos & 0xFF;
  c.cursorY = Console().startCursorPos >> 8;
  c.cursorShape = Console().startCursorShape;
  ScreenFrame frame{c.cells.data(), Console().columns, Console().rows, c.cursorX, c.cursorY, c.cursorShape};
  Backend().GiveBack(frame);
}

void ShowUserScreen() {
  ScreenCopy saved = SaveScreen();
  ConsoleState& c = Console();
  const auto& user = Console().userScreen;
  std::copy_n(user.begin(), std::min(user.size(), c.cells.size()), c.cells.begin());
  std::fill(c.touchedRows.begin(), c.touchedRows.end(), 1);
  Backend().ShowUserScreen(user);
  ReadKey();
  Backend().HideUserScreen();
  RestoreScreen(std::move(saved));
}

ScreenCopy SaveScreen() { return Console().cells; }

void RestoreScreen(ScreenCopy copy) {
  ConsoleState& c = Console();
  std::copy_n(copy.begin(), std::min(copy.size(), c.cells.size()), c.cells.begin());
  std::fill(c.touchedRows.begin(), c.touchedRows.end(), 1);
}

void SetCursorPos(int column, int row) {
  Console().cursorX = column;
  Console().cursorY = row;
}

int GetCursorPos() { return Console().cursorY * 256 + Console().cursorX; }

void SetCursorShape(uint16_t shape) { Console().cursorShape = shape; }

void Flush() {
  ConsoleState& c = Console();
  // The geometry always matches the cells after MeasureScreen; before it, show blanks.
  const size_t cellCount = static_cast<size_t>(Console().columns) * Console().rows;
  if (c.cells.size() != cellCount) c.cells.resize(cellCount, 0x0720);
  if (c.touchedRows.size() != static_cast<size_t>(Console().rows)) c.touchedRows.assign(Console().rows, 1);
  ScreenFrame frame{c.cells.data(), Console().columns, Console().rows, c.cursorX, c.cursorY, c.cursorShape};
  Backend().Present(frame, c.touchedRows);
  std::fill(c.touchedRows.begin(), c.touchedRows.end(), 0);
}

uint16_t ScreenCell(int x, int y) {
  if (x < 0 || y < 0 || x >= Console().columns || y >= Console().rows) return 0;
  size_t at = static_cast<size_t>(y) * Console().columns + x;
  return at < Console().cells.size() ? Console().cells[at] : 0;
}

}  // namespace zelt
