// The one small interface behind which the screen and the keyboard live: the terminal
// backend for the real program, the virtual backend for tests.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/frame_renderer.h"
#include "console/key_decoder.h"

namespace zelt {

// What the screen looked like when the program took it over, in BIOS terms.
struct StartScreen {
  int columns = 80;
  int lastRow = 24;             // number of the last text row (the BIOS byte)
  uint16_t cursorPos = 0;       // row * 256 + column
  uint16_t cursorShape = 0x0607;
  std::vector<uint16_t> cells;  // columns * (lastRow + 1) cells, or empty for a blank screen
};

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;
  // Whether TakeOver can work (a terminal backend needs a terminal to take).
  virtual bool CanTakeOver() const { return true; }
  // Takes over the screen and keyboard (once) and tells what was there.
  virtual StartScreen TakeOver() = 0;
  // Makes the frame visible. `touchedRows` marks the rows written since the last call.
  virtual void Present(const ScreenFrame& frame, const std::vector<uint8_t>& touchedRows) = 0;
  // Waits at most timeoutMs for input; true when a key is ready. Returns early, false, on
  // input that is no key (a modifier change), so the idle work runs at once.
  virtual bool WaitForKey(int timeoutMs) = 0;
  // True when a key is ready, without waiting.
  virtual bool KeyReady() = 0;
  // The next key; only after WaitForKey or KeyReady said one is there.
  virtual KeyEvent TakeKey() = 0;
  // Modifier keys held now (kMod* bits), as far as the input source can tell; else 0.
  virtual uint8_t HeldModifiers() = 0;
  // How long one idle wait may block.
  virtual int IdleTimeoutMs() const { return 250; }
  // Shows the screen that was there before the program started, until HideUserScreen.
  virtual void ShowUserScreen(const std::vector<uint16_t>& userScreen) = 0;
  virtual void HideUserScreen() = 0;
  // Gives the screen and keyboard back as they were found; `frame` is the start screen with
  // the start cursor, for backends that show it themselves.
  virtual void GiveBack(const ScreenFrame& frame) = 0;
  // True once after the terminal changed under the program (a resize, or the program was
  // stopped and continued), with the terminal's size now. The backend has taken the
  // terminal again where needed and sends the next frame whole.
  virtual bool TakeScreenChange(int& /*columns*/, int& /*rows*/) { return false; }
  // Sets the terminal's clipboard to this text (OSC 52); backends without one ignore it.
  virtual void SetClipboard(std::string_view /*utf8*/) {}
  // Gives the terminal back and stops the program, as a shell's Ctrl+Z does; returns when the
  // program is continued (TakeScreenChange then reports it).
  virtual void Suspend() {}
};

}  // namespace zelt
