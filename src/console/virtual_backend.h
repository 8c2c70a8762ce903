// The console backend for tests: no terminal, keys from a script, everything it was shown
// readable afterwards. When the program asks for a key after the script ran out, the
// script-end handler runs (a test failure); the run never waits.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/console_backend.h"

namespace zelt {

class VirtualBackend : public ConsoleBackend {
 public:
  // lastRow is the BIOS row byte (rows - 1); a value below 24 still gives 25 rows.
  explicit VirtualBackend(int columns = 80, int lastRow = 24);

  // --- the script ---
  void PushKey(KeyCode code, uint8_t mods = 0);
  void PushKeys(std::initializer_list<KeyCode> codes);
  // A bracketed paste of this text (UTF-8), as the terminal backend delivers one.
  void PushPaste(std::string text);
  // One idle wait passes without a key (the idle routine runs once more).
  void PushIdle();
  // The held modifier keys change (kMod* bits); the idle routine sees it before the next key.
  void PushModifiers(uint8_t mods);
  // The terminal takes this size: the wait ends without a key, and TakeScreenChange tells.
  void PushResize(int columns, int rows);
  size_t ScriptLeft() const { return script_.size(); }
  // Called when a key is wanted and the script is empty. It must not return normally
  // (tests throw from it); when it does, or none is set, the process aborts.
  std::function<void()> onScriptEnd;

  // --- what was there before the program started ---
  StartScreen start;

  // --- what the program showed ---
  const std::vector<uint16_t>& shown() const { return shown_; }
  int cursorX() const { return cursorX_; }
  int cursorY() const { return cursorY_; }
  uint16_t cursorShape() const { return cursorShape_; }
  int presents() const { return presents_; }
  // Rows written between the last two flushes, and the bytes a terminal would have received.
  const std::vector<int>& lastTouchedRows() const { return lastTouchedRows_; }
  const std::string& lastBytes() const { return lastBytes_; }
  bool userScreenShowing() const { return userScreenShowing_; }
  const std::vector<uint16_t>& userScreenSeen() const { return userScreenSeen_; }
  int userScreenShows() const { return userScreenShows_; }
  bool givenBack() const { return givenBack_; }
  // The texts the program put into the terminal's clipboard (OSC 52), in order.
  const std::vector<std::string>& clipboardTexts() const { return clipboardTexts_; }
  // Times the program stopped itself (Ctrl+Z); each stop is continued at once, and the
  // next TakeScreenChange reports it with the same size.
  int suspends() const { return suspends_; }

  StartScreen TakeOver() override;
  void Present(const ScreenFrame& frame, const std::vector<uint8_t>& touchedRows) override;
  bool WaitForKey(int timeoutMs) override;
  bool KeyReady() override;
  KeyEvent TakeKey() override;
  uint8_t HeldModifiers() override { return modifiers_; }
  void ShowUserScreen(const std::vector<uint16_t>& userScreen) override;
  void HideUserScreen() override;
  void GiveBack(const ScreenFrame& frame) override;
  bool TakeScreenChange(int& columns, int& rows) override;
  void Suspend() override;
  void SetClipboard(std::string_view utf8) override { clipboardTexts_.emplace_back(utf8); }

 private:
  struct Entry {
    enum class Kind : uint8_t { kKey, kIdle, kModifiers, kResize } kind;
    KeyEvent key;
    uint8_t mods = 0;
    int columns = 0, rows = 0;
  };
  void ScriptEnded();

  std::deque<Entry> script_;
  uint8_t modifiers_ = 0;
  std::vector<uint16_t> shown_;
  int cursorX_ = 0, cursorY_ = 0;
  uint16_t cursorShape_ = 0;
  int presents_ = 0;
  std::vector<int> lastTouchedRows_;
  std::string lastBytes_;
  FrameRenderer renderer_;
  bool userScreenShowing_ = false;
  std::vector<uint16_t> userScreenSeen_;
  int userScreenShows_ = 0;
  bool givenBack_ = false;
  std::vector<std::string> clipboardTexts_;
  int suspends_ = 0;
  bool changed_ = false;
  int columns_, rows_;  // the terminal's size now
};

}  // namespace zelt
