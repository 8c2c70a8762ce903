// ReadKey, KeyAvailable, ShiftState and the mouse stand-ins over the backend.
#include "console/keyboard.h"

#include "console/screen.h"

#include <utility>

namespace zelt {

// Ctrl+Del is replaced first, so a later step never sees it. The 0xE00D and 0xE00A codes are
// matched exactly, before the mask below could strip their low byte.
KeyCode RemapKey(KeyCode raw, bool shiftDown) {
  KeyCode k = raw;
  if (k == kKeyCtrlDel) k = kKeyMacroRecord;
  else if (k == 0xE00D) k = kKeyEnter;
  else if (k == 0xE00A) k = kKeyCtrlEnter;
  // The mask keeps only the high byte, so 0x48E0 becomes 0x4800. The code 0x00E0 itself is
  // excluded, because it would become 0.
  if (k != 0x00E0 && KeyChar(k) == 0xE0) k = static_cast<KeyCode>(k & 0xFF00);
  // These Shift checks run after the remap, so they see the code as already remapped.
  if (shiftDown && k == kKeyCtrlTab) k = kKeyCtrlShiftTab;
  if (shiftDown && k == kKeyCtrlE) k = kKeyCtrlShiftE;
  return k;
}

namespace {
int gEscapeDelayMs = kDefaultEscapeDelayMs;
std::string gPastedText;
}  // namespace

// Out-of-range values fall back to the default rather than being clamped: 0 or 6000 give 100.
void SetEscapeDelay(int ms) { gEscapeDelayMs = ms >= 1 && ms <= 5000 ? ms : kDefaultEscapeDelayMs; }
int EscapeDelay() { return gEscapeDelayMs; }

KeyCode ReadKey() {
  ConsoleBackend& backend = Backend();
  // Flush runs only when no key is already waiting, so the screen is up to date before blocking.
  // The loop repeats each idle timeout until a key arrives.
  if (!backend.KeyReady()) {
    Flush();
    while (!backend.WaitForKey(backend.IdleTimeoutMs())) {
    }
  }
  KeyEvent e = backend.TakeKey();
  // The paste text replaces any earlier paste text that TakePastedText has not yet collected.
  if (e.code == kKeyPaste) {
    gPastedText = std::move(e.paste);
    return kKeyPaste;
  }
  // Shift counts if it came with the key or is reported as held, e.g. while the terminal sends
  // kitty modifier events.
  bool shiftDown = ((e.mods | backend.HeldModifiers()) & kModShift) != 0;
  return RemapKey(e.code, shiftDown);
}

std::string TakePastedText() { return std::exchange(gPastedText, std::string()); }

void SetTerminalClipboard(std::string_view utf8) { Backend().SetClipboard(utf8); }

int KeyAvailable() { return Backend().KeyReady() ? 1 : 0; }

int ShiftStateFromFlags(uint8_t flags) {
  // Only the highest-ranking flag counts: Alt with Shift gives 8.
  if (flags & kModAlt) return 8;
  if (flags & kModCtrl) return 4;
  if (flags & kModShift) return 1;
  return 0;
}

int ShiftState() { return ShiftStateFromFlags(Backend().HeldModifiers()); }

int DetectMouse() { return 0; }
void ShowMouse() {}
void HideMouse() {}
// Either pointer may be null; it is then skipped.
int ReadMouse(int* column, int* row) {
  if (column) *column = 0;
  if (row) *row = 0;
  return 0;
}

}  // namespace zelt
