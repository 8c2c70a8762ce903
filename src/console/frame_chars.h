// The frame and line characters every box and rule is drawn with: three 9-character frame
// sets and seven single characters, built in and replaceable from the configuration file.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zelt {

// Order: top-left, top, top-right, left, fill, right, bottom-left, bottom, bottom-right.
using FrameSet = std::array<uint8_t, 9>;

struct FrameChars {
  FrameSet Single = {0xDA, 0xC4, 0xBF, 0xB3, 0x20, 0xB3, 0xC0, 0xC4, 0xD9};
  FrameSet Double = {0xC9, 0xCD, 0xBB, 0xBA, 0x20, 0xBA, 0xC8, 0xCD, 0xBC};
  FrameSet HexWindow = {0xCC, 0xCD, 0xB9, 0xBA, 0x20, 0xBA, 0xC8, 0xCD, 0xBC};
  uint8_t VerlineSingle = 0xB3;
  uint8_t HorlineSingle = 0xC4;
  uint8_t VerlineDouble = 0xBA;
  uint8_t HorlineDouble = 0xCD;
  uint8_t VerScrollBar = 0xB0;
  uint8_t HorScrollBar = 0xB0;
  uint8_t ScrollBarChar = 0xB2;
  uint8_t CheckMark = 0xFB;  // "√" of marked records; not configurable
};

// The frame characters as the configuration gives them are code-page 437 bytes; on a screen
// page where a byte is something else (a letter of 850 or 852, any of 864) the same pictures
// are drawn with the bytes that show them there, or with the nearest the page has.
FrameChars FramesInScreenPage(const FrameChars& cp437);

// Key names of the "Frames" section in file order.
inline constexpr std::string_view kFrameKeys[] = {
    "Single",        "Double",        "HexWindow",    "VerlineSingle", "HorlineSingle",
    "VerlineDouble", "HorlineDouble", "VerScrollBar", "HorScrollBar",  "ScrollBarChar"};

// Stores one configured value: cut to the key's length (9 for a frame set, 1 for a single
// character) and used only when it still has that length. Returns false when the key is
// unknown or the value too short, leaving `frames` as it was.
bool ApplyFrameValue(FrameChars& frames, std::string_view key, std::string_view value);

}  // namespace zelt
