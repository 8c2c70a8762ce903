// The screen code page: which Unicode glyph each screen byte shows (as ready UTF-8), and the
// way back from a typed Unicode character to its screen byte.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace zelt {

class ScreenCodePage {
 public:
  // Builds the table of a DOS code page (866, 437, 850, 620 Mazovia ...). Bytes
  // 0x01-0x1F and 0x7F show the CP437 pictures whatever the page, 0x00 a blank.
  // Returns false (and leaves nothing usable) when iconv does not know the page.
  bool Build(int codePage);

  int number() const { return number_; }
  std::string_view Utf8(uint8_t byte) const {
    return std::string_view(utf8_[byte].data(), utf8Length_[byte]);
  }
  char32_t Unicode(uint8_t byte) const { return unicode_[byte]; }
  // The screen byte (0x80-0xFF) showing this character; 0 when the page has none.
  uint8_t FromUnicode(char32_t c) const;

 private:
  void Set(uint8_t byte, char32_t c);

  int number_ = 0;
  std::array<char32_t, 256> unicode_{};
  std::array<std::array<char, 4>, 256> utf8_{};
  std::array<uint8_t, 256> utf8Length_{};
  std::unordered_map<char32_t, uint8_t> fromUnicode_;
};

// The page the screen shows: CP866 until SelectScreenCodePage chose another.
const ScreenCodePage& ScreenGlyphs();
// Selects another DOS code page by number (437, 850, 852, 866 ...) and redraws the frame
// characters in it (FramesInScreenPage); false, keeping the current page, when it is unknown.
bool SelectScreenCodePage(int codePage);

// Appends the UTF-8 form of c to out (at most 4 bytes); returns the length.
int EncodeUtf8(char32_t c, char* out);

}  // namespace zelt
