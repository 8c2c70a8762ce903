// The macro table, the recorder and the player, and the macro file's text form.
#include "console/macros.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "console/keyboard.h"
#include "console/screen.h"

namespace zelt {

namespace {

// The single shared recorder and player state. `mark` is an index into `recorded`, `playingMacro`
// and `nextKey` index the table and that macro's keys, and `unrecorded` counts the active
// UnrecordedInput guards.
struct MacroState {
  std::vector<KeyMacro> table;
  bool recording = false;
  std::vector<KeyCode> recorded;
  size_t mark = 0;
  bool playing = false;
  size_t playingMacro = 0;
  size_t nextKey = 0;
  int unrecorded = 0;
};

MacroState& State() {
  static MacroState state;
  return state;
}

constexpr char kPrompt[] = "Press the desire key";

bool IsSeparator(char c) { return c == '\t' || c == ':' || c == ',' || c == ' ' || c == '\r' || c == '\n'; }

// A hexadecimal token with an optional "0x"; 0 when it is not a non-zero 16-bit number.
KeyCode TokenKey(std::string_view token) {
  // A bare "0x" has only two characters, so it keeps its "x" and fails as a digit below.
  if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) token.remove_prefix(2);
  if (token.empty() || token.size() > 4) {
    // Leading zeros may make a valid number longer than four digits.
    while (token.size() > 4 && token[0] == '0') token.remove_prefix(1);
    if (token.empty() || token.size() > 4) return 0;
  }
  unsigned value = 0;
  for (char c : token) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return 0;
    // At most four hex digits reach this loop, so the value never exceeds 0xFFFF.
    value = value * 16 + unsigned(digit);
  }
  return KeyCode(value);
}

// Asks for the key to bind in a small box and reads it straight from the keyboard: Esc and
// Enter (and 0) give up; a key that cannot be bound is not taken, the box waits on.
KeyCode AskBindingKey() {
  ScreenCopy saved = SaveScreen();
  const int length = int(std::strlen(kPrompt));
  const int m = Console().columns / 2, n = Console().rows / 2;
  DrawBox(m - length / 2 - 2, n - 2, m + length / 2 + 2, n + 2, Console().colors.DialogFrame,
          Console().frames.Single, 1);
  PutCentred(n, kPrompt, Console().colors.DialogText);
  KeyCode key;
  do {
    key = ReadKey();
  } while (key != kKeyEsc && key != kKeyEnter && key != 0 && !BindableKey(key));
  RestoreScreen(std::move(saved));
  return key == kKeyEsc || key == kKeyEnter ? 0 : key;
}

}  // namespace

std::vector<KeyMacro>& Macros() { return State().table; }

bool BindableKey(KeyCode key) {
  return key != 0 && key != kKeyF1 && key != kKeyAltF5 && key != kKeyMacroRecord && key != kKeyCtrlDel;
}

void BindMacro(KeyCode key, std::vector<KeyCode> keys) {
  MacroState& s = State();
  // The erase below shifts table positions, so a running playback could otherwise continue with
  // another macro's keys.
  s.playing = false;  // indexes into the table change
  std::erase_if(s.table, [key](const KeyMacro& m) { return m.key == key; });
  // A rebound key moves to the end of the table.
  if (!keys.empty()) s.table.push_back({key, std::move(keys)});
}

std::vector<KeyMacro> ParseMacros(std::string_view text) {
  std::vector<KeyMacro> macros;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // A lone "\r" is the empty line of a CRLF file.
    if (line.empty() || line[0] == ';' || line == "\r") continue;
    KeyMacro macro;
    bool first = true, usable = true;
    size_t i = 0;
    while (i < line.size() && usable) {
      while (i < line.size() && IsSeparator(line[i])) ++i;
      size_t j = i;
      while (j < line.size() && !IsSeparator(line[j])) ++j;
      // Nothing is left on the line but separators.
      if (j == i) break;
      const KeyCode key = TokenKey(line.substr(i, j - i));
      i = j;
      if (first) {
        first = false;
        // An invalid first token gives 0, which BindableKey rejects, and this also stops the scan
        // of the line.
        usable = BindableKey(key);
        macro.key = key;
      } else if (key != 0) {
        macro.keys.push_back(key);
      }
    }
    if (!usable || macro.keys.empty()) continue;
    // A later line for the same key replaces the earlier macro.
    std::erase_if(macros, [&](const KeyMacro& m) { return m.key == macro.key; });
    macros.push_back(std::move(macro));
  }
  return macros;
}

