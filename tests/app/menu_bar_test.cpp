// The menu bar: titles and their columns, moving between menus, reopening on the last item,
// the status line after the bar, item states by program state, and the Favorites menu.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <span>
#include <string>

#include "app/list_file.h"
#include "app/main_loop.h"
#include "app/menu_bar.h"
#include "browse/view_harness.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "support/key_screens.h"
#include "table/filter.h"
#include "table/sort.h"
#include "ui/edit_text_file.h"

namespace zelt {
namespace {

constexpr KeyCode kAltF = 0x2100, kAltV = 0x2F00, kAltE = 0x1200, kAltM = 0x3200, kAltT = 0x1400,
                  kAltO = 0x1800, kAltH = 0x2300;

class MenuBar : public test::ViewTest {
 protected:
  OpenTable& Table(const std::string& name = "a.dbf", int records = 3) {
    return Open(test::WriteNumberedTable(dir_.File(name), records));
  }
  // The flags of the item with this label in a menu, after the states are set.
  int Flags(int menu, std::string_view label) {
    UpdateMenuStates(MenuTableOf(menu), *CurrentTable());
    for (const MenuItem& item : MenuSpec(MenuTableOf(menu)).items)
      if (item.text == label) return item.flags;
    ADD_FAILURE() << "no item " << label;
    return -1;
  }
  // The title of the menu shown, found by its attribute on row 0.
  static std::string SelectedTitle(const test::WaitScreen& s) {
    std::string title;
    for (int x = 0; x < 80; ++x)
      if (s.Attr(x, 0) == Console().colors.MenuSelected) title.push_back(char(s.Char(x, 0)));
    return title;
  }
};

TEST_F(MenuBar, AltLettersOpenTheirMenuUnderItsTitle) {
  Table();
  DrawAll();
  const std::pair<KeyCode, const char*> keys[] = {{kAltF, " File "},     {kAltV, " View "},
                                                  {kAltE, " Edit "},     {kAltM, " Commands "},
                                                  {kAltT, " Tools "},    {kAltO, " Favorites "},
                                                  {kAltH, " Help "}};
  for (int menu = 0; menu < kMenuCount; ++menu) {
    test::KeyScreens screens;
    backend().PushKey(kKeyEsc);
    HandleKey(keys[menu].first);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(SelectedTitle(screens.First()), keys[menu].second);
    EXPECT_EQ(screens.First().context, kMenuHelpBase + menu);
    // The pull-down's frame starts under the title.
    EXPECT_EQ(screens.First().Char(MenuTitleColumn(menu), 1), Console().frames.Single[0]) << menu;
    EXPECT_EQ(App().currentMenu, menu);
  }
  EXPECT_EQ(MenuTitleColumn(kCommandsMenu), 18);
  EXPECT_EQ(MenuTitleColumn(kHelpMenu), 46);
}

TEST_F(MenuBar, LeftAndRightWrapRoundTheBar) {
  Table();
  test::KeyScreens screens;
  backend().PushKeys({kKeyLeft, kKeyRight, kKeyRight, kKeyEsc});
  HandleKey(kAltF);
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_EQ(SelectedTitle(screens[0]), " File ");
  EXPECT_EQ(SelectedTitle(screens[1]), " Help ");
  EXPECT_EQ(SelectedTitle(screens[2]), " File ");
  EXPECT_EQ(SelectedTitle(screens[3]), " View ");
  EXPECT_EQ(App().currentMenu, kViewMenu);
}

TEST_F(MenuBar, F9ReopensTheLastMenuOnTheItemChosenLast) {
  OpenTable& t = Table();
  // Tools: "He&x panel" by its hot letter.
  backend().PushKey(KeyCode('x'));
  HandleKey(kAltT);
  EXPECT_EQ(App().hexPaneRows, 4);
  test::KeyScreens screens;
  backend().PushKey(kKeyEnter);  // the same item again closes the panel
  HandleKey(kKeyF9);
  EXPECT_EQ(SelectedTitle(screens.First()), " Tools ");
  EXPECT_EQ(App().hexPaneRows, 0);
  EXPECT_EQ(MenuSpec(MenuTableOf(kToolsMenu)).items[size_t(MenuSpec(MenuTableOf(kToolsMenu)).current)].text,
            "He&x panel");
  (void)t;
}

TEST_F(MenuBar, EscClosesTheBarAndGivesBackTheStatusLine) {
  OpenTable& t = Table();
  DrawAll();
  const std::string before = test::RowText(0);
  backend().PushKey(kKeyEsc);
  HandleKey(kAltV);
  EXPECT_EQ(test::RowText(0), before);
  EXPECT_EQ(t.reverseOrder, 0);
  EXPECT_EQ(App().quitRequested, 0);
}

TEST_F(MenuBar, ExitEndsAtOnce) {
  Table();
  backend().PushKey(KeyCode('x'));
  HandleKey(kAltF);
  EXPECT_EQ(App().quitRequested, 1);
}

TEST_F(MenuBar, ViewItemsActOnTheTable) {
  OpenTable& t = Table();
  backend().PushKey(KeyCode('r'));
  HandleKey(kAltV);
  EXPECT_EQ(t.reverseOrder, 1);
  EXPECT_EQ(Flags(kViewMenu, "&Reverse"), kItemChecked);
  backend().PushKey(KeyCode('f'));
  HandleKey(kAltV);
  EXPECT_EQ(t.formView, 1);
  backend().PushKey(KeyCode('f'));  // already the form: stays
  HandleKey(kAltV);
  EXPECT_EQ(t.formView, 1);
  backend().PushKey(KeyCode('b'));
  HandleKey(kAltV);
  EXPECT_EQ(t.formView, 0);
  const int ansi = t.ansiText;
  backend().PushKey(KeyCode(ansi ? 'c' : 'e'));  // the page the text is in already
  HandleKey(kAltV);
  EXPECT_EQ(t.ansiText, ansi);
  backend().PushKey(KeyCode(ansi ? 'e' : 'c'));
  HandleKey(kAltV);
  EXPECT_EQ(t.ansiText, !ansi);
}

// A disabled item is never chosen: its hot letter does nothing and the bar stays open.
TEST_F(MenuBar, CloseCannotBeChosenWithOneTable) {
  Table();
  backend().PushKeys({KeyCode('l'), kKeyEsc});
  HandleKey(kAltF);
  EXPECT_EQ(App().lastSlot, 0);
  EXPECT_EQ(backend().ScriptLeft(), 0u);
  Table("b.dbf");
  backend().PushKey(KeyCode('l'));
  HandleKey(kAltF);
  EXPECT_EQ(App().lastSlot, 0);
}

// Item states for program states: each row sets up one state and names the items that are
// disabled or checked then (among those it looks at) and those that are not.
TEST_F(MenuBar, ItemStatesFollowTheProgramState) {
  struct Case {
    const char* name;
    void (*setUp)(OpenTable&);
    int menu;
    std::vector<std::pair<const char*, int>> flags;
  };
  const Case cases[] = {
      {"plain table", [](OpenTable&) {}, kCommandsMenu,
       {{"&Append", 0}, {"&Pack", 0}, {"-", kItemDisabled}}},
      {"plain table, view", [](OpenTable& t) { t.firstMemoField = 1; }, kViewMenu,
       {{"&Browse", kItemChecked}, {"&Fields", 0}, {"&Reverse", 0}, {"&Memo", 0}, {"&Hide deleted records", 0}}},
      {"no memo field", [](OpenTable&) {}, kViewMenu, {{"&Memo", kItemDisabled}}},
      {"form, reverse, hidden, aliases",
       [](OpenTable& t) {
         t.formView = 1;
         t.reverseOrder = 1;
         t.hideDeleted = 1;
         t.useAliases = 1;
       },
       kViewMenu,
       {{"&Browse", 0}, {"&Fields", kItemChecked}, {"&Reverse", kItemChecked}, {"&Aliases", kItemChecked},
        {"&Hide deleted records", kItemChecked}}},
      {"ANSI text", [](OpenTable& t) { t.ansiText = 1; }, kViewMenu,
       {{"ANSI &charset", kItemChecked}, {"O&EM charset", 0}}},
      {"OEM text", [](OpenTable& t) { t.ansiText = 0; }, kViewMenu,
       {{"ANSI &charset", 0}, {"O&EM charset", kItemChecked}}},
      {"read-only option", [](OpenTable&) { App().options.readOnly = 1; }, kViewMenu,
       {{"Read onl&y", kItemChecked | kItemDisabled}}},
      {"one table open", [](OpenTable&) {}, kFileMenu,
       {{"C&lose", kItemDisabled}, {"&Open", 0}, {"Recent &files", 0}, {"E&xit", 0}}},
      {"sort map", [](OpenTable& t) { ASSERT_EQ(SortBy(t, "NUM", {}), 1); }, kViewMenu,
       {{"&Reverse", 0}}},
      {"always", [](OpenTable&) {}, kFavoritesMenu, {{"&Add to favorites", 0}, {"&Organize favorites", 0}}},
      {"help", [](OpenTable&) {}, kHelpMenu,
       {{"&Internet Homepage", 0}, {"&Email support", 0}, {"&Contents", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    App() = AppState();
    OpenTable& t = Table(std::string(c.name).substr(0, 4) + ".dbf");
    c.setUp(t);
    for (const auto& [label, flags] : c.flags) EXPECT_EQ(Flags(c.menu, label), flags) << label;
  }
}

// The rules of the items whose commands come with record editing, read from the rows' state
// functions (the items themselves stay disabled until their commands are given). For each
// program state: the items disabled then; every other item looked at is enabled.
TEST_F(MenuBar, StateRulesOfTheRecordCommands) {
  // (menu, label, submenu label or null) of each item looked at.
  struct Item {
    int menu;
    const char* label;
    const char* inSubmenu;
  };
  const Item items[] = {
      {kCommandsMenu, "&Append", nullptr},   {kCommandsMenu, "&Insert", nullptr},
      {kCommandsMenu, "&Delete", nullptr},   {kCommandsMenu, "&Pack", nullptr},
      {kCommandsMenu, "&Zap", nullptr},      {kCommandsMenu, "&Truncate", nullptr},
      {kCommandsMenu, "Pac&k...", nullptr},  {kCommandsMenu, "Duplicate curent &record...", nullptr},
      {kCommandsMenu, "&Insert", "Duplicate curent &record..."},
      {kCommandsMenu, "Pack &memo only", "Pac&k..."},
      {kEditMenu, "C&ut", nullptr},          {kEditMenu, "&Copy", nullptr},
      {kEditMenu, "&Paste", nullptr},        {kEditMenu, "Past&e record", nullptr},
      {kToolsMenu, "&Fill", nullptr},        {kToolsMenu, "A&ppend from", nullptr},
  };
  auto state = [](const Item& item, const OpenTable& t) {
    std::span<const MenuRow> rows = MenuTableOf(item.menu).rows;
    if (item.inSubmenu)
      for (const MenuRow& row : rows)
        if (std::string_view(row.label) == item.inSubmenu) rows = row.submenu->rows;
    for (const MenuRow& row : rows)
      if (std::string_view(row.label) == item.label) return row.state ? row.state(t) : 0;
    ADD_FAILURE() << "no item " << item.label;
    return -1;
  };
  struct Case {
    const char* name;
    void (*setUp)(OpenTable&);
    std::set<std::string> disabled;  // "label" or "submenu/label"
  };
  const Case cases[] = {
      {"writable, records, a record copied",
       [](OpenTable& t) {
         t.firstMemoField = 0;
         t.clipRecord.assign(t.header.recordLength, ' ');
       },
       {}},
      {"no record copied, no memo field", [](OpenTable&) {},
       {"Past&e record", "Pac&k.../Pack &memo only"}},
      {"read-only run",
       [](OpenTable& t) {
         App().readOnlySwitch = 1;
         t.firstMemoField = 0;
         t.clipRecord.assign(t.header.recordLength, ' ');
       },
       {"&Append", "&Insert", "&Delete", "&Pack", "&Zap", "&Truncate", "Pac&k...", "Duplicate curent &record...",
        "Duplicate curent &record.../&Insert", "C&ut", "&Paste", "Past&e record", "&Fill", "A&ppend from"}},
      {"table opened read-only",
       [](OpenTable& t) {
         t.readOnlyFile = true;
         t.firstMemoField = 0;
       },
       {"&Append", "&Insert", "&Delete", "&Pack", "&Zap", "&Truncate", "Pac&k...", "Duplicate curent &record...",
        "Duplicate curent &record.../&Insert", "C&ut", "&Paste", "Past&e record", "&Fill", "A&ppend from"}},
      {"filter map",
       [](OpenTable& t) {
         t.firstMemoField = 0;
         t.clipRecord.assign(t.header.recordLength, ' ');
         ASSERT_EQ(SetFilter(t, std::string_view("NUM>1")), 2);
       },
       {"&Insert", "&Delete", "&Pack", "&Truncate", "Pac&k...", "Duplicate curent &record.../&Insert"}},
      {"sort map",
       [](OpenTable& t) {
         t.firstMemoField = 0;
         t.clipRecord.assign(t.header.recordLength, ' ');
         ASSERT_EQ(SortBy(t, "NUM", {}), 1);
       },
       {"&Insert", "&Delete", "&Pack", "&Truncate", "Pac&k...", "Duplicate curent &record.../&Insert"}},
      {"reverse order",
       [](OpenTable& t) {
         t.firstMemoField = 0;
         t.clipRecord.assign(t.header.recordLength, ' ');
         t.reverseOrder = 1;
       },
       {"&Pack", "&Truncate", "Pac&k..."}},
      {"empty view",
       [](OpenTable& t) {
         t.firstMemoField = 0;
         t.clipRecord.assign(t.header.recordLength, ' ');
         ASSERT_EQ(SetFilter(t, std::string_view("NUM>100")), 0);
       },
       {"&Insert", "&Delete", "&Pack", "&Truncate", "Pac&k...", "Duplicate curent &record.../&Insert", "C&ut",
        "&Copy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    App() = AppState();
    OpenTable& t = Table(std::string(c.name).substr(0, 5) + ".dbf");
    c.setUp(t);
    for (const Item& item : items) {
      const std::string key = item.inSubmenu ? std::string(item.inSubmenu) + "/" + item.label : item.label;
      EXPECT_EQ(state(item, t), c.disabled.count(key) ? kItemDisabled : 0) << key;
    }
  }
}

TEST_F(MenuBar, ReadOnlyDisablesEveryCommandsItem) {
  Table();
  App().readOnlySwitch = 1;
  UpdateMenuStates(MenuTableOf(kCommandsMenu), *CurrentTable());
  for (const MenuItem& item : MenuSpec(MenuTableOf(kCommandsMenu)).items)
    EXPECT_TRUE(item.flags & kItemDisabled) << item.text;
}

TEST_F(MenuBar, FavouritesAreListedFromTheFileAndOpenThroughTheirPath) {
  Table();
  const std::string odd = test::WriteNumberedTable(dir_.File("R&D t.dbf"), 2);
  {
    std::ofstream out(ListFilePath(".fvr"), std::ios::binary);
    out << "; my tables\r\n\r\n" << odd << "\r\n";
  }
  test::KeyScreens screens;
  // Fixed items, separator, the favourite: Down three times from the first item.
  backend().PushKeys({kKeyDown, kKeyDown, kKeyEnter});
  HandleKey(kAltO);
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_TRUE(screens.First().Shows(odd.substr(odd.size() - 9)));  // "&" shown as itself
  EXPECT_EQ(App().lastSlot, 1);
  EXPECT_EQ(CurrentTable()->tablePath, odd);
  // Chosen again: the open table becomes current, nothing more opens.
  App().currentSlot = 0;
  backend().PushKey(kKeyEnter);
  HandleKey(kKeyF9);
  EXPECT_EQ(App().lastSlot, 1);
  EXPECT_EQ(App().currentSlot, 1);
}

// "Organize favorites" edits the file; a path commented out there leaves the menu.
TEST_F(MenuBar, OrganizeFavouritesEditsTheFileAndTheMenuFollows) {
  OpenTable& t = Table();
  AddToListFile(t.tablePath, ".fvr");
  test::KeyScreens screens;
  backend().PushKeys({KeyCode('o'), KeyCode(';'), kKeyF2});
  HandleKey(kAltO);
  EXPECT_EQ(screens[1].context, kTextEditorContext);
  EXPECT_TRUE(screens[1].Shows("Organize favorites"));
  EXPECT_TRUE(screens[1].Shows(t.tablePath));
  EXPECT_EQ(ReadListFile(ListFilePath(".fvr")), std::vector<std::string>{";" + t.tablePath});
  backend().PushKey(kKeyEsc);
  HandleKey(kAltO);
  EXPECT_EQ(MenuSpec(MenuTableOf(kFavoritesMenu)).items.size(), 2u);
}

TEST_F(MenuBar, AFavouriteThatDoesNotOpenSaysSo) {
  Table();
  AddToListFile(dir_.File("gone.dbf"), ".fvr");
  test::KeyScreens screens;
  backend().PushKeys({kKeyDown, kKeyDown, kKeyEnter, kKeyEnter});
  HandleKey(kAltO);
  EXPECT_TRUE(screens.Last().Shows("Cannot open file"));
  EXPECT_EQ(App().lastSlot, 0);
  EXPECT_EQ(App().currentSlot, 0);
}

TEST_F(MenuBar, NoFavouritesNoSeparator) {
  Table();
  backend().PushKey(kKeyEsc);
  test::KeyScreens screens;
  HandleKey(kAltO);
  EXPECT_EQ(MenuSpec(MenuTableOf(kFavoritesMenu)).items.size(), 2u);
}

// Adding keeps every line of the user's list (comments and more than twenty paths too),
// dropping only an older line of the same path.
TEST_F(MenuBar, AddToFavouritesKeepsEveryOtherLine) {
  OpenTable& t = Table();
  std::string list = "; comment\r\n\r\n";
  for (int i = 0; i < 30; ++i) list += "/data/t" + std::to_string(i) + ".dbf\r\n";
  list += t.tablePath + "\r\n";
  {
    std::ofstream out(ListFilePath(".fvr"), std::ios::binary);
    out << list;
  }
  backend().PushKey(KeyCode('a'));
  HandleKey(kAltO);
  std::vector<std::string> lines = ReadListFile(ListFilePath(".fvr"));
  ASSERT_EQ(lines.size(), 33u);
  EXPECT_EQ(lines[0], t.tablePath);
  EXPECT_EQ(lines[1], "; comment");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[32], "/data/t29.dbf");
  // The recent files stay a short list.
  for (int i = 0; i < 25; ++i) AddToListFile("/data/r" + std::to_string(i) + ".dbf", ".lst");
  EXPECT_EQ(ReadListFile(ListFilePath(".lst")).size(), 20u);
}

}  // namespace
}  // namespace zelt
