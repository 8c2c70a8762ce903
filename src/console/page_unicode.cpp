// Single-byte code pages as Unicode tables, built once per page and kept.
#include "console/page_unicode.h"

#include <iconv.h>

#include <cstdio>
#include <map>
#include <memory>

namespace zelt {

namespace {

// Both are code page 437 with letters put in the place of others; the box-drawing range is
// untouched. Kamenický (Czech, Slovak) replaces 0x80-0xAB, 0xAD; Mazovia (Polish) 17 bytes.
struct Override {
  uint8_t byte;
  char32_t character;
};
constexpr Override kKamenicky[] = {
    {0x80, U'Č'}, {0x81, U'ü'}, {0x82, U'é'}, {0x83, U'ď'}, {0x84, U'ä'}, {0x85, U'Ď'}, {0x86, U'Ť'},
    {0x87, U'č'}, {0x88, U'ě'}, {0x89, U'Ě'}, {0x8A, U'Ĺ'}, {0x8B, U'Í'}, {0x8C, U'ľ'}, {0x8D, U'ĺ'},
    {0x8E, U'Ä'}, {0x8F, U'Á'}, {0x90, U'É'}, {0x91, U'ž'}, {0x92, U'Ž'}, {0x93, U'ô'}, {0x94, U'ö'},
    {0x95, U'Ó'}, {0x96, U'ů'}, {0x97, U'Ú'}, {0x98, U'ý'}, {0x99, U'Ö'}, {0x9A, U'Ü'}, {0x9B, U'Š'},
    {0x9C, U'Ľ'}, {0x9D, U'Ý'}, {0x9E, U'Ř'}, {0x9F, U'ť'}, {0xA0, U'á'}, {0xA1, U'í'}, {0xA2, U'ó'},
    {0xA3, U'ú'}, {0xA4, U'ň'}, {0xA5, U'Ň'}, {0xA6, U'Ů'}, {0xA7, U'Ô'}, {0xA8, U'š'}, {0xA9, U'ř'},
    {0xAA, U'ŕ'}, {0xAB, U'Ŕ'}, {0xAD, U'§'}};
constexpr Override kMazovia[] = {
    {0x86, U'ą'}, {0x8D, U'ć'}, {0x8F, U'Ą'}, {0x90, U'Ę'}, {0x91, U'ę'}, {0x92, U'ł'},
    {0x95, U'Ć'}, {0x98, U'Ś'}, {0x9C, U'Ł'}, {0x9E, U'ś'}, {0xA0, U'Ź'}, {0xA1, U'Ż'},
    {0xA3, U'Ó'}, {0xA4, U'ń'}, {0xA5, U'Ń'}, {0xA6, U'ź'}, {0xA7, U'ż'}};

bool BuildThroughIconv(int page, UpperHalf& upper) {
  char name[16];
  std::snprintf(name, sizeof name, "CP%d", page);
  iconv_t cd = iconv_open("UTF-32LE", name);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  for (int b = 0x80; b < 0x100; ++b) {
    char in = static_cast<char>(b);
    unsigned char out[8] = {};
    char* inp = &in;
    char* outp = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char32_t c = 0;
    // One byte, one character: anything else (an error, a shift state) counts as none.
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1) && sizeof out - outLeft == 4)
      c = char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 | char32_t(out[3]) << 24;
    upper[size_t(b - 0x80)] = c < 0x80 ? 0 : c;
  }
  iconv_close(cd);
  return true;
}

template <size_t N>
bool BuildOver437(const Override (&overrides)[N], UpperHalf& upper) {
  if (!BuildThroughIconv(437, upper)) return false;
  for (const Override& o : overrides) upper[size_t(o.byte - 0x80)] = o.character;
  return true;
}

std::unique_ptr<UpperHalf> Build(int page) {
  auto upper = std::make_unique<UpperHalf>();
  bool ok = page == kPageKamenicky ? BuildOver437(kKamenicky, *upper)
            : page == kPageMazovia  ? BuildOver437(kMazovia, *upper)
            : page > 0 && page < 2000 ? BuildThroughIconv(page, *upper)
                                      : false;
  if (!ok) return nullptr;
  // A multi-byte page leaves most bytes without a character of their own.
  int defined = 0;
  for (char32_t c : *upper) defined += c != 0;
  return defined >= 64 ? std::move(upper) : nullptr;
}

}  // namespace

bool IsLetter(char32_t c) {
  if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return true;
  if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;  // Latin-1 letters, Latin Extended
  if (c >= 0x386 && c <= 0x3CE) return c != 0x387;               // Greek
  return c >= 0x400 && c <= 0x45F;                               // Cyrillic
}

char32_t UpperOf(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
  if (c == 0xFF) return 0x178;
  // Latin Extended-A pairs capital and small; the parity flips at 0x139-0x148 and 0x179-0x17E.
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x131) return U'I';
    if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x178 || c == 0x17F) return c;
    bool oddIsSmall = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    bool small = oddIsSmall ? (c % 2 == 0) : (c % 2 == 1);
    return small ? c - 1 : c;
  }
  if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 32;  // final sigma too
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 37;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 63;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

const UpperHalf* PageUpperHalf(int page) {
  static std::map<int, std::unique_ptr<UpperHalf>> built;
  auto it = built.find(page);
  if (it == built.end()) it = built.emplace(page, Build(page)).first;
  return it->second.get();
}

}  // namespace zelt
