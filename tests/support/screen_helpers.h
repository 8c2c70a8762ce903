// Screen-test helpers: a virtual console installed for one test (a script that runs out
// fails the test at once), and readers for rows, texts, characters and attributes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/virtual_backend.h"

namespace zelt::test {

// Thrown (after recording a test failure) when the program wants a key the script lacks.
struct ScriptExhausted {};

// Installs a fresh virtual console of the given size, with the built-in colours and frames,
// and takes it over (MeasureScreen). Clears the WaitKey services and the standard idle
// routine on entry and exit, so tests do not leak seams into each other.
class VirtualConsole {
 public:
  explicit VirtualConsole(int columns = 80, int lastRow = 24, uint16_t fill = 0x0720);
  ~VirtualConsole();
  VirtualConsole(const VirtualConsole&) = delete;
  VirtualConsole& operator=(const VirtualConsole&) = delete;
  VirtualBackend& backend() { return *backend_; }

 private:
  VirtualBackend* backend_;
};

// Characters of row y as bytes (screen code page), from column x for `length` cells (to the
// end of the row when negative).
std::string RowText(int y, int x = 0, int length = -1);
struct ScreenPos {
  int x = -1, y = -1;
  bool found() const { return x >= 0; }
};
ScreenPos FindText(std::string_view text);
uint8_t CharAt(int x, int y);
uint8_t AttrAt(int x, int y);

}  // namespace zelt::test
