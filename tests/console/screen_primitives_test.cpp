// The drawing primitives on the virtual console: margins, clipping, boxes and shadows,
// centring, buttons, shading, nested save/restore, geometry and the start screen.
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "support/screen_helpers.h"

namespace zelt {
namespace {

using test::AttrAt;
using test::CharAt;
using test::RowText;
using test::VirtualConsole;

TEST(ScreenPrimitives, PutTextNeverWritesTheRightMarginColumn) {
  VirtualConsole console;
  PutText(0, 3, std::string(79, 'x'), 0x1F);
  EXPECT_EQ(RowText(3, 0, 79), std::string(79, 'x'));
  EXPECT_EQ(CharAt(79, 3), ' ');
  PutText(0, 4, std::string(100, 'y'), 0x1F);
  EXPECT_EQ(CharAt(78, 4), 'y');
  EXPECT_EQ(CharAt(79, 4), ' ');

  PutText(79, 5, "z", 0x1F);
  EXPECT_EQ(CharAt(79, 5), ' ');
  Console().rightMargin = 0;
  PutText(79, 5, "zz", 0x1F);
  Console().rightMargin = 1;
  EXPECT_EQ(CharAt(79, 5), 'z');
  EXPECT_EQ(CharAt(0, 6), ' ');  // nothing spills into the next row
}

TEST(ScreenPrimitives, TextPrimitivesStopAtLengthsAndZero) {
  VirtualConsole console;
  PutTextN(10, 2, "abcdef", 0x1E, 3);
  EXPECT_EQ(RowText(2, 10, 4), "abc ");
  EXPECT_EQ(AttrAt(10, 2), 0x1E);
  PutText(10, 3, std::string_view("ab\0cd", 5), 0x1E);
  EXPECT_EQ(RowText(3, 10, 4), "ab  ");
  FillSpaces(70, 4, 50, 0x30);
  EXPECT_EQ(AttrAt(78, 4), 0x30);
  EXPECT_EQ(AttrAt(79, 4), 0x07);
  PutRun(70, 5, 10, 0xB0, 0x30);  // no margin for runs
  EXPECT_EQ(CharAt(79, 5), 0xB0);
  PutRun(75, 6, 50, 0xB0, 0x30);  // clipped at the row end instead of running on
  EXPECT_EQ(CharAt(0, 7), ' ');
}

TEST(ScreenPrimitives, WritesOutsideTheScreenAreDropped) {
  VirtualConsole console;
  ScreenCopy before = SaveScreen();
  PutCell(80, 0, 'x', 0x1F);
  PutCell(0, 25, 'x', 0x1F);
  PutCell(-1, 3, 'x', 0x1F);
  PutText(5, -1, "abc", 0x1F);
  PutText(-2, 25, "abc", 0x1F);
  PutRun(0, 30, 5, 'x', 0x1F);
  ShadeCell(100, 100);
  PutCentred(40, "title", 0x1F);
  EXPECT_EQ(SaveScreen(), before);
  // A box hanging over the bottom-right corner: the visible part is drawn, its shadow
  // and the rest are skipped.
  DrawBox(70, 20, 100, 40, 0x1F, Console().frames.Double, 1);
  EXPECT_EQ(RowText(20, 70, 10), "\xC9" + std::string(9, '\xCD'));
  EXPECT_EQ(RowText(24, 70, 10), "\xBA" + std::string(9, ' '));
  EXPECT_EQ(AttrAt(69, 24), 0x07);
}

TEST(ScreenPrimitives, DrawingBeforeTheScreenIsMeasuredIsHarmless) {
  VirtualConsole console;
  Console().cells.clear();
  Console().touchedRows.clear();
  PutText(0, 0, "x", 0x1F);
  DrawBox(0, 0, 10, 5, 0x1F, Console().frames.Double, 1);
  Flush();
  EXPECT_EQ(console.backend().shown(), std::vector<uint16_t>(80 * 25, 0x0720));
}

TEST(ScreenPrimitives, ShadeCellDarkensTheBackgroundAndFlipsBrightness) {
  VirtualConsole console;
  struct Shade {
    uint8_t before, after;
  };
  for (Shade s : {Shade{0x1F, 0x07}, Shade{0x74, 0x0C}, Shade{0x07, 0x0F}, Shade{0x9E, 0x86}}) {
    PutCell(3, 3, 'q', s.before);
    ShadeCell(3, 3);
    EXPECT_EQ(AttrAt(3, 3), s.after) << std::hex << int(s.before);
    EXPECT_EQ(CharAt(3, 3), 'q');
  }
}

TEST(ScreenPrimitives, DrawBoxWithShadowAndSwappedCorners) {
  VirtualConsole console;
  DrawBox(10, 5, 20, 8, 0x71, Console().frames.Double, 1);
  EXPECT_EQ(RowText(5, 10, 11), "\xC9" + std::string(9, '\xCD') + "\xBB");
  EXPECT_EQ(RowText(6, 10, 11), "\xBA" + std::string(9, ' ') + "\xBA");
  EXPECT_EQ(RowText(8, 10, 11), "\xC8" + std::string(9, '\xCD') + "\xBC");
  EXPECT_EQ(AttrAt(15, 6), 0x71);
  // Shadow: row 9 from column 12 to 20, columns 21-22 from row 6 to 9.
  EXPECT_EQ(AttrAt(11, 9), 0x07);
  for (int x = 12; x <= 20; ++x) EXPECT_EQ(AttrAt(x, 9), 0x0F) << x;
  for (int y = 6; y <= 9; ++y) {
    EXPECT_EQ(AttrAt(21, y), 0x0F) << y;
    EXPECT_EQ(AttrAt(22, y), 0x0F) << y;
  }
  EXPECT_EQ(AttrAt(21, 5), 0x07);
  EXPECT_EQ(AttrAt(23, 6), 0x07);

  ScreenCopy drawn = SaveScreen();
  VirtualConsole again;
  DrawBox(20, 8, 10, 5, 0x71, Console().frames.Double, 1);
  EXPECT_EQ(SaveScreen(), drawn);
}

TEST(ScreenPrimitives, DrawBoxFrameSetsAndDegenerateBoxes) {
  VirtualConsole console;
  DrawBox(0, 0, 4, 2, 0x30, Console().frames.Single, 0);
  EXPECT_EQ(RowText(0, 0, 5), "\xDA\xC4\xC4\xC4\xBF");
  EXPECT_EQ(RowText(2, 0, 5), "\xC0\xC4\xC4\xC4\xD9");
  EXPECT_EQ(AttrAt(5, 1), 0x07);  // no shadow
  DrawBox(10, 0, 14, 2, 0x30, Console().frames.HexWindow, 0);
  EXPECT_EQ(RowText(0, 10, 5), "\xCC\xCD\xCD\xCD\xB9");
  DrawBox(20, 4, 24, 4, 0x30, Console().frames.Double, 0);  // one row: the top third wins
  EXPECT_EQ(RowText(4, 20, 5), "\xC9\xCD\xCD\xCD\xBB");
  DrawBox(30, 4, 30, 6, 0x30, Console().frames.Double, 0);  // one column: the right character
  EXPECT_EQ(CharAt(30, 4), 0xBB);
  EXPECT_EQ(CharAt(30, 5), 0xBA);
  EXPECT_EQ(CharAt(30, 6), 0xBC);
  FrameChars custom;
  ASSERT_TRUE(ApplyFrameValue(custom, "single", "+-+| |+-+"));
  DrawBox(40, 4, 42, 6, 0x30, custom.Single, 0);
  EXPECT_EQ(RowText(4, 40, 3), "+-+");
}

TEST(ScreenPrimitives, PutCentredAndPutButton) {
  VirtualConsole console;
  PutCentred(2, "Error", 0x4E);  // x = (80 - 5) / 2 = 37
  EXPECT_EQ(RowText(2, 36, 7), " Error ");
  EXPECT_EQ(AttrAt(36, 2), 0x4E);
  EXPECT_EQ(AttrAt(42, 2), 0x4E);
  EXPECT_EQ(AttrAt(35, 2), 0x07);
  EXPECT_EQ(AttrAt(43, 2), 0x07);

  struct Button {
    const char* label;
    std::string want;
  };
  const Button buttons[] = {
      {"OK", "\x10" + std::string(6, ' ') + "OK" + std::string(6, ' ') + "\x11"},
      {"Overwrite", "\x10   Overwrite  \x11"},
      {"Cancel", "\x10    Cancel    \x11"},
      {"", "\x10" + std::string(14, ' ') + "\x11"},
      {"A label much too long", "\x10" "A label much t\x11"},
  };
  int y = 5;
  for (const Button& b : buttons) {
    PutButton(10, y, b.label, 0x1F);
    EXPECT_EQ(RowText(y, 10, 16), b.want) << b.label;
    EXPECT_EQ(CharAt(26, y), ' ') << b.label;
    ++y;
  }
}

TEST(ScreenPrimitives, SaveAndRestoreNest) {
  VirtualConsole console;
  PutText(0, 0, "base", 0x07);
  ScreenCopy outer = SaveScreen();
  PutText(0, 0, "menu", 0x30);
  ScreenCopy inner = SaveScreen();
  PutText(0, 0, "list", 0x1F);
  RestoreScreen(std::move(inner));
  EXPECT_EQ(RowText(0, 0, 4), "menu");
  EXPECT_EQ(AttrAt(0, 0), 0x30);
  RestoreScreen(std::move(outer));
  EXPECT_EQ(RowText(0, 0, 4), "base");
}

TEST(ScreenPrimitives, CursorPositionAndShape) {
  VirtualConsole console;
  SetCursorPos(12, 7);
  EXPECT_EQ(GetCursorPos(), 7 * 256 + 12);
  SetCursorShape(kCursorHidden);
  Flush();
  EXPECT_EQ(console.backend().cursorShape(), kCursorHidden);
  EXPECT_EQ(console.backend().cursorX(), 12);
  EXPECT_EQ(console.backend().cursorY(), 7);
}

TEST(ScreenGeometry, RowsAreRaisedTo25AndColumnsTakenAsTheyAre) {
  struct Geometry {
    int columns, lastRow, wantRows;
  };
  for (Geometry g : {Geometry{80, 19, 25}, Geometry{80, 24, 25}, Geometry{80, 49, 50},
                     Geometry{132, 42, 43}, Geometry{40, 24, 25}}) {
    VirtualConsole console(g.columns, g.lastRow);
    EXPECT_EQ(Console().rows, g.wantRows) << g.lastRow;
    EXPECT_EQ(Console().columns, g.columns);
    EXPECT_EQ(Console().bytesPerRow, 2 * g.columns);
    EXPECT_EQ(Console().screenBytes, 2 * g.columns * g.wantRows);
    EXPECT_EQ(Console().userScreen.size(), static_cast<size_t>(g.columns * g.wantRows));
  }
  VirtualConsole restore;  // back to 80 x 25 for the tests that follow
}

TEST(ScreenGeometry, StartScreenIsKeptShownAndGivenBack) {
  VirtualConsole console(80, 24, 0x1741);  // the user's screen: 'A' on blue
  VirtualBackend& vb = console.backend();
  vb.start.cursorPos = 0x0305;  // row 3, column 5
  vb.start.cursorShape = kCursorBlock;
  MeasureScreen();
  EXPECT_EQ(Console().startCursorPos, 0x0305);
  EXPECT_EQ(GetCursorPos(), 0x0305);
  SetCursorPos(40, 20);
  SetCursorShape(kCursorHidden);
  EXPECT_EQ(CharAt(0, 0), 'A');
  FillSpaces(0, 0, 80, 0x30);
  PutText(0, 0, "program", 0x30);

  vb.PushKey('x');  // Alt+F5 waits for one key, which is consumed
  ShowUserScreen();
  EXPECT_EQ(vb.userScreenShows(), 1);
  EXPECT_EQ(vb.userScreenSeen()[0], 0x1741);
  EXPECT_FALSE(vb.userScreenShowing());
  EXPECT_EQ(RowText(0, 0, 7), "program");
  EXPECT_EQ(vb.ScriptLeft(), 0u);

  RestoreStartScreen();
  EXPECT_TRUE(vb.givenBack());
  EXPECT_EQ(vb.shown()[0], 0x1741);
  EXPECT_EQ(vb.cursorX(), 5);  // the cursor where and as it was found
  EXPECT_EQ(vb.cursorY(), 3);
  EXPECT_EQ(vb.cursorShape(), kCursorBlock);
  EXPECT_TRUE(Console().userScreen.empty());
}

}  // namespace
}  // namespace zelt
