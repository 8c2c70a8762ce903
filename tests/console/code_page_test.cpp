// Screen glyphs: CP866 by default with the PC pictures for control bytes, other DOS pages
// through iconv, the built-in box range, and the configured frame characters.
#include <gtest/gtest.h>

#include "console/code_page.h"
#include "console/frame_chars.h"

#include <string>

namespace zelt {
namespace {

TEST(ScreenCodePage, Cp866IsTheDefaultWithPicturesForControls) {
  const ScreenCodePage& page = ScreenGlyphs();
  EXPECT_EQ(page.number(), 866);
  struct Glyph {
    uint8_t byte;
    const char* utf8;
  };
  for (Glyph g : {Glyph{0x41, "A"}, Glyph{0x80, "А"}, Glyph{0xA9, "й"}, Glyph{0xF1, "ё"},
                  Glyph{0xC9, "╔"}, Glyph{0xCD, "═"}, Glyph{0xB0, "░"}, Glyph{0xDB, "█"},
                  Glyph{0x10, "►"}, Glyph{0x11, "◄"}, Glyph{0x07, "•"}, Glyph{0x1E, "▲"},
                  Glyph{0x7F, "⌂"}, Glyph{0x00, " "}}) {
    EXPECT_EQ(page.Utf8(g.byte), g.utf8) << std::hex << int(g.byte);
  }
  EXPECT_EQ(page.FromUnicode(U'й'), 0xA9);
  EXPECT_EQ(page.FromUnicode(U'€'), 0);
  EXPECT_EQ(page.FromUnicode(U'►'), 0);  // pictures are shown, never typed
}

TEST(ScreenCodePage, SelectingAnotherDosPage) {
  ASSERT_TRUE(SelectScreenCodePage(437));
  EXPECT_EQ(ScreenGlyphs().Utf8(0x80), "Ç");
  EXPECT_EQ(ScreenGlyphs().Utf8(0xC9), "╔");
  EXPECT_FALSE(SelectScreenCodePage(99999));
  EXPECT_EQ(ScreenGlyphs().number(), 437);  // kept
  ASSERT_TRUE(SelectScreenCodePage(850));
  EXPECT_EQ(ScreenGlyphs().Utf8(0x9B), "ø");
  ASSERT_TRUE(SelectScreenCodePage(866));
}

TEST(ScreenCodePage, BuiltInBoxRangeMatchesCp437) {
  ScreenCodePage builtIn, cp437;
  ASSERT_TRUE(builtIn.Build(0));
  ASSERT_TRUE(cp437.Build(437));
  for (int b = 0xB0; b <= 0xDF; ++b) EXPECT_EQ(builtIn.Unicode(b), cp437.Unicode(b)) << std::hex << b;
}

TEST(FrameChars, FramesKeepTheirPicturesOnEveryPage) {
  FrameChars design;
  design.Single = {0xD1, 0xC4, 0xBF, 0xB3, 0x20, 0xC7, 0xC0, 0xCF, 0xB6};  // ╤ ╟ ╧ ╢: letters in 850
  struct Case {
    int page;
    const char* single;  // the nine pictures of the single frame as shown
    const char* check;
  } cases[] = {
      {437, "╤─┐│ ╟└╧╢", "√"},
      {850, "┬─┐│ ├└┴┤", "*"},  // the single-line forms stand in for the mixed ones 850 lacks
      {852, "┬─┐│ ├└┴┤", "*"},
      {864, "┬─┐│ ├└┴┤", "√"},  // every box byte differs in 864; its own lines are found
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(SelectScreenCodePage(c.page));
    FrameChars shown = FramesInScreenPage(design);
    std::string single;
    for (uint8_t b : shown.Single) single += ScreenGlyphs().Utf8(b);
    EXPECT_EQ(single, c.single) << c.page;
    EXPECT_EQ(ScreenGlyphs().Utf8(shown.CheckMark), c.check) << c.page;
    std::string doubled;
    for (uint8_t b : FramesInScreenPage(FrameChars{}).Double) doubled += ScreenGlyphs().Utf8(b);
    EXPECT_EQ(doubled, c.page == 864 ? "┌─┐│ │└─┘" : "╔═╗║ ║╚═╝") << c.page;
  }
  ASSERT_TRUE(SelectScreenCodePage(866));
}

TEST(FrameChars, ConfiguredValuesFollowTheLengthRule) {
  FrameChars f;
  EXPECT_FALSE(ApplyFrameValue(f, "Single", "12345678"));  // 8 characters: ignored
  EXPECT_EQ(f.Single, FrameChars{}.Single);
  EXPECT_TRUE(ApplyFrameValue(f, "Single", "abcdefghijkl"));  // 12: the first 9
  EXPECT_EQ(f.Single, (FrameSet{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'}));
  EXPECT_TRUE(ApplyFrameValue(f, "hexwindow", "123456789"));
  EXPECT_EQ(f.HexWindow[8], '9');
  EXPECT_TRUE(ApplyFrameValue(f, "ScrollBarChar", "#x"));
  EXPECT_EQ(f.ScrollBarChar, '#');
  EXPECT_FALSE(ApplyFrameValue(f, "VerScrollBar", ""));
  EXPECT_EQ(f.VerScrollBar, 0xB0);
  EXPECT_FALSE(ApplyFrameValue(f, "Triple", "123456789"));
}

}  // namespace
}  // namespace zelt
