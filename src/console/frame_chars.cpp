// Configured frame characters: the length rule of the "Frames" section.
#include "console/frame_chars.h"

#include <algorithm>

#include "console/code_page.h"
#include "console/page_unicode.h"

namespace zelt {

namespace {

bool SameKey(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// Stand-ins for a drawing character a page lacks: the single-line form of a double or mixed
// line, then an ASCII picture. Tried in order after the character itself.
struct StandIn {
  char32_t character;
  char32_t single;
  char ascii;
};
constexpr StandIn kStandIns[] = {
    {U'─', U'─', '-'}, {U'═', U'─', '='}, {U'│', U'│', '|'}, {U'║', U'│', '|'},
    {U'┌', U'┌', '+'}, {U'╔', U'┌', '+'}, {U'╒', U'┌', '+'}, {U'╓', U'┌', '+'},
    {U'┐', U'┐', '+'}, {U'╗', U'┐', '+'}, {U'╕', U'┐', '+'}, {U'╖', U'┐', '+'},
    {U'└', U'└', '+'}, {U'╚', U'└', '+'}, {U'╘', U'└', '+'}, {U'╙', U'└', '+'},
    {U'┘', U'┘', '+'}, {U'╝', U'┘', '+'}, {U'╛', U'┘', '+'}, {U'╜', U'┘', '+'},
    {U'├', U'├', '+'}, {U'╠', U'├', '+'}, {U'╞', U'├', '+'}, {U'╟', U'├', '+'},
    {U'┤', U'┤', '+'}, {U'╣', U'┤', '+'}, {U'╡', U'┤', '+'}, {U'╢', U'┤', '+'},
    {U'┬', U'┬', '+'}, {U'╦', U'┬', '+'}, {U'╤', U'┬', '+'}, {U'╥', U'┬', '+'},
    {U'┴', U'┴', '+'}, {U'╩', U'┴', '+'}, {U'╧', U'┴', '+'}, {U'╨', U'┴', '+'},
    {U'┼', U'┼', '+'}, {U'╬', U'┼', '+'}, {U'╪', U'┼', '+'}, {U'╫', U'┼', '+'},
    {U'░', U'▒', '#'}, {U'▒', U'░', '#'}, {U'▓', U'▒', '#'}, {U'█', U'▓', '#'},
    {U'▄', U'█', '#'}, {U'▀', U'█', '#'}, {U'▌', U'█', '#'}, {U'▐', U'█', '#'},
    {U'■', U'■', '#'}, {U'√', U'√', '*'}, {U'·', U'∙', '.'}, {U'∙', U'·', '.'}};

uint8_t InScreenPage(uint8_t byte, const ScreenCodePage& page, const UpperHalf& cp437) {
  if (byte < 0x80) return byte;
  char32_t wanted = cp437[byte - 0x80u];
  if (!wanted || page.Unicode(byte) == wanted) return byte;
  if (uint8_t found = page.FromUnicode(wanted)) return found;
  for (const StandIn& s : kStandIns) {
    if (s.character != wanted) continue;
    if (uint8_t found = page.FromUnicode(s.single)) return found;
    return uint8_t(s.ascii);
  }
  return byte;
}

}  // namespace

FrameChars FramesInScreenPage(const FrameChars& cp437) {
  const UpperHalf* pictures = PageUpperHalf(437);
  if (!pictures) return cp437;
  const ScreenCodePage& page = ScreenGlyphs();
  FrameChars shown = cp437;
  auto map = [&](uint8_t& b) { b = InScreenPage(b, page, *pictures); };
  for (FrameSet* set : {&shown.Single, &shown.Double, &shown.HexWindow}) std::for_each(set->begin(), set->end(), map);
  for (uint8_t* b : {&shown.VerlineSingle, &shown.HorlineSingle, &shown.VerlineDouble, &shown.HorlineDouble,
                     &shown.VerScrollBar, &shown.HorScrollBar, &shown.ScrollBarChar, &shown.CheckMark})
    map(*b);
  return shown;
}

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
