// The characters of single-byte code pages: for each upper byte (0x80-0xFF) of a DOS or
// Windows page, the Unicode character it stands for. Built through iconv, with the pages
// iconv lacks (Mazovia 620, Kamenický 895) kept as tables here.
#pragma once

#include <array>
#include <cstdint>

namespace zelt {

// Unicode of bytes 0x80-0xFF (index byte - 0x80); 0 where the page has no character.
using UpperHalf = std::array<char32_t, 128>;

inline constexpr int kPageMazovia = 620;
inline constexpr int kPageKamenicky = 895;
inline constexpr int kCodePageUtf8 = 65001;

// The upper half of a single-byte page by number (437, 850, 1252 ...); nullptr when the page
// is unknown or not single-byte. Each page is built once and kept for the whole run.
const UpperHalf* PageUpperHalf(int page);

// Letters of the Latin, Greek and Cyrillic alphabets (the ones single-byte pages hold).
bool IsLetter(char32_t c);
// The capital of a small letter of those alphabets; anything else as it is.
char32_t UpperOf(char32_t c);

}  // namespace zelt
