// PickList on the virtual console: geometry of centred and placed lists, the drawing of each
// kind of row, the keys with their wrap over separators and disabled items, hot and first
// letters, submenus, literal labels from data, and scrolling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "support/key_screens.h"
#include "support/screen_helpers.h"
#include "ui/pick_list.h"

namespace zelt {
namespace {

using test::KeyScreens;
using test::VirtualConsole;

std::vector<MenuItem> Items(std::initializer_list<std::pair<const char*, int>> list) {
  std::vector<MenuItem> items;
  for (auto [text, flags] : list) items.push_back(MenuItem{text, 0, flags});
  return items;
}

std::vector<MenuItem> Plain(int count, const std::string& prefix = "Item ") {
  std::vector<MenuItem> items;
  for (int i = 0; i < count; ++i) items.push_back(MenuItem{prefix + std::to_string(i)});
  return items;
}

TEST(PickList, Geometry) {
  struct Case {
    const char* name;
    int columns, lastRow;
    std::vector<MenuItem> items;
    int centred, left, top;
    int wantLeft, wantTop, wantRight, wantBottom;
  };
  const std::string thirty(30, 'x');
  const Case cases[] = {
      // w = 21; right - left = 22 is even, so left moves one further left.
      {"centred, short labels", 80, 24, Plain(3), 1, 0, 0, 28, 10, 51, 14},
      // 30 visible characters (the "&" does not count): w = 32.
      {"centred, 30-character label", 80, 24, {MenuItem{"&" + thirty}}, 1, 0, 0, 23, 11, 56, 13},
      {"19 characters still give w = 21", 80, 24, {MenuItem{std::string(19, 'y')}}, 1, 0, 0, 28, 11, 51, 13},
      {"21 characters give w = 23", 80, 24, {MenuItem{std::string(21, 'y')}}, 1, 0, 0, 27, 11, 52, 13},
      {"more items than rows", 80, 24, Plain(30), 1, 0, 0, 28, 2, 51, 22},
      {"centred on 132x43", 132, 42, Plain(3), 1, 0, 0, 54, 19, 77, 23},
      {"centred on a narrow screen", 10, 24, Plain(3), 1, 0, 0, 2, 10, 7, 14},
      {"placed", 80, 24, Plain(3), 0, 10, 5, 10, 5, 32, 9},
      {"placed near the right edge", 80, 24, Plain(3), 0, 70, 5, 70, 5, 77, 9},
      {"placed low: bottom at most H - 2", 80, 24, Plain(10), 0, 10, 20, 10, 20, 32, 23},
      {"placed beyond the right edge", 80, 24, Plain(3), 0, 79, 5, 79, 5, 81, 9},
      {"placed on the last row keeps one row", 80, 24, Plain(3), 0, 10, 24, 10, 24, 32, 26},
  };
  for (const Case& c : cases) {
    VirtualConsole console(c.columns, c.lastRow);
    KeyScreens screens;
    console.backend().PushKey(kKeyEsc);
    PickListSpec shape;
    shape.items = c.items;
    shape.centred = c.centred;
    shape.left = c.left;
    shape.top = c.top;
    ScreenCopy before = SaveScreen();
    EXPECT_EQ(PickList(shape, 0), kPickCancel) << c.name;
    EXPECT_EQ(shape.left, c.wantLeft) << c.name;
    EXPECT_EQ(shape.top, c.wantTop) << c.name;
    EXPECT_EQ(shape.right, c.wantRight) << c.name;
    EXPECT_EQ(shape.bottom, c.wantBottom) << c.name;
    EXPECT_EQ(shape.count, static_cast<int>(c.items.size())) << c.name;
    EXPECT_EQ(SaveScreen(), before) << c.name;
    if (c.wantRight < c.columns) {
      EXPECT_EQ(screens.First().Char(c.wantLeft, c.wantTop), 0xDA) << c.name;
      if (c.wantBottom <= c.lastRow) {
        EXPECT_EQ(screens.First().Char(c.wantRight, c.wantBottom), 0xD9) << c.name;
      }
    }
  }
}

TEST(PickList, DrawsEachKindOfRow) {
  VirtualConsole console;
  KeyScreens screens;
  PickListSpec sub;
  sub.items = Plain(2);
  PickListSpec shape;
  shape.left = 10;
  shape.top = 3;
  shape.items = Items({{"&Open", 0}, {"-", kItemDisabled}, {"Disa&bled", kItemDisabled}, {"Chec&ked", kItemChecked}});
  shape.items.push_back(MenuItem{"&Sub", 0, 0, nullptr, &sub});
  shape.items.push_back(MenuItem{"", 0, 0});  // ends the list
  shape.items.push_back(MenuItem{"never shown", 0, 0});
  console.backend().PushKeys({kKeyDown, kKeyEsc});
  EXPECT_EQ(PickList(shape, 33), kPickCancel);
  EXPECT_EQ(shape.count, 5);
  const auto& s = screens.First();
  EXPECT_EQ(s.context, 33);
  EXPECT_EQ(s.cursorShape, kCursorHidden);
  // w = 21: the frame from column 10 to 32, rows 3 to 9.
  EXPECT_EQ(s.Text(3, 10, 23), "\xDA" + std::string(21, '\xC4') + "\xBF");
  EXPECT_EQ(s.Attr(10, 3), 0x3E);  // MenuFrame
  EXPECT_EQ(s.Text(4, 11, 21), " Open" + std::string(16, ' '));
  EXPECT_EQ(s.Attr(11, 4), 0x0F);  // MenuSelected
  EXPECT_EQ(s.Attr(12, 4), 0x0C);  // MenuHotSelected on "O"
  EXPECT_EQ(s.Attr(13, 4), 0x0F);
  EXPECT_EQ(s.Text(5, 11, 21), std::string(21, '\xC4'));
  EXPECT_EQ(s.Attr(11, 5), 0x3E);
  EXPECT_EQ(s.Text(6, 11, 10), " Disabled ");
  EXPECT_EQ(s.Attr(16, 6), 0x38);  // MenuDisabled also on its hot letter
  EXPECT_EQ(s.Text(7, 11, 8), "\x07" "Checked");
  EXPECT_EQ(s.Attr(12, 7), 0x30);  // MenuText
  EXPECT_EQ(s.Attr(16, 7), 0x3E);  // MenuHot on "k"
  EXPECT_EQ(s.Char(31, 8), 0x10);  // submenu mark in the w-th column
  EXPECT_EQ(s.Char(32, 8), 0xB3);
  EXPECT_EQ(s.Char(10, 9), 0xC0);
  // Down skipped the separator and the disabled item.
  const auto& after = screens[1];
  EXPECT_EQ(after.Attr(12, 4), 0x3E);
  EXPECT_EQ(after.Attr(12, 7), 0x0F);
  EXPECT_EQ(after.Attr(16, 7), 0x0C);
}

TEST(PickList, LongLabelShowsItsEndAndDisabledCurrentColours) {
  VirtualConsole console;
  KeyScreens screens;
  PickListSpec shape;
  shape.left = 70;  // w is cut to 80 - 70 - 4 = 6: four characters of a label show
  shape.top = 2;
  shape.items = Items({{"abcdefgh", kItemDisabled}, {"xyz", 0}});
  console.backend().PushKey(kKeyEsc);
  PickList(shape, 0);
  EXPECT_EQ(screens.First().Text(3, 71, 6), " efgh ");
  EXPECT_EQ(screens.First().Attr(72, 3), 0x08);  // MenuDisabledSelected
  EXPECT_EQ(screens.First().Char(77, 3), 0xB3);
}

TEST(PickList, Keys) {
  // 0 Alpha, 1 separator, 2 Beta (disabled), 3 Gamma, 4 Golf, 5 Delta, 6 separator.
  const auto items = [] {
    return Items({{"&Alpha", 0}, {"-", kItemDisabled}, {"&Beta", kItemDisabled}, {"Gamma", 0}, {"Golf", 0},
                  {"&Delta", 0}, {"----", 0}});
  };
  struct Case {
    const char* name;
    int start;
    std::vector<KeyCode> keys;
    int result;
    int current;  // shape.current afterwards
  };
  const Case cases[] = {
      {"Enter chooses the current item", 0, {kKeyEnter}, 0, 0},
      {"Down skips separator and disabled", 0, {kKeyDown, kKeyEnter}, 3, 3},
      {"Down from the last wraps to the first", 5, {kKeyDown, kKeyEnter}, 0, 0},
      {"Up from the first wraps to the last enabled", 0, {kKeyUp, kKeyEnter}, 5, 5},
      {"Up skips disabled", 3, {kKeyUp, kKeyEnter}, 0, 0},
      {"End", 0, {kKeyEnd, kKeyEnter}, 5, 5},
      {"PgDn", 0, {kKeyPgDn, kKeyEnter}, 5, 5},
      {"Home", 4, {kKeyHome, kKeyEnter}, 0, 0},
      {"PgUp", 4, {kKeyPgUp, kKeyEnter}, 0, 0},
      {"hot letter chooses at once", 0, {0x2064}, 5, 5},
      {"hot letter in upper case", 3, {0x1E41}, 0, 0},
      {"first letter only moves", 0, {0x2267, kKeyEnter}, 3, 3},
      {"first letter again moves on", 0, {0x2267, 0x2267, kKeyEnter}, 4, 4},
      {"first letter wraps to the top", 0, {0x2267, 0x2267, 0x2267, kKeyEnter}, 3, 3},
      {"disabled item's hot letter does nothing", 0, {0x3062, kKeyEsc}, kPickCancel, 0},
      {"no match changes nothing", 3, {0x2D78, kKeyEnter}, 3, 3},
      {"Enter on a disabled item is ignored", 2, {kKeyEnter, kKeyDown, kKeyEnter}, 3, 3},
      {"current out of range starts at 0", 99, {kKeyEnter}, 0, 0},
      {"negative current starts at 0", -3, {kKeyEnter}, 0, 0},
      {"Esc", 3, {kKeyDown, kKeyEsc}, kPickCancel, 4},
      {"F10", 0, {kKeyF10}, kPickCancel, 0},
      {"Right", 0, {kKeyRight}, kPickRight, 0},
      {"Left", 0, {kKeyLeft}, kPickLeft, 0},
      {"other extended keys do nothing", 0, {kKeyF1 + 0x0100, kKeyIns, kKeyEnter}, 0, 0},
  };
  for (const Case& c : cases) {
    VirtualConsole console;
    for (KeyCode k : c.keys) console.backend().PushKey(k);
    PickListSpec shape;
    shape.items = items();
    shape.centred = 1;
    shape.current = c.start;
    ScreenCopy before = SaveScreen();
    EXPECT_EQ(PickList(shape, 0), c.result) << c.name;
    EXPECT_EQ(shape.current, c.current) << c.name;
    EXPECT_EQ(console.backend().ScriptLeft(), 0u) << c.name;
    EXPECT_EQ(SaveScreen(), before) << c.name;
  }
}

TEST(PickList, NoSelectableItemNeverLoops) {
  VirtualConsole console;
  PickListSpec shape;
  shape.centred = 1;
  shape.items = Items({{"-", 0}, {"&Gone", kItemDisabled}, {"-", kItemDisabled}});
  console.backend().PushKeys({kKeyUp, kKeyDown, kKeyHome, kKeyEnd, kKeyPgUp, kKeyPgDn, kKeyEnter, 0x2267, kKeyEsc});
  EXPECT_EQ(PickList(shape, 0), kPickCancel);
  EXPECT_EQ(shape.current, 0);
  EXPECT_EQ(console.backend().ScriptLeft(), 0u);
}

TEST(PickList, EmptyListReturnsAtOnce) {
  VirtualConsole console;
  PickListSpec shape;
  EXPECT_EQ(PickList(shape, 0), kPickCancel);
  shape.items = Items({{"", 0}, {"after the end", 0}});
  EXPECT_EQ(PickList(shape, 0), kPickCancel);
  EXPECT_EQ(shape.count, 0);
}

void OpenHandler(OpenTable&) {}
void QuitHandler(OpenTable&) {}

// A menu placed at (2, 1) of "&File" (opening the submenu "&New", "&Open" at (12, 5)) and "&Quit".
struct FileMenu {
  PickListSpec file, menu;
  FileMenu() {
    file.left = 12;
    file.top = 5;
    file.items = Items({{"&New", 0}, {"&Open", 0}});
    file.items[1].handler = OpenHandler;
    menu.left = 2;
    menu.top = 1;
    menu.items = Items({{"&File", 0}, {"&Quit", 0}});
    menu.items[0].submenu = &file;
    menu.items[1].handler = QuitHandler;
  }
};

TEST(PickList, Submenus) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    int result;
    MenuHandler handler;
  };
  const Case cases[] = {
      {"submenu choice returns its index", {kKeyEnter, kKeyDown, kKeyEnter}, 1, OpenHandler},
      {"hot letters through both lists", {0x2166, 0x186F}, 1, OpenHandler},
      {"Esc in the submenu goes back", {kKeyEnter, kKeyEsc, kKeyDown, kKeyEnter}, 1, QuitHandler},
      {"Right in the submenu closes all", {kKeyEnter, kKeyRight}, kPickRight, nullptr},
      {"Left in the submenu closes all", {kKeyEnter, kKeyLeft}, kPickLeft, nullptr},
      {"Esc in the parent", {kKeyEsc}, kPickCancel, nullptr},
  };
  for (const Case& c : cases) {
    VirtualConsole console;
    FileMenu m;
    PickListSpec& menu = m.menu;
    for (KeyCode k : c.keys) console.backend().PushKey(k);
    ChosenHandler() = nullptr;
    ScreenCopy before = SaveScreen();
    EXPECT_EQ(PickList(menu, 0), c.result) << c.name;
    EXPECT_EQ(ChosenHandler(), c.handler) << c.name;
    EXPECT_EQ(SaveScreen(), before) << c.name;
    EXPECT_EQ(console.backend().ScriptLeft(), 0u) << c.name;
  }
}

