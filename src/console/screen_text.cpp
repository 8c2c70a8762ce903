// Conversions between UTF-8 and the screen code page, over the page's own tables.
#include "console/screen_text.h"

#include <cstdint>

#include "console/code_page.h"

namespace zelt {

namespace {

// The code point starting at text[i] and its length; length 0 for an invalid sequence
// (stray continuation byte, overlong form, surrogate, beyond U+10FFFF, cut short).
struct Decoded {
  char32_t c;
  size_t length;
};

Decoded DecodeUtf8(std::string_view text, size_t i) {
  const uint8_t lead = static_cast<uint8_t>(text[i]);
  if (lead < 0x80) return {lead, 1};
  size_t length;
  char32_t c;
  char32_t minimum;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07, minimum = 0x10000;
  } else {
    return {0, 0};
  }
  if (i + length > text.size()) return {0, 0};
  for (size_t k = 1; k < length; ++k) {
    const uint8_t next = static_cast<uint8_t>(text[i + k]);
    if ((next & 0xC0) != 0x80) return {0, 0};
    c = (c << 6) | (next & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
  return {c, length};
}

}  // namespace

std::string Utf8ToScreen(std::string_view utf8) {
  const ScreenCodePage& page = ScreenGlyphs();
  std::string screen;
  screen.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    Decoded d = DecodeUtf8(utf8, i);
    if (d.length == 0) {
      screen += '?';
      ++i;
      continue;
    }
    i += d.length;
    if (d.c >= 0x20 && d.c < 0x7F) {
      screen += static_cast<char>(d.c);
    } else {
      const uint8_t byte = d.c >= 0x80 ? page.FromUnicode(d.c) : 0;
      screen += byte ? static_cast<char>(byte) : '?';
    }
  }
  return screen;
}

std::string PathToScreen(std::string_view path) { return Utf8ToScreen(path); }

std::string ScreenToUtf8(std::string_view screen) {
  const ScreenCodePage& page = ScreenGlyphs();
  std::string utf8;
  utf8.reserve(screen.size());
  for (char ch : screen) {
    const uint8_t byte = static_cast<uint8_t>(ch);
    if (byte < 0x80) utf8 += ch;
    else utf8 += page.Utf8(byte);
  }
  return utf8;
}

}  // namespace zelt
