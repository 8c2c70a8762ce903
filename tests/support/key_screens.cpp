// The screens a modal window showed at each key wait, taken by the idle routine.
#include "support/key_screens.h"

#include "console/keyboard.h"
#include "console/screen.h"

namespace zelt::test {

uint8_t WaitScreen::Char(int x, int y) const {
  return static_cast<uint8_t>(cells.at(static_cast<size_t>(y) * columns + x));
}

uint8_t WaitScreen::Attr(int x, int y) const {
  return static_cast<uint8_t>(cells.at(static_cast<size_t>(y) * columns + x) >> 8);
}

std::string WaitScreen::Text(int y, int x, int length) const {
  std::string s;
  for (int i = 0; i < length; ++i) s += static_cast<char>(Char(x + i, y));
  return s;
}

bool WaitScreen::Shows(std::string_view text) const {
  const int rows = columns > 0 ? int(cells.size()) / columns : 0;
  for (int y = 0; y < rows; ++y)
    if (Text(y, 0, columns).find(text) != std::string::npos) return true;
  return false;
}

KeyScreens::KeyScreens() {
  // The virtual console runs the idle routine once per key, plus once per scripted idle wait.
  StandardIdleRoutine() = [this](int context, int, int, int) {
    const ConsoleState& c = Console();
    WaitScreen s{c.cells, c.columns, context, c.cursorX, c.cursorY, c.cursorShape};
    screens_.push_back(std::move(s));
    return 0;
  };
}

KeyScreens::~KeyScreens() { StandardIdleRoutine() = nullptr; }

}  // namespace zelt::test
