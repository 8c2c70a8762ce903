// The BIOS enhanced-keyboard codes: what a named key or a typed character gives with Shift,
// Ctrl or Alt held, as the BIOS delivers it (Alt wins over Ctrl, Ctrl over Shift).
#pragma once

#include <cstdint>

#include "console/code_page.h"
#include "console/key_codes.h"

namespace zelt {

enum class NamedKey : uint8_t {
  kNone,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kHome, kUp, kPgUp, kLeft, kRight, kEnd, kDown, kPgDn, kIns, kDel,
  kTab, kEnter, kBackspace, kEsc,
  kPadEnter, kPadCentre, kPadStar, kPadMinus, kPadPlus, kPadSlash,
};

// One key as a terminal reported it, before it becomes a BIOS code: a named key or a
// Unicode character, with the modifiers (kMod* bits) the report carried. `layoutKey` is the
// ASCII key of the US layout at the same place when the terminal told it (kitty), else 0.
struct LogicalKey {
  NamedKey named = NamedKey::kNone;
  char32_t character = 0;
  char32_t layoutKey = 0;
  uint8_t mods = 0;
};

// The BIOS code of a named key with modifiers. Grey cursor keys keep the 0xE0 low byte as
// the BIOS gives it; ReadKey clears it.
KeyCode NamedKeyCode(NamedKey key, uint8_t mods);
// The BIOS code of a typed character: screen byte and the scan code of its key; Ctrl and
// Alt forms for the keys that have them. 0 when the key gives nothing (a character the
// screen page lacks, Ctrl with a key that has no control code).
KeyCode CharKeyCode(char32_t c, char32_t layoutKey, uint8_t mods, const ScreenCodePage& page);
KeyCode LogicalKeyCode(const LogicalKey& key, const ScreenCodePage& page);

// Scan code of the US-layout key that types this ASCII character (0 when none).
uint8_t AsciiScanCode(char32_t c);

}  // namespace zelt
