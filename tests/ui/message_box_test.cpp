// MessageBox on the virtual console: its layout and colours in both styles, the starting
// button, the keys, the screen put back, and only the button row redrawn between keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "support/screen_helpers.h"
#include "ui/message_box.h"

namespace zelt {
namespace {

using test::AttrAt;
using test::CharAt;
using test::RowText;
using test::VirtualConsole;

// Keeps a copy of the screen as the box showed it while waiting for its first key.
struct BoxSnapshot {
  ScreenCopy screen;
  int context = -1;
  std::vector<std::vector<int>> touchedRows;
  BoxSnapshot(VirtualBackend& vb) {
    StandardIdleRoutine() = [this, &vb](int ctx, int, int, int) {
      if (screen.empty()) {
        screen = SaveScreen();
        context = ctx;
      }
      touchedRows.push_back(vb.lastTouchedRows());
      return 0;
    };
  }
  uint16_t At(int x, int y) const { return screen[static_cast<size_t>(y) * Console().columns + x]; }
  uint8_t Char(int x, int y) const { return static_cast<uint8_t>(At(x, y)); }
  uint8_t Attr(int x, int y) const { return static_cast<uint8_t>(At(x, y) >> 8); }
  std::string Text(int y, int x, int n) const {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(Char(x + i, y));
    return s;
  }
};

std::string Button(const std::string& label) {
  int after = (14 - static_cast<int>(label.size())) / 2;
  int before = 14 - static_cast<int>(label.size()) - after;
  return "\x10" + std::string(before, ' ') + label + std::string(after, ' ') + "\x11";
}

TEST(MessageBox, OneLineOkCancelOccupiesRows9To15) {
  VirtualConsole console;
  VirtualBackend& vb = console.backend();
  BoxSnapshot box(vb);
  ScreenCopy before = SaveScreen();
  vb.PushKey(kKeyEnter);
  EXPECT_EQ(MessageBox("Do you wish to zap database?", "Attention", "OK\nCancel", 0, 7), 0);
  EXPECT_EQ(box.context, 7);

  // n = 36: box from column 20 to 59, rows 9 to 15.
  EXPECT_EQ(box.Char(20, 9), 0xC9);
  EXPECT_EQ(box.Char(59, 9), 0xBB);
  EXPECT_EQ(box.Char(20, 15), 0xC8);
  EXPECT_EQ(box.Char(59, 15), 0xBC);
  EXPECT_EQ(box.Char(20, 8), ' ');
  EXPECT_EQ(box.Text(9, 34, 11), " Attention ");
  EXPECT_EQ(box.Attr(34, 9), 0x74);  // MBtitle
  EXPECT_EQ(box.Attr(21, 9), 0x71);  // MBtext1
  EXPECT_EQ(box.Text(11, 25, 30), " Do you wish to zap database? ");
  EXPECT_EQ(box.Attr(26, 11), 0x71);
  EXPECT_EQ(box.Text(13, 21, 38), std::string(38, '\xC4'));
  EXPECT_EQ(box.Char(20, 13), 0xBA);
  EXPECT_EQ(box.Text(14, 23, 16), Button("OK"));
  EXPECT_EQ(box.Text(14, 41, 16), Button("Cancel"));
  EXPECT_EQ(box.Attr(23, 14), 0x1F);  // selected: MBtext2
  EXPECT_EQ(box.Attr(41, 14), 0x71);
  // Shadow under and right of the box.
  EXPECT_EQ(box.Attr(22, 16), 0x0F);
  EXPECT_EQ(box.Attr(21, 16), 0x07);
  EXPECT_EQ(box.Attr(60, 10), 0x0F);
  EXPECT_EQ(box.Attr(61, 16), 0x0F);
  EXPECT_EQ(box.Attr(60, 9), 0x07);

  EXPECT_EQ(SaveScreen(), before);  // the caller's screen is back
}

TEST(MessageBox, ErrorStyleColours) {
  VirtualConsole console;
  VirtualBackend& vb = console.backend();
  BoxSnapshot box(vb);
  vb.PushKey(kKeyEsc);
  EXPECT_EQ(MessageBox("Cannot open file", "Error", "OK", 1, 100), -1);
  EXPECT_EQ(box.Text(9, 36, 7), " Error ");
  EXPECT_EQ(box.Attr(37, 9), 0x4E);     // ErrorText1
  EXPECT_EQ(box.Attr(30, 11), 0x4F);    // ErrorFrame
  EXPECT_EQ(box.Text(14, 32, 16), Button("OK"));  // one button: from W / 2 - 8
  EXPECT_EQ(box.Attr(32, 14), 0x0F);    // always selected: ErrorText2
}

TEST(MessageBox, KeysAndStartingButton) {
  struct Run {
    const char* name;
    const char* buttons;
    int style;
    std::vector<KeyCode> keys;
    int result;
  };
  const Run runs[] = {
      {"Enter on the first", "OK\nCancel", 0, {kKeyEnter}, 0},
      {"Right then Enter", "OK\nCancel", 0, {kKeyRight, kKeyEnter}, 1},
      {"Right wraps to the first", "OK\nCancel", 0, {kKeyRight, kKeyRight, kKeyEnter}, 0},
      {"Left from the first is the last", "Yes\nNo\nAll\nCancel", 0, {kKeyLeft, kKeyEnter}, 3},
      {"Left, Left", "Yes\nNo\nAll\nCancel", 0, {kKeyLeft, kKeyLeft, kKeyEnter}, 2},
      {"Esc cancels", "OK\nCancel", 0, {kKeyRight, kKeyEsc}, -1},
      {"F10 cancels", "OK\nCancel", 0, {kKeyF10}, -1},
      {"style 256 starts on the second", "OK\nCancel", 256, {kKeyEnter}, 1},
      {"style 512 starts on the last", "OK\nCancel", 512, {kKeyEnter}, 1},
      {"style 257: error colours, second", "OK\nCancel", 257, {kKeyEnter}, 1},
      {"other keys do nothing", "OK\nCancel", 0, {0x1E61, kKeyUp, kKeyTab, kKeyEnter}, 0},
      {"keypad Enter", "OK\nCancel", 256, {0xE00D}, 1},
      {"single button Enter", "OK", 0, {kKeyEnter}, 0},
      {"single button Esc", "OK", 0, {kKeyEsc}, -1},
  };
  for (const Run& r : runs) {
    VirtualConsole console;
    for (KeyCode k : r.keys) console.backend().PushKey(k);
    EXPECT_EQ(MessageBox("Text", "Title", r.buttons, r.style, 0), r.result) << r.name;
    EXPECT_EQ(console.backend().ScriptLeft(), 0u) << r.name;
  }
}

TEST(MessageBox, OnlyTheButtonRowIsRedrawnBetweenKeys) {
  VirtualConsole console;
  VirtualBackend& vb = console.backend();
  BoxSnapshot box(vb);
  SetCursorShape(kCursorHidden);
  vb.PushKeys({kKeyRight, 0x1E61, kKeyLeft, kKeyEnter});
  EXPECT_EQ(MessageBox("Save changes?", "Attention", "Save\nDon't save\nCancel", 0, 9), 0);
  // The idle routine runs before each flush, so it sees the rows of the flush before it:
  // the whole box before the first key, then only the button row.
  ASSERT_EQ(box.touchedRows.size(), 4u);
  EXPECT_GT(box.touchedRows[1].size(), 1u);
  EXPECT_EQ(box.touchedRows[2], std::vector<int>{14});
  EXPECT_EQ(box.touchedRows[3], std::vector<int>{14});
}

TEST(MessageBox, WidensForLongLinesAndTitlesAndStacksLines) {
  struct Layout {
    const char* name;
    std::string text, title, buttons;
    int top, bottom, left, right, separator, buttonRow, firstButton;
  };
  // The buttons start at (W - 18 * b) / 2 + 1 whatever the box's width.
  const Layout layouts[] = {
      {"long line", std::string(50, 'x'), "T", "OK\nCancel", 9, 15, 13, 66, 13, 14, 23},
      {"long title", "x", std::string(40, 't'), "OK\nCancel", 9, 15, 16, 63, 13, 14, 23},
      {"three lines", "one\ntwo\nthree", "T", "OK\nCancel", 8, 16, 20, 59, 14, 15, 23},
      {"three buttons", "x", "T", "Insert\nOverwrite\nCancel", 9, 15, 11, 68, 13, 14, 14},
  };
  for (const Layout& l : layouts) {
    VirtualConsole console;
    BoxSnapshot box(console.backend());
    console.backend().PushKey(kKeyEsc);
    MessageBox(l.text, l.title, l.buttons, 0, 0);
    EXPECT_EQ(box.Char(l.left, l.top), 0xC9) << l.name;
    EXPECT_EQ(box.Char(l.right, l.bottom), 0xBC) << l.name;
    EXPECT_EQ(box.Char(l.left + 1, l.separator), 0xC4) << l.name;
    EXPECT_EQ(box.Char(l.right - 1, l.separator), 0xC4) << l.name;
    EXPECT_EQ(box.Char(l.firstButton, l.buttonRow), 0x10) << l.name;
    EXPECT_EQ(box.Char(l.firstButton + 15, l.buttonRow), 0x11) << l.name;
    EXPECT_EQ(box.Char(l.firstButton + 18, l.buttonRow), 0x10) << l.name;
  }
}

TEST(MessageBox, BoxLargerThanTheScreenStaysInside) {
  VirtualConsole console;
  console.backend().PushKey(kKeyEnter);
  std::string text;
  for (int i = 0; i < 40; ++i) text += std::string(120, 'x') + "\n";
  ScreenCopy before = SaveScreen();
  EXPECT_EQ(MessageBox(text, std::string(200, 't'), "A button label over fourteen\nB", 0, 0), 0);
  EXPECT_EQ(SaveScreen(), before);
}

}  // namespace
}  // namespace zelt
