// Keyboard macros: keys recorded between two presses of the record key, bound to a key and
// played back by WaitKey in every window; the text form of the macro file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_codes.h"

namespace zelt {

struct KeyMacro {
  KeyCode key = 0;            // the bound key
  std::vector<KeyCode> keys;  // played in this order
};

// Recording stops by itself after this many keys, and asks for the key to bind.
inline constexpr size_t kMaxMacroKeys = 65535;

// The macro table, in the order the macros were added; at most one macro per bound key.
std::vector<KeyMacro>& Macros();
// Binds `keys` to `key`, replacing a macro the key had; an empty sequence only removes it.
void BindMacro(KeyCode key, std::vector<KeyCode> keys);
// Keys WaitKey serves itself before a macro could start: F1, Alt+F5 and the record key
// (and 0). A macro bound to one of them could never play, so none is accepted.
bool BindableKey(KeyCode key);

// One macro a line: the bound key and its keys as hexadecimal numbers. Lines starting with
// ";" and empty lines are skipped; numbers are separated by tab, ":", ",", space, CR or LF
// and may carry "0x". A token that is not a non-zero 16-bit number is skipped; a line whose
// bound key is not one (or cannot be bound) or that has no keys adds nothing; a key bound
// twice keeps the later macro. Lines may be of any length.
std::vector<KeyMacro> ParseMacros(std::string_view text);
// "0x%04x:\t" and "0x%04x, " for each key, each line ending in CR LF.
std::string FormatMacros(const std::vector<KeyMacro>& macros);

// Recorder and player, driven by WaitKey through its services.
bool MacroRecording();
bool MacroPlaying();
// The record key: starts recording, or ends it and asks for the key to bind ("Press the
// desire key"). Returns true when the macro table changed and is to be saved.
bool ToggleRecording();
void RecordKey(KeyCode key);
// Marks the keys recorded so far; DropKeysAfterMark forgets the ones recorded since. A
// recording ended from a menu drops the keys that opened the menu and chose the item, which
// would otherwise start a recording again when played.
void MarkRecording();
void DropKeysAfterMark();
// Starts the macro bound to `key` when nothing is recorded or played; true when it plays.
bool StartMacro(KeyCode key);
// The next key of the playing macro; playing ends after its last key. 0 when none plays.
KeyCode NextMacroKey();
// Ends recording and playing and empties the table (shutdown, tests).
void FreeMacros();

// While a masked line (a password) has the focus, what is typed is not recorded.
class UnrecordedInput {
 public:
  explicit UnrecordedInput(bool active);
  ~UnrecordedInput();
  UnrecordedInput(const UnrecordedInput&) = delete;
  UnrecordedInput& operator=(const UnrecordedInput&) = delete;

 private:
  bool active_;
};
bool InputUnrecorded();

}  // namespace zelt
