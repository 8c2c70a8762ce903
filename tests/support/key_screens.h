// Screen-test helper for modal windows: the screen and cursor as they were each time the
// window waited for a key, so a test can look at a window that is gone when the call returns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelt::test {

struct WaitScreen {
  std::vector<uint16_t> cells;
  int columns = 0;
  int context = -1;
  int cursorX = 0, cursorY = 0;
  uint16_t cursorShape = 0;

  uint8_t Char(int x, int y) const;
  uint8_t Attr(int x, int y) const;
  std::string Text(int y, int x, int length) const;
  // True when some row shows `text`.
  bool Shows(std::string_view text) const;
};

// Installs itself as the standard idle routine for its lifetime and keeps one WaitScreen per
// key wait, in order.
class KeyScreens {
 public:
  KeyScreens();
  ~KeyScreens();
  KeyScreens(const KeyScreens&) = delete;
  KeyScreens& operator=(const KeyScreens&) = delete;
  const WaitScreen& operator[](size_t n) const { return screens_.at(n); }
  const WaitScreen& First() const { return screens_.at(0); }
  const WaitScreen& Last() const { return screens_.at(screens_.size() - 1); }
  size_t size() const { return screens_.size(); }

 private:
  std::vector<WaitScreen> screens_;
};

}  // namespace zelt::test