TEST(PickList, SubmenuDrawsOverItsParent) {
  VirtualConsole console;
  KeyScreens screens;
  FileMenu m;
  console.backend().PushKeys({kKeyEnter, kKeyEsc, kKeyEsc});
  EXPECT_EQ(PickList(m.menu, 7), kPickCancel);
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(screens[1].context, 7);  // the submenu takes the same help topic
  EXPECT_EQ(screens[1].Text(6, 13, 4), " New");
  EXPECT_EQ(screens[1].Text(2, 3, 5), " File");
  EXPECT_EQ(screens[2].Char(12, 5), ' ');  // back in the parent: the submenu is gone
}

TEST(PickList, LiteralLabelsFromData) {
  VirtualConsole console;
  KeyScreens screens;
  PickListSpec shape;
  shape.left = 5;
  shape.top = 2;
  shape.items = LiteralItems({"R&D", "-1", "", "&Sales"});
  // "d" is no hot letter here and "-" only moves to "-1" as its first letter.
  console.backend().PushKeys({0x2064, kKeyDown, kKeyDown, 0x0C2D, 0x2064, kKeyEnter});
  EXPECT_EQ(PickList(shape, 0), 1);
  EXPECT_EQ(shape.count, 4);
  const auto& s = screens.First();
  EXPECT_EQ(s.Text(3, 6, 5), " R&D ");
  EXPECT_EQ(s.Attr(8, 3), 0x0F);  // no hot colour on the "&" or after it
  EXPECT_EQ(s.Attr(9, 3), 0x0F);
  EXPECT_EQ(s.Text(4, 6, 4), " -1 ");
  EXPECT_EQ(s.Text(5, 6, 4), "    ");
  EXPECT_EQ(s.Text(6, 6, 8), " &Sales ");
  EXPECT_EQ(screens[2].Attr(7, 4), 0x0F);  // Down selected "-1"
  EXPECT_EQ(screens[3].Attr(7, 5), 0x0F);  // then the empty label
}

