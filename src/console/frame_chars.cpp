// Configured frame characters: the length rule of the "Frames" section.
#include "console/frame_chars.h"

#include <algorithm>

namespace zelt {

namespace {

bool SameKey(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

bool ApplyFrameValue(FrameChars& frames, std::string_view key, std::string_view value) {
  FrameSet* set = nullptr;
  if (SameKey(key, "Single")) set = &frames.Single;
  if (SameKey(key, "Double")) set = &frames.Double;
  if (SameKey(key, "HexWindow")) set = &frames.HexWindow;
  if (set) {
    if (value.size() < set->size()) return false;
    std::copy_n(value.begin(), set->size(), set->begin());
    return true;
  }
  struct Single {
    std::string_view name;
    uint8_t FrameChars::*member;
  };
  static constexpr Single kSingles[] = {
      {"VerlineSingle", &FrameChars::VerlineSingle}, {"HorlineSingle", &FrameChars::HorlineSingle},
      {"VerlineDouble", &FrameChars::VerlineDouble}, {"HorlineDouble", &FrameChars::HorlineDouble},
      {"VerScrollBar", &FrameChars::VerScrollBar},   {"HorScrollBar", &FrameChars::HorScrollBar},
      {"ScrollBarChar", &FrameChars::ScrollBarChar}};
  for (const auto& s : kSingles) {
    if (!SameKey(key, s.name)) continue;
    if (value.empty()) return false;
    frames.*(s.member) = static_cast<uint8_t>(value[0]);
    return true;
  }
  return false;
}

}  // namespace zelt
