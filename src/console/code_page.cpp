// Screen code page tables (see page_unicode.h), with the CP437 pictures for the control bytes.
#include "console/code_page.h"

#include "console/frame_chars.h"
#include "console/page_unicode.h"
#include "console/screen.h"

namespace zelt {

namespace {

// What a PC shows for the control bytes 0x01-0x1F, and for 0x7F.
constexpr char32_t kControlPictures[32] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
constexpr char32_t kDeletePicture = U'\u2302';

// The box-drawing and block range 0xB0-0xDF, the same in every DOS page the program shows;
// it stands in when iconv cannot build a page at all, so frames are never lost.
constexpr char32_t kBoxRange[48] = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580};

ScreenCodePage& Current() {
  static ScreenCodePage page = [] {
    ScreenCodePage p;
    if (!p.Build(866)) p.Build(0);  // 0: the built-in ASCII and box range only
    return p;
  }();
  return page;
}

}  // namespace

int EncodeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

void ScreenCodePage::Set(uint8_t byte, char32_t c) {
  unicode_[byte] = c;
  utf8Length_[byte] = static_cast<uint8_t>(EncodeUtf8(c, utf8_[byte].data()));
}

bool ScreenCodePage::Build(int codePage) {
  fromUnicode_.clear();
  for (int b = 0x20; b < 0x7F; ++b) Set(static_cast<uint8_t>(b), static_cast<char32_t>(b));
  for (int b = 0; b < 0x20; ++b) Set(static_cast<uint8_t>(b), kControlPictures[b]);
  Set(0x7F, kDeletePicture);
  if (codePage == 0) {
    for (int b = 0x80; b < 0x100; ++b) Set(static_cast<uint8_t>(b), U'?');
    for (int i = 0; i < 48; ++i) Set(static_cast<uint8_t>(0xB0 + i), kBoxRange[i]);
  } else {
    const UpperHalf* upper = PageUpperHalf(codePage);
    if (!upper) return false;
    for (int b = 0x80; b < 0x100; ++b) {
      char32_t c = (*upper)[size_t(b - 0x80)];
      Set(static_cast<uint8_t>(b), c ? c : U'?');
      if (c) fromUnicode_.emplace(c, static_cast<uint8_t>(b));
    }
  }
  number_ = codePage;
  return true;
}

uint8_t ScreenCodePage::FromUnicode(char32_t c) const {
  auto it = fromUnicode_.find(c);
  return it == fromUnicode_.end() ? 0 : it->second;
}

const ScreenCodePage& ScreenGlyphs() { return Current(); }

bool SelectScreenCodePage(int codePage) {
  if (codePage > 0 && codePage == Current().number()) return true;
  ScreenCodePage page;
  if (codePage <= 0 || !page.Build(codePage)) return false;
  Current() = std::move(page);
  // The drawing characters keep their pictures on the new page.
  Console().frames = FramesInScreenPage(Console().designFrames);
  return true;
}

}  // namespace zelt