TEST(PickList, MenuSeparatorDashIsNotLiteral) {
  VirtualConsole console;
  PickListSpec shape;
  shape.centred = 1;
  shape.items = {MenuItem{"&Add"}, MenuItem{"-", 0, kItemDisabled}, MenuItem::Literal("-data")};
  console.backend().PushKeys({kKeyDown, kKeyEnter});
  EXPECT_EQ(PickList(shape, 0), 2);
}

TEST(PickList, ScrollsToKeepTheCurrentItemVisible) {
  VirtualConsole console;
  KeyScreens screens;
  PickListSpec shape;
  shape.centred = 1;
  shape.items = Plain(30);  // rows 3 to 21 show 19 items
  console.backend().PushKeys({kKeyEnd, kKeyUp, kKeyHome, kKeyUp, kKeyEsc});
  PickList(shape, 0);
  EXPECT_EQ(screens[0].Text(3, 30, 6), "Item 0");
  EXPECT_EQ(screens[1].Text(21, 30, 7), "Item 29");  // End: the last item on the last row
  EXPECT_EQ(screens[1].Text(3, 30, 7), "Item 11");
  EXPECT_EQ(screens[2].Text(3, 30, 7), "Item 11");  // Up inside the rows does not scroll
  EXPECT_EQ(screens[2].Attr(29, 20), 0x0F);
  EXPECT_EQ(screens[3].Text(3, 30, 6), "Item 0");
  EXPECT_EQ(screens[4].Text(21, 30, 7), "Item 29");  // Up from the top wraps and scrolls
  EXPECT_EQ(shape.first, 11);

  // Reopened on item 25: it starts on the last row.
  console.backend().PushKey(kKeyEsc);
  shape.current = 25;
  PickList(shape, 0);
  EXPECT_EQ(shape.first, 7);
  EXPECT_EQ(screens[5].Text(21, 30, 7), "Item 25");
  EXPECT_EQ(screens[5].Attr(29, 21), 0x0F);
}

}  // namespace
}  // namespace zelt
