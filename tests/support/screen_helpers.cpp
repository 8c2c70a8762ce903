// Screen-test helpers over the virtual console.
#include "support/screen_helpers.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/app_state.h"
#include "console/keyboard.h"
#include "console/screen.h"

namespace zelt::test {

namespace {

void ClearSeams() {
  KeyServices() = WaitKeyServices{};
  StandardIdleRoutine() = nullptr;
}

}  // namespace

VirtualConsole::VirtualConsole(int columns, int lastRow, uint16_t fill) {
  ClearSeams();
  Console().colors = ColorScheme{};
  Console().frames = FrameChars{};
  auto backend = std::make_unique<VirtualBackend>(columns, lastRow);
  backend->start.cells.assign(static_cast<size_t>(columns) * (lastRow + 1), fill);
  backend->onScriptEnd = [] {
    ADD_FAILURE() << "the program wanted a key after the script ran out";
    throw ScriptExhausted{};
  };
  backend_ = backend.get();
  InstallConsoleBackend(std::move(backend));
  MeasureScreen();
}

VirtualConsole::~VirtualConsole() { ClearSeams(); }

std::string RowText(int y, int x, int length) {
  int end = length < 0 ? Console().columns : std::min(Console().columns, x + length);
  std::string s;
  for (int i = x; i < end; ++i) s += static_cast<char>(CharAt(i, y));
  return s;
}

ScreenPos FindText(std::string_view text) {
  for (int y = 0; y < Console().rows; ++y) {
    size_t at = RowText(y).find(text);
    if (at != std::string::npos) return ScreenPos{static_cast<int>(at), y};
  }
  return ScreenPos{};
}

uint8_t CharAt(int x, int y) { return static_cast<uint8_t>(ScreenCell(x, y)); }
uint8_t AttrAt(int x, int y) { return static_cast<uint8_t>(ScreenCell(x, y) >> 8); }

}  // namespace zelt::test
