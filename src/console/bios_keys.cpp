// BIOS key codes for named keys and typed characters, with their modifier forms.
#include "console/bios_keys.h"

#include <string_view>

namespace zelt {

namespace {

struct NamedForms {
  KeyCode plain, shift, ctrl, alt;
};

// Indexed by NamedKey. Ctrl+Del is given as the keypad key's code: a terminal does not tell
// the two Del keys apart, and only that code becomes the macro-recording key.
constexpr NamedForms kNamedForms[] = {
    {0, 0, 0, 0},
    {0x3B00, 0x5400, 0x5E00, 0x6800}, {0x3C00, 0x5500, 0x5F00, 0x6900},
    {0x3D00, 0x5600, 0x6000, 0x6A00}, {0x3E00, 0x5700, 0x6100, 0x6B00},
    {0x3F00, 0x5800, 0x6200, 0x6C00}, {0x4000, 0x5900, 0x6300, 0x6D00},
    {0x4100, 0x5A00, 0x6400, 0x6E00}, {0x4200, 0x5B00, 0x6500, 0x6F00},
    {0x4300, 0x5C00, 0x6600, 0x7000}, {0x4400, 0x5D00, 0x6700, 0x7100},
    {0x8500, 0x8700, 0x8900, 0x8B00}, {0x8600, 0x8800, 0x8A00, 0x8C00},
    {0x47E0, 0x47E0, 0x77E0, 0x9700},  // Home
    {0x48E0, 0x48E0, 0x8DE0, 0x9800},  // Up
    {0x49E0, 0x49E0, 0x84E0, 0x9900},  // PgUp
    {0x4BE0, 0x4BE0, 0x73E0, 0x9B00},  // Left
    {0x4DE0, 0x4DE0, 0x74E0, 0x9D00},  // Right
    {0x4FE0, 0x4FE0, 0x75E0, 0x9F00},  // End
    {0x50E0, 0x50E0, 0x91E0, 0xA000},  // Down
    {0x51E0, 0x51E0, 0x76E0, 0xA100},  // PgDn
    {0x52E0, 0x52E0, 0x92E0, 0xA200},  // Ins
    {0x53E0, 0x53E0, 0x9300, 0xA300},  // Del
    {0x0F09, 0x0F00, 0x9400, 0xA500},  // Tab
    {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},  // Enter
    {0x0E08, 0x0E08, 0x0E7F, 0x0E00},  // Backspace
    {0x011B, 0x011B, 0x011B, 0x0100},  // Esc
    {0xE00D, 0xE00D, 0xE00A, 0xA600},  // keypad Enter
    {0x4C00, 0x4C00, 0x8F00, 0x4C00},  // keypad 5 without NumLock
    {0x372A, 0x372A, 0x9600, 0x3700},  // keypad *
    {0x4A2D, 0x4A2D, 0x8E00, 0x4A00},  // keypad -
    {0x4E2B, 0x4E2B, 0x9000, 0x4E00},  // keypad +
    {0xE02F, 0xE02F, 0x9500, 0xA400},  // keypad /
};
static_assert(sizeof(kNamedForms) / sizeof(kNamedForms[0]) ==
              static_cast<size_t>(NamedKey::kPadSlash) + 1);

// Scan codes of the printable ASCII characters 0x20-0x7E on the US layout.
constexpr uint8_t kAsciiScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // xyz{|}~
};

// The Russian (JCUKEN) layout over the US keys, so Cyrillic letters carry the scan code of
// the key they are typed on and Alt/Ctrl with them reach the same commands.
constexpr std::u32string_view kCyrillicLower = U"йцукенгшщзхъфывапролджэячсмитьбюё";
constexpr std::u32string_view kCyrillicUpper = U"ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁ";
constexpr std::string_view kCyrillicKeys = "qwertyuiop[]asdfghjkl;'zxcvbnm,.`";

char32_t UsKeyOf(char32_t c) {
  if (c < 0x80) return c;
  for (size_t i = 0; i < kCyrillicLower.size(); ++i) {
    if (kCyrillicLower[i] == c || kCyrillicUpper[i] == c) return char32_t(kCyrillicKeys[i]);
  }
  return 0;
}

// The unshifted character on the key that types c ('!' -> '1', 'A' -> 'a').
char32_t BaseOfKey(char32_t c) {
  constexpr std::string_view kShifted = "!@#$%^&*()_+{}:\"~|<>?";
  constexpr std::string_view kBase = "1234567890-=[];'`\\,./";
  if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
  auto pos = kShifted.find(static_cast<char>(c));
  return pos == std::string_view::npos ? c : char32_t(kBase[pos]);
}

KeyCode AltCharCode(char32_t key) {
  char32_t base = BaseOfKey(key);
  if (base >= '1' && base <= '9') return static_cast<KeyCode>((0x78 + (base - '1')) << 8);
  if (base == '0') return 0x8100;
  if (base == '-') return 0x8200;
  if (base == '=') return 0x8300;
  if (base == ' ') return 0x3920;
  uint8_t scan = AsciiScanCode(base);
  return static_cast<KeyCode>(scan << 8);
}

KeyCode CtrlCharCode(char32_t key) {
  char32_t base = BaseOfKey(key);
  if (base >= 'a' && base <= 'z') {
    return static_cast<KeyCode>(AsciiScanCode(base) << 8 | (base - 'a' + 1));
  }
  switch (base) {
    case '[': return 0x1A1B;
    case ']': return 0x1B1D;
    case '\\': return 0x2B1C;
    case '-': return 0x0C1F;
    case '2': return 0x0300;
    case '6': return 0x071E;
    case ' ': return 0x3920;
    default: return 0;
  }
}

}  // namespace

uint8_t AsciiScanCode(char32_t c) {
  if (c < 0x20 || c > 0x7E) return 0;
  return kAsciiScan[c - 0x20];
}

KeyCode NamedKeyCode(NamedKey key, uint8_t mods) {
  const NamedForms& f = kNamedForms[static_cast<size_t>(key)];
  if (mods & kModAlt) return f.alt;
  if (mods & kModCtrl) return f.ctrl;
  if (mods & kModShift) return f.shift;
  return f.plain;
}

KeyCode CharKeyCode(char32_t c, char32_t layoutKey, uint8_t mods, const ScreenCodePage& page) {
  if (mods & (kModAlt | kModCtrl)) {
    char32_t key = (layoutKey && layoutKey < 0x80) ? layoutKey : UsKeyOf(c);
    if (key < 0x20 || key > 0x7E) return 0;
    return (mods & kModAlt) ? AltCharCode(key) : CtrlCharCode(key);
  }
  if (c >= 0x20 && c < 0x7F) return static_cast<KeyCode>(AsciiScanCode(c) << 8 | c);
  uint8_t byte = page.FromUnicode(c);
  if (byte == 0) return 0;
  // ReadKey clears a low byte of 0xE0 (the grey cursor keys) except in 0x00E0, so a letter
  // that is byte 0xE0 ("р" in CP866) comes without its scan code, or it would become an
  // Alt key.
  if (byte == 0xE0) return 0x00E0;
  return static_cast<KeyCode>(AsciiScanCode(UsKeyOf(c)) << 8 | byte);
}

KeyCode LogicalKeyCode(const LogicalKey& key, const ScreenCodePage& page) {
  if (key.named != NamedKey::kNone) return NamedKeyCode(key.named, key.mods);
  return CharKeyCode(key.character, key.layoutKey, key.mods, page);
}

}  // namespace zelt
