// EditLine: a table of key sequences with the text, cursor, scroll, cursor shape and the
// last key's consumption they lead to; drawing (plain, scrolled, masked, tabs); the text
// clipboard; and the replay of the fuzz target's seed corpus.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../fuzz/edit_line_stream.h"
#include "console/screen.h"
#include "support/screen_helpers.h"
#include "ui/edit_line.h"
#include "ui/text_clipboard.h"

namespace zelt {
namespace {

using test::AttrAt;
using test::RowText;
using test::VirtualConsole;

constexpr KeyCode kCtrlC = 0x2E03, kCtrlK = 0x250B, kCtrlQ = 0x1011, kCtrlV = 0x2F16, kCtrlX = 0x2D18,
                  kCtrlY = 0x1519;
constexpr KeyCode kBs = kKeyBackspace;

struct Case {
  const char* name;
  int width, maxLength;
  const char* text;
  std::vector<KeyCode> keys;
  std::string wantText;
  int cursor, scroll;
  int consumed = 1;  // result of the last key
  uint16_t shape = kCursorUnderline;
  int decimals = 0;
  int allowEnd = 0;
  const char* allowed = nullptr;
  const char* clipboard = nullptr;
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    VirtualConsole console;
    if (c.clipboard) ClipboardPut(c.clipboard);
    else ClipboardClear();
    EditLine e = CreateEditLine(10, 5, c.width, c.maxLength, c.text, 0x1F,
                                c.allowed ? std::optional<std::string>(c.allowed) : std::nullopt);
    e.decimals = c.decimals;
    e.allowEnd = c.allowEnd;
    int consumed = -1;
    for (KeyCode k : c.keys) consumed = EditLineKey(e, k);
    EXPECT_EQ(e.text, c.wantText) << c.name;
    EXPECT_EQ(e.cursor, c.cursor) << c.name;
    EXPECT_EQ(e.scroll, c.scroll) << c.name;
    EXPECT_EQ(consumed, c.consumed) << c.name;
    EXPECT_EQ(Console().cursorShape, c.shape) << c.name;
    EXPECT_EQ(Console().cursorX, 10 + e.cursor - e.scroll) << c.name;
  }
}

TEST(EditLine, TypingAndTheFirstKey) {
  RunCases({
      {"a fresh editor's first character replaces the text", 10, 10, "ABC", {'X'}, "X", 1, 0},
      {"after Home the character is inserted", 10, 10, "ABC", {kKeyHome, 'X'}, "XABC", 1, 0},
      {"any extended key starts the editor", 10, 10, "ABC", {kKeyUp, 'X'}, "XABC", 1, 0},
      {"Backspace does not start it", 10, 10, "ABC", {kBs, 'X'}, "X", 1, 0},
      {"overwrite mode replaces", 10, 10, "ABC", {kKeyIns, 'X', 'Y'}, "XYC", 2, 0, 1, kCursorHalfBlock},
      {"overwrite at the end grows", 10, 10, "AB", {kKeyIns, kKeyEnd, 'C'}, "ABC", 3, 0, 1, kCursorHalfBlock},
      {"insert at maximum drops the last", 10, 4, "ABCD", {kKeyHome, 'X'}, "XABC", 1, 0},
      {"at maximum - 1 the cursor stays", 10, 3, "", {'a', 'b', 'c', 'd'}, "abd", 2, 0},
      {"allow end: the cursor reaches the maximum", 10, 3, "", {'a', 'b', 'c', 'd'}, "abc", 3, 0, 1,
       kCursorUnderline, 0, 1},
      {"maximum 0 takes nothing", 10, 0, "", {'a', 'b'}, "", 0, 0},
      {"allowed characters refuse others", 10, 10, "12", {kKeyHome, 'a'}, "12", 0, 0, 1, kCursorUnderline, 0, 0,
       "0123456789"},
      {"allowed characters take theirs", 10, 10, "12", {kKeyEnd, '3'}, "123", 3, 0, 1, kCursorUnderline, 0, 0,
       "0123456789"},
      {"Ctrl+Q, Ctrl+C types code 3", 10, 10, "AB", {kKeyHome, kCtrlQ, kCtrlC}, "\x03" "AB", 1, 0},
      {"Ctrl+Q shows a block cursor", 10, 10, "AB", {kCtrlQ}, "AB", 0, 0, 1, kCursorBlock},
      {"Ctrl+Q then a disallowed control key is refused", 10, 10, "1", {kKeyEnd, kCtrlQ, kCtrlC}, "1", 1, 0, 1,
       kCursorBlock, 0, 0, "0123456789"},
      {"Ctrl+Backspace is Backspace", 10, 10, "ABC", {kKeyEnd, kKeyCtrlBackspace}, "AB", 2, 0},
  });
}

TEST(EditLine, NumericMode) {
  RunCases({
      // 12 right-aligned in 10 - 2 - 1 = 7 columns, then the point; the cursor after it.
      {"point aligns the integer part", 10, 10, "", {'1', '2', '.'}, "     12.", 8, 0, 1, kCursorUnderline, 2},
      {"comma does the same", 10, 10, "", {'1', '2', ','}, "     12.", 8, 0, 1, kCursorUnderline, 2},
      {"point in a narrow view scrolls", 4, 10, "", {'1', '2', '.'}, "     12.", 8, 5, 1, kCursorUnderline, 2},
      {"an existing point: the cursor goes after it", 10, 10, "12.5", {kKeyHome, '.'}, "12.5", 3, 0, 1,
       kCursorUnderline, 2},
      {"then the decimals are typed", 10, 10, "", {'7', '.', '2', '5'}, "      7.25", 9, 0, 1, kCursorUnderline,
       2},
      // The integer part already fills more than its columns: the point still fits.
      {"long integer part, room for the point", 10, 5, "1234", {kKeyEnd, '.'}, "1234.", 4, 0, 1,
       kCursorUnderline, 2},
      // A full text gets no point: it never grows beyond the maximum.
      {"full text takes no point", 10, 5, "12345", {kKeyHome, '.'}, "12345", 4, 0, 1, kCursorUnderline, 2},
      {"full text, allow end", 10, 5, "1234", {kKeyEnd, '5', '.'}, "12345", 5, 0, 1, kCursorUnderline, 2, 1},
      {"no room before the decimals", 10, 2, "", {'.'}, ".", 1, 0, 1, kCursorUnderline, 2, 1},
  });
}

TEST(EditLine, ControlKeysAndClipboard) {
  RunCases({
      {"Backspace deletes before the cursor", 10, 10, "ABC", {kKeyEnd, kBs}, "AB", 2, 0},
      {"Backspace at 0 changes nothing", 10, 10, "ABC", {kKeyHome, kBs}, "ABC", 0, 0},
      {"Ctrl+K cuts at the cursor", 10, 10, "ABCDE", {kKeyHome, kKeyRight, kKeyRight, kCtrlK}, "AB", 2, 0},
      {"Ctrl+Y clears", 4, 10, "ABCDEFG", {kKeyEnd, kCtrlY}, "", 0, 0},
      {"Ctrl+X then Ctrl+V puts it back", 10, 10, "ABC", {kCtrlX, kCtrlV}, "ABC", 0, 0},
      {"Ctrl+C then Ctrl+V in the middle", 10, 10, "AB", {kCtrlC, kKeyHome, kKeyRight, kCtrlV}, "AABB", 1, 0},
      {"Ctrl+V in a fresh editor replaces", 10, 10, "ABC", {kCtrlV}, "xy", 0, 0, 1, kCursorUnderline, 0, 0,
       nullptr, "xy"},
      {"Ctrl+V stops at CR", 10, 10, "AB", {kKeyEnd, kCtrlV}, "ABxy", 2, 0, 1, kCursorUnderline, 0, 0, nullptr,
       "xy\r\nz"},
      {"Ctrl+V stops at LF", 10, 10, "AB", {kKeyEnd, kCtrlV}, "ABp", 2, 0, 1, kCursorUnderline, 0, 0, nullptr,
       "p\nq"},
      {"Ctrl+V stops at a lone CR", 10, 10, "AB", {kKeyEnd, kCtrlV}, "ABp", 2, 0, 1, kCursorUnderline, 0, 0,
       nullptr, "p\rq"},
      {"Ctrl+V is cut to the maximum", 10, 4, "ABC", {kKeyEnd, kCtrlV}, "ABCx", 3, 0, 1, kCursorUnderline, 0, 0,
       nullptr, "xyz"},
      {"Ctrl+V with an empty clipboard", 10, 10, "ABC", {kCtrlV, 'X'}, "X", 1, 0},
      {"Tab is left to the owner", 10, 10, "ABC", {kKeyTab}, "ABC", 0, 0, 0},
      {"Enter is left to the owner", 10, 10, "ABC", {kKeyEnter}, "ABC", 0, 0, 0},
      {"Esc is left to the owner", 10, 10, "ABC", {kKeyEsc}, "ABC", 0, 0, 0},
      {"key code 0 is left to the owner", 10, 10, "ABC", {kKeyHome, 0}, "ABC", 0, 0, 0},
  });
}

TEST(EditLine, MovementKeysAndScrolling) {
  RunCases({
      {"typing scrolls", 5, 20, "", {'a', 'b', 'c', 'd', 'e', 'f', 'g'}, "abcdefg", 7, 3},
      {"Home", 5, 20, "abcdefg", {kKeyEnd, kKeyHome}, "abcdefg", 0, 0},
      {"Left scrolls back one at a time", 5, 20, "abcdefg", {kKeyEnd, kKeyLeft, kKeyLeft, kKeyLeft, kKeyLeft,
                                                             kKeyLeft}, "abcdefg", 2, 2},
      {"Left at 0 is left to the owner", 5, 20, "ab", {kKeyLeft}, "ab", 0, 0, 0},
      {"Right at the end is left to the owner", 5, 20, "ab", {kKeyEnd, kKeyRight}, "ab", 2, 0, 0},
      {"Right stops at maximum - 1", 10, 3, "abc", {kKeyRight, kKeyRight, kKeyRight}, "abc", 2, 0, 0},
      {"Right with allow end", 10, 3, "abc", {kKeyRight, kKeyRight, kKeyRight}, "abc", 3, 0, 1,
       kCursorUnderline, 0, 1},
      {"End stops after the last non-blank", 10, 10, "AB   ", {kKeyEnd}, "AB   ", 2, 0},
      {"a second End goes to the very end", 10, 10, "AB   ", {kKeyEnd, kKeyEnd}, "AB   ", 5, 0},
      {"a third End comes back", 10, 10, "AB   ", {kKeyEnd, kKeyEnd, kKeyEnd}, "AB   ", 2, 0},
      {"End on a full text stops at maximum - 1", 5, 10, "ABCDEFGHIJ", {kKeyEnd}, "ABCDEFGHIJ", 9, 5},
      {"End on a full text with allow end", 5, 10, "ABCDEFGHIJ", {kKeyEnd}, "ABCDEFGHIJ", 10, 6, 1,
       kCursorUnderline, 0, 1},
      {"Delete", 10, 10, "ABC", {kKeyDel}, "BC", 0, 0},
      {"Delete at the end", 10, 10, "ABC", {kKeyEnd, kKeyDel}, "ABC", 3, 0},
      {"Ctrl+Right over a word", 10, 10, "ab cd  ef", {kKeyCtrlRight}, "ab cd  ef", 2, 0},
      {"Ctrl+Right over blanks and a word", 10, 10, "ab cd  ef", {kKeyCtrlRight, kKeyCtrlRight}, "ab cd  ef", 5,
       0},
      {"Ctrl+Right to the end", 10, 10, "ab cd  ef", {kKeyCtrlRight, kKeyCtrlRight, kKeyCtrlRight}, "ab cd  ef",
       9, 0},
      {"Ctrl+Right within the limit", 10, 5, "abcde", {kKeyCtrlRight}, "abcde", 4, 0},
      {"Ctrl+Left", 10, 10, "ab cd  ef", {kKeyEnd, kKeyCtrlLeft}, "ab cd  ef", 7, 0},
      {"Ctrl+Left twice", 10, 10, "ab cd  ef", {kKeyEnd, kKeyCtrlLeft, kKeyCtrlLeft}, "ab cd  ef", 3, 0},
      {"Ctrl+Left to the start", 10, 10, "ab cd  ef", {kKeyEnd, kKeyCtrlLeft, kKeyCtrlLeft, kKeyCtrlLeft},
       "ab cd  ef", 0, 0},
      {"Up is left to the owner", 10, 10, "ab", {kKeyUp}, "ab", 0, 0, 0},
      {"Insert twice is insert again", 10, 10, "ab", {kKeyIns, kKeyIns}, "ab", 0, 0, 1, kCursorUnderline},
  });
}

TEST(EditLine, CreateClampsWidthAndText) {
  EditLine e = CreateEditLine(0, 0, 0, 3, std::string_view("abcdef"), 0x1F);
  EXPECT_EQ(e.width, 1);
  EXPECT_EQ(e.text, "abc");
  EXPECT_EQ(e.textColor, 0x1F);
  EXPECT_EQ(e.fillColor, 0x1F);
  EXPECT_EQ(e.fillChar, ' ');
  EXPECT_EQ(e.mode, 0);
  EditLine n = CreateEditLine(0, 0, -5, -2, std::string_view("ab\0cd", 5), 0x1F);
  EXPECT_EQ(n.width, 1);
  EXPECT_EQ(n.maxLength, 0);
  EXPECT_EQ(n.text, "");
  EditLine nul = CreateEditLine(0, 0, 5, 10, std::string_view("ab\0cd", 5), 0x1F);
  EXPECT_EQ(nul.text, "ab");
}

TEST(EditLine, WidthOneScrollsOneCharacterAtATime) {
  VirtualConsole console;
  EditLine e = CreateEditLine(3, 2, -4, 10, "", 0x1F);
  for (KeyCode k : {'a', 'b', 'c'}) EditLineKey(e, k);
  EXPECT_EQ(e.cursor, 3);
  EXPECT_EQ(e.scroll, 3);
  EditLineKey(e, kKeyLeft);
  EXPECT_EQ(RowText(2, 3, 1), "c");
  EXPECT_EQ(Console().cursorX, 3);
}

TEST(EditLine, SetTextClampsCursorAndScroll) {
  EditLine e = CreateEditLine(0, 0, 4, 20, "abcdefghijkl", 0x1F);
  EditLineKey(e, kKeyEnd);
  ASSERT_EQ(e.cursor, 12);
  SetEditLineText(e, "xy");
  EXPECT_EQ(e.cursor, 2);
  EXPECT_EQ(e.scroll, 0);  // the whole short text in view
  e.text = std::string(30, 'z');  // an owner wrote past the maximum
  e.cursor = 40;
  ClampEditLine(e);
  EXPECT_EQ(e.text.size(), 20u);
  EXPECT_EQ(e.cursor, 20);
  EXPECT_EQ(e.scroll, 17);
}

TEST(EditLine, Drawing) {
  VirtualConsole console;
  EditLine e = CreateEditLine(10, 5, 6, 20, "ab\tcdefghij", 0x0F);
  e.fillColor = 0x30;
  e.fillChar = 0xB0;
  ShowEditLine(e);
  EXPECT_EQ(RowText(5, 9, 8), " ab\tcde ");
  EXPECT_EQ(AttrAt(15, 5), 0x0F);
  EXPECT_EQ(Console().cursorX, 10);
  EXPECT_EQ(Console().cursorY, 5);

  e.mode |= kEditTabsAsBlanks;
  DrawEditLine(e);
  EXPECT_EQ(RowText(5, 10, 6), "ab cde");

  SetEditLineText(e, "abc");
  DrawEditLine(e);
  EXPECT_EQ(RowText(5, 10, 6), "abc\xB0\xB0\xB0");
  EXPECT_EQ(AttrAt(13, 5), 0x30);

  e.mode |= kEditMasked;
  SetEditLineText(e, "secret password");
  DrawEditLine(e);
  EXPECT_EQ(RowText(5, 9, 8), " ****** ");  // cut at the width

  // Scrolled: the text from the scroll position; the cursor on its column.
  e.mode = kEditStarted;
  SetEditLineText(e, "0123456789");
  EditLineKey(e, kKeyEnd);
  EXPECT_EQ(e.scroll, 5);
  EXPECT_EQ(RowText(5, 10, 6), "56789\xB0");
  EXPECT_EQ(Console().cursorX, 15);
}

TEST(EditLine, RefusedCharacterDrawsNothing) {
  VirtualConsole console;
  EditLine e = CreateEditLine(10, 5, 6, 20, "12", 0x0F, std::string("0123456789"));
  EXPECT_EQ(EditLineKey(e, 'x'), 1);
  EXPECT_EQ(RowText(5, 10, 2), "  ");  // never drawn
  EXPECT_EQ(e.modified, 0);
  EXPECT_EQ(EditLineKey(e, '3'), 1);
  EXPECT_EQ(RowText(5, 10, 2), "3 ");
  EXPECT_EQ(e.modified, 1);
}

TEST(TextClipboard, HoldsOneTextOrNone) {
  ClipboardClear();
  EXPECT_FALSE(ClipboardGet().has_value());
  ClipboardPut(std::string_view("a\0b", 3));
  EXPECT_EQ(ClipboardGet(), std::string("a\0b", 3));
  std::string copy = *ClipboardGet();
  copy[0] = 'z';
  EXPECT_EQ(ClipboardGet()->front(), 'a');  // each reader gets its own copy
  ClipboardPut("");
  EXPECT_EQ(ClipboardGet(), std::string());
}

TEST(EditLine, FuzzSeedCorpusKeepsTheInvariant) {
  VirtualConsole console;
  const std::filesystem::path dir = std::filesystem::path(ZELT_TEST_DATA) / "edit_line_keys";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(fuzz::ReplayEditLineKeys(bytes.data(), bytes.size()), "") << entry.path();
    ++seeds;
  }
  EXPECT_GE(seeds, 5);
}

}  // namespace
}  // namespace zelt
