// The bytes a flush sends: colours in PC order, one short move and the glyph for a
// one-cell change, nothing for no change, UTF-8 glyphs, cursor shapes and clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/frame_renderer.h"

namespace zelt {
namespace {

struct Screen {
  int columns = 80, rows = 25;
  std::vector<uint16_t> cells = std::vector<uint16_t>(80 * 25, 0x0720);
  int cx = 0, cy = 0;
  uint16_t shape = 0x2000;
  ScreenFrame frame() const { return ScreenFrame{cells.data(), columns, rows, cx, cy, shape}; }
  void Put(int x, int y, uint8_t ch, uint8_t attr) { cells[y * columns + x] = uint16_t(attr << 8 | ch); }
};

std::string Render(FrameRenderer& r, const Screen& s) {
  std::string out;
  r.Render(s.frame(), out);
  return out;
}

TEST(FrameRenderer, AttributesBecomeSgrInPcColourOrder) {
  struct Sgr {
    uint8_t attr;
    const char* want;
  };
  for (Sgr s : {Sgr{0x07, "37;40"}, Sgr{0x1F, "97;44"}, Sgr{0x4E, "93;41"}, Sgr{0x30, "30;46"},
                Sgr{0x74, "31;47"}, Sgr{0x0C, "91;40"}, Sgr{0x9E, "93;44"}, Sgr{0x61, "34;43"}}) {
    EXPECT_EQ(SgrForAttribute(s.attr), s.want) << std::hex << int(s.attr);
  }
}

TEST(FrameRenderer, OneCellChangeSendsOneShortMoveAndTheCell) {
  Screen s;
  FrameRenderer r;
  std::string first = Render(r, s);
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(Render(r, s), "");  // nothing changed: nothing sent

  s.Put(9, 4, 'X', 0x07);
  EXPECT_EQ(Render(r, s), "\x1b[5;10HX");
  EXPECT_EQ(Render(r, s), "");

  s.Put(10, 4, 'Y', 0x1F);  // right after the last write: no move, only the colour
  EXPECT_EQ(Render(r, s), "\x1b[97;44mY");
  s.Put(11, 4, 'Z', 0x1E);  // only the foreground changes
  EXPECT_EQ(Render(r, s), "\x1b[93mZ");
  s.Put(12, 4, 'W', 0x9E);  // only the blink bit changes: the colours stay, no SGR at all
  EXPECT_EQ(Render(r, s), "W");
  s.Put(13, 4, 'V', 0x9F);
  EXPECT_EQ(Render(r, s), "\x1b[97mV");
}

TEST(FrameRenderer, NearbyChangesOnARowShareOneMove) {
  Screen s;
  FrameRenderer r;
  Render(r, s);
  s.Put(20, 3, 'a', 0x07);
  s.Put(23, 3, 'b', 0x07);  // two unchanged blanks between: rewritten, cheaper than a move
  s.Put(60, 3, 'c', 0x07);  // far away: a move
  EXPECT_EQ(Render(r, s), "\x1b[4;21Ha  b\x1b[4;61Hc");
}

TEST(FrameRenderer, GlyphsAreUtf8AndRowsFollowEachOther) {
  Screen s;
  s.columns = 3;
  s.rows = 2;
  s.cells = {0x07C9, 0x07CD, 0x07BB, 0x0710, 0x07A9, 0x0741};
  FrameRenderer r;
  EXPECT_EQ(Render(r, s), "\x1b[0m\x1b[H\x1b[2J\x1b[37;40m╔═╗\r\n►йA\x1b[?25l");
}

TEST(FrameRenderer, CursorShapesAndVisibility) {
  EXPECT_EQ(CursorStyle(0x2000), 0);
  EXPECT_EQ(CursorStyle(0x0607), 3);
  EXPECT_EQ(CursorStyle(0x0307), 1);
  EXPECT_EQ(CursorStyle(0x0007), 1);
  Screen s;
  FrameRenderer r;
  Render(r, s);
  s.shape = 0x0607;
  s.cx = 4;
  s.cy = 2;
  EXPECT_EQ(Render(r, s), "\x1b[3;5H\x1b[3 q\x1b[?25h");
  s.shape = 0x0007;
  EXPECT_EQ(Render(r, s), "\x1b[1 q");
  s.shape = 0x2000;
  EXPECT_EQ(Render(r, s), "\x1b[?25l");
  EXPECT_EQ(Render(r, s), "");
}

TEST(FrameRenderer, SmallerTerminalIsClippedAndInvalidateRepaints) {
  Screen s;
  for (int i = 0; i < 80 * 25; ++i) s.cells[i] = 0x0741;
  FrameRenderer r;
  r.SetTerminalSize(10, 2);
  std::string out = Render(r, s);
  EXPECT_EQ(std::count(out.begin(), out.end(), 'A'), 20);
  EXPECT_EQ(Render(r, s), "");
  r.Invalidate();
  std::string again = Render(r, s);
  EXPECT_NE(again.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(std::count(again.begin(), again.end(), 'A'), 20);
}

TEST(FrameRenderer, AnotherCodePageRepaintsWithItsGlyphs) {
  Screen s;
  s.Put(0, 0, 0x80, 0x07);
  FrameRenderer r;
  EXPECT_NE(Render(r, s).find("А"), std::string::npos);  // CP866: Cyrillic A
  ASSERT_TRUE(SelectScreenCodePage(437));
  std::string out = Render(r, s);
  ASSERT_TRUE(SelectScreenCodePage(866));
  EXPECT_NE(out.find("Ç"), std::string::npos);
}

TEST(FrameRenderer, FullRepaintOfAChangedScreenStaysSmall) {
  Screen s;
  FrameRenderer r;
  Render(r, s);
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 80; ++x) s.Put(x, y, static_cast<uint8_t>('a' + (x + y) % 26), y % 2 ? 0x1F : 0x30);
  std::string out = Render(r, s);
  EXPECT_LT(out.size(), 2000u + 25 * 16u);  // the glyphs plus one move and colour per row
}

}  // namespace
}  // namespace zelt