std::string FormatMacros(const std::vector<KeyMacro>& macros) {
  std::string text;
  char buffer[16];
  for (const KeyMacro& m : macros) {
    // A 16-bit key prints as at most four hex digits, so each field fits in 16 bytes.
    std::snprintf(buffer, sizeof buffer, "0x%04x:\t", unsigned(m.key));
    text += buffer;
    for (KeyCode k : m.keys) {
      std::snprintf(buffer, sizeof buffer, "0x%04x, ", unsigned(k));
      text += buffer;
    }
    text += "\r\n";
  }
  return text;
}

bool MacroRecording() { return State().recording; }
bool MacroPlaying() { return State().playing; }

bool ToggleRecording() {
  MacroState& s = State();
  if (!s.recording) {
    s.recorded.clear();
    s.mark = 0;
    s.recording = true;
    // Starting a recording leaves the table unchanged.
    return false;
  }
  const KeyCode key = AskBindingKey();
  bool changed = false;
  if (key != 0) {
    BindMacro(key, std::move(s.recorded));
    changed = true;
  }
  s.recording = false;
  // `recorded` was moved from above, so it is reset to a known empty state.
  s.recorded = {};
  // The recording mark stood on the main frame's corner.
  PutCell(0, 1, Console().frames.Double[0], Console().colors.Frame);
  return changed;
}

void RecordKey(KeyCode key) {
  MacroState& s = State();
  // Key 0, an idle recorder and input under an active UnrecordedInput guard add nothing.
  if (key == 0 || !s.recording || s.unrecorded > 0) return;
  s.recorded.push_back(key);
  // At the limit, the service ends the recording and asks for the binding key.
  if (s.recorded.size() >= kMaxMacroKeys && KeyServices().toggleRecording) KeyServices().toggleRecording();
}

void MarkRecording() { State().mark = State().recorded.size(); }

void DropKeysAfterMark() {
  MacroState& s = State();
  if (s.mark < s.recorded.size()) s.recorded.resize(s.mark);
}

bool StartMacro(KeyCode key) {
  MacroState& s = State();
  // Macros never nest, and a recording never starts a playback.
  if (s.recording || s.playing) return false;
  for (size_t i = 0; i < s.table.size(); ++i) {
    if (s.table[i].key == key && !s.table[i].keys.empty()) {
      s.playing = true;
      s.playingMacro = i;
      s.nextKey = 0;
      return true;
    }
  }
  return false;
}

KeyCode NextMacroKey() {
  MacroState& s = State();
  // A table that shrank under the player ends the playback.
  if (!s.playing || s.playingMacro >= s.table.size()) {
    s.playing = false;
    return 0;
  }
  const std::vector<KeyCode>& keys = s.table[s.playingMacro].keys;
  const KeyCode key = s.nextKey < keys.size() ? keys[s.nextKey] : 0;
  ++s.nextKey;
  // Playback stops as the last key is handed out: for keys {A, B}, the second call returns B and
  // clears `playing`.
  if (s.nextKey >= keys.size()) s.playing = false;
  return key;
}

void FreeMacros() {
  MacroState& s = State();
  s.table.clear();
  s.recording = false;
  s.recorded = {};
  s.playing = false;
}

UnrecordedInput::UnrecordedInput(bool active) : active_(active) {
  // Guards nest through the counter; only active ones count.
  if (active_) ++State().unrecorded;
}
UnrecordedInput::~UnrecordedInput() {
  if (active_) --State().unrecorded;
}
bool InputUnrecorded() { return State().unrecorded > 0; }

}  // namespace zelt
