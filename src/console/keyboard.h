// Keyboard and mouse services over the backend: ReadKey with its remapping, KeyAvailable,
// ShiftState, the mouse stand-ins, and WaitKey, the one blocking wait every loop calls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/key_codes.h"

namespace zelt {

// The remapping ReadKey applies to a raw BIOS code: Ctrl+Del becomes the macro key, keypad
// Enter the main Enter, grey cursor keys the keypad ones, and Ctrl+Tab / Ctrl+E become
// their Shift forms while a Shift key is down.
KeyCode RemapKey(KeyCode raw, bool shiftDown);

// How long a lone ESC waits for the rest of a sequence before it is the Esc key. Long
// enough for a sequence split over a slow link; values outside 1..5000 ms keep the default.
constexpr int kDefaultEscapeDelayMs = 100;
void SetEscapeDelay(int ms);
int EscapeDelay();

// Blocks until a key is typed and returns it remapped; flushes the screen before blocking.
KeyCode ReadKey();
// The text of the last kKeyPaste ReadKey returned (UTF-8, as the terminal sent it), handed
// over once: a second call gives an empty text.
std::string TakePastedText();
// Puts text into the terminal's own clipboard (OSC 52), where the terminal allows it.
void SetTerminalClipboard(std::string_view utf8);
int KeyAvailable();
// 0 none, 1 Shift, 4 Ctrl, 8 Alt; Alt wins over Ctrl, Ctrl over Shift.
int ShiftState();
int ShiftStateFromFlags(uint8_t flags);

// The program defines no mouse actions and a terminal reports no mouse driver.
int DetectMouse();
void ShowMouse();
void HideMouse();
int ReadMouse(int* column, int* row);

// idle(context, shift state, mouse column, mouse row); its result is ignored.
using IdleRoutine = std::function<int(int, int, int, int)>;

// Services WaitKey offers in every context, filled in by the parts that own them. Each may
// stay empty: then help does nothing, and no macro plays or records.
struct WaitKeyServices {
  std::function<bool()> macroPlaying;
  std::function<KeyCode()> nextMacroKey;        // NextMacroKey
  std::function<bool()> macroRecording;
  std::function<void(KeyCode)> recordKey;       // RecordKey
  std::function<void()> toggleRecording;        // ToggleRecording (Ctrl+Del)
  std::function<bool(KeyCode)> startMacro;      // StartMacro: true when a macro now plays
  // Told the context of each wait that starts while recording, before its key is read.
  std::function<void(int)> macroWaitStarts;
  std::function<void(int, const IdleRoutine&)> showHelp;  // help for a context number
  // Called as each wait starts, so the key bar is drawn whole at the first idle pass even
  // when the shift state has not changed (a window may have covered it).
  std::function<void()> redrawKeyBar;
  // Called with the wait's context after the screen was measured again (the terminal was
  // resized, or the program continued after a stop); true ends the wait with no key (0), so
  // the caller can draw itself at the new size. Without it the wait goes on.
  std::function<bool(int)> screenChanged;
  // Above 0 while a password is typed: its keys are never recorded into a macro.
  int privateInput = 0;
};
WaitKeyServices& KeyServices();

// The idle routine windows pass to WaitKey (the status line's clock and key bar), set by
// the browse view; empty until then.
IdleRoutine& StandardIdleRoutine();

// The next key for the caller, after serving F1, Alt+F5, Ctrl+Del, Ctrl+Z (the program stops
// until the shell continues it) and macro keys itself; or 0 when screenChanged asked for it.
// The idle routine runs before each wait and several times a second while waiting.
KeyCode WaitKey(int context, const IdleRoutine& idle);

}  // namespace zelt
